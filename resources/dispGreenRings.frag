// Imaging mode 2: rings running inwards through the level shape, roughened by noise that grows
// with the treble transients.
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

float Hash (float n)
{
    return fract (sin (n) * 43758.5453123);
}

float Noise (float x)
{
    float i = floor (x);
    return mix (Hash (i), Hash (i + 1.0), fract (x));
}

float Noise (vec2 q)
{
    vec2 i = floor (q);
    vec2 f = fract (q);
    float n = i.x + 57.0 * i.y;
    return mix (mix (Hash (n), Hash (n + 1.0), f.x), mix (Hash (n + 57.0), Hash (n + 58.0), f.x), f.y);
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

void main()
{
    vec2 p = 2.0 * texST - 1.0;
    float vol = p.x < 0.0 ? stereo.x : stereo.y;
    float bass = stereo.z;
    float fizz = stereo.w;

    if (clipped > 0.0)
    {
        gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);
        gl_FragDepth = 1.0;
        return;
    }

    float d = DistanceFromCircle (p, vol);
    vec3 E = vec3 (0.0, 1.0, 0.0);
    float r = length (p);
    vec3 c;

    if (abs (p.x) < 2.0 / 320.0)
    {
        c = vec3 (0.0);
    }
    else if (d <= 0.0)
    {
        c = vec3 (0.0, 0.1, 0.1) * S (-0.2, 0.1, r - bass) * S (0.14, 0.1, r - bass);
        float k = 3.0 + 150.0 * fizz;
        float v = pow (max (sin (40.0 * d - 4.0 * ticker + 2.0 * Noise (vec2 (vol) + k * p)), 0.0), 4.0)
                  + 2.0 * fizz;
        c += vec3 (0.8, 1.0, 0.8) * v;
        if (d > -0.02 && d < 0.0)
            c = mix (c, E, (0.02 + d) * 50.0);
    }
    else
    {
        c = mix (E, vec3 (0.0), min (33.0 * d, 1.0));
        c += min (vec3 (0.0, 0.4, 0.0) * max (1.0 - d, 0.0) * 0.75 * vol, 1.0);
    }

    gl_FragColor = vec4 (monoBands (c, monoExpand, p), 0.25);
    gl_FragDepth = 1.0;
}
