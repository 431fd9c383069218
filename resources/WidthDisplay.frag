// The stereo-width strip: vertical bands whose spread, brightness and centre whitening follow
// the width control (0..1, 0.5 neutral).
varying vec2 texST;

uniform float width;

const float PI = 3.14159265359;

void main()
{
    float k = 2.0 * width;
    if (k < 1.0)
        k = 0.45 * k + 0.55;
    k = k * k * k;

    vec2 u = 2.0 * texST - 1.0;
    float w = pow (abs (u.x), k);
    float v = 0.6 * max (0.4 + sin (7.0 * PI * w * (0.2 + 0.6 * k) - PI / 2.0), 0.0);

    vec3 c = vec3 (0.2, 0.1, 0.0);
    if (k < 2.0)
        c += 0.1 * (2.0 - k);

    if (width < 0.5)
    {
        c -= vec3 (1.0, 1.0, 0.0) * (0.5 - width) * 5.0 * u.x * u.x;
        c = max (c, 0.0);
        c += (0.5 - width) * (1.0 - u.x * u.x);
    }

    c *= 2.0 * k * w;
    c = c + clamp (c + v, 0.0, 1.0) + vec3 (0.15, 0.08, 0.0);
    c *= cos (PI / 2.0 * u.y);
    c = 0.5 * c * c;
    gl_FragColor = vec4 (c, 1.0);
    gl_FragDepth = 1.0;
}
