// Imaging mode 1 (blue): a fractal-noise fill inside the level shape, a rim fading into the rim
// colour, a faint glow outside.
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

float fbm (vec2 q)
{
    return 0.5 * Noise (q) + 0.25 * Noise (2.1 * q) + 0.125 * Noise (2.1 * 2.05 * q)
           + 0.0625 * Noise (2.1 * 2.05 * 2.3 * q);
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
    vec3 E = vec3 (0.7, 1.0, 1.0);
    float time = mod (ticker, 256.0);
    float r = length (p);
    vec3 c;

    if (abs (p.x) < 2.0 / 320.0)
    {
        c = vec3 (0.0);
    }
    else if (d <= 0.0)
    {
        float theta = atan (p.x, p.y);
        float a = fbm (vec2 (6.36 * theta, 4.0 * r - time)) * min (1.5 * r, 1.0) * 1.5;
        c = vec3 (0.3, 0.0, 0.3) * S (-0.5, 0.1, r - bass) * S (0.14, 0.1, r - bass);
        float f = (0.2 * sin (20.0 * r - 2.0 * vol - 2.0 * ticker) + 0.22) * 0.15;
        float e = (0.4 + sin (3.141 * vol)) * 0.2;
        float v = vol - 1.8 * pow (max (f, 0.0), e);
        v += a + (0.8 - E.b) * 0.9;
        c += vec3 (0.1, 0.8 * r, 1.0) * (0.3 + 0.5 * v);
        if (d > -0.02 && d < 0.0)
            c = mix (c, E, (0.02 + d) * 50.0);
        c = clamp (c + fizz * pow (Noise (time - 5.0 * a), 6.0), 0.0, 1.0);
    }
    else
    {
        c = mix (E, vec3 (0.0), min (33.0 * d, 1.0));
        c += min (vec3 (0.0, 0.1, 0.55) * max (1.0 - d, 0.0) * (vol + 0.3), 1.0);
    }

    c = pow (c, vec3 (1.25));
    gl_FragColor = vec4 (monoBands (c, monoExpand, p), 0.85);
    gl_FragDepth = 1.0;
}
