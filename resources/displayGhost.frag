// Imaging mode 3: a shaded shell at the rim, cut into swinging lobes, over a dark background;
// the low alpha leaves long trails.
varying vec2 texST;

uniform vec4 stereo;
uniform float clipped;
uniform float ticker;
uniform float monoExpand;
uniform vec2 resolution;

// Smooth step that also falls (e0 > e1); a zero-width step is a plain step.
float S (float e0, float e1, float x)
{
    float t = e0 == e1 ? step (e0, x) : clamp ((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The level shape: a circle of radius about 1.92 s at low level turning into a square of
// half-size about 0.96 s at full level. Negative inside, zero on the rim.
float DistanceFromCircle (vec2 q, float s)
{
    q *= 0.97;
    s *= 0.93;
    float circle = length (q) - 2.0 * s;
    vec2 e = abs (q) - s;
    float square = min (max (e.x, e.y), 0.0) + length (max (e, 0.0));
    return mix (circle, square, sin (1.55 * s * s));
}

// Stripes on every eighth pixel row within |q.x| <= a, the left half offset by four rows.
vec3 monoBands (vec3 c, float a, vec2 q)
{
    if (a == 0.0)
        return c;

    int row = int ((q.y + 1.0) * resolution.y * 0.5);
    if (q.x < 0.0)
        row += 4;

    if ((row & 7) == 0 && abs (q.x) <= a)
        return mix (c, vec3 (1.0 - abs (q.x)), 0.4);

    return c;
}

const float PI = 3.141592654;

void main()
{
    vec2 p = 2.0 * texST - 1.0;
    float vol = p.x < 0.0 ? stereo.x : stereo.y;
    float bass = stereo.z;
    float fizz = stereo.w;
    gl_FragDepth = 1.0;

    if (clipped > 0.0)
    {
        gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);
        return;
    }

    float d = DistanceFromCircle (p, vol);

    if (abs (p.x) < 2.0 / 320.0)
    {
        gl_FragColor = vec4 (0.0, 0.0, 0.0, 1.0);
        return;
    }

    float g = min (8.0 * fizz + 0.2, 1.0);
    vec3 E = vec3 (1.0, g, g);
    float r = length (p);
    vec3 c = vec3 (0.0);

    if (d < 0.05)
    {
        c = vec3 (0.0, 0.0, 0.6) * S (-0.12, 0.1, r - bass) * S (0.14, 0.1, r - bass);
        if (d >= -0.3 && d < 0.01)
        {
            float theta = atan (p.x, p.y);
            c = mix (c, E, (0.3 + d) * 3.0);
            c *= abs (sin (2.0 * PI * (theta + 3.0 * sin (0.2 * ticker))));
        }
        c += S (0.05, 0.0, d) * S (-0.2, 0.0, d);
    }

    gl_FragColor = vec4 (monoBands (c, monoExpand, p), 0.1);
}
