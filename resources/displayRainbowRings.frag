// Imaging mode 4: concentric rainbow rings inside the level shape, spikes along the diagonals
// with the treble transients, a blue tint with the bass.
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

vec3 pal (float t, vec3 a, vec3 b, vec3 c, vec3 d)
{
    return a + b * cos (6.28318 * (c * t + d));
}

vec3 smoothRainbow (float t)
{
    return pal (t, vec3 (0.5), vec3 (0.5), vec3 (1.0), vec3 (0.0, 0.33, 0.67));
}

// A bump of half-width 0.06 centred on d = r.
float ring (float d, float r)
{
    return S (r - 0.06, r, d) * S (r + 0.06, r, d);
}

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

    float time = fract (0.5 * ticker);
    vec3 c = vec3 (0.0);

    if (d <= 0.0)
    {
        float w = S (-0.2, 0.1, vol);
        for (int i = 0; i < 10; ++i)
        {
            float a = 0.1 * float (i);
            c += ring (d, -a) * smoothRainbow (a + time) * w;
        }

        float q = abs (p.x) - abs (p.y);
        float spread = 0.05 * fizz;
        c += clamp (4.0 * fizz * S (-spread, 0.0, q) * S (spread, 0.0, q) * (-d), 0.0, 1.0);
    }
    else
    {
        c = mix (smoothRainbow (time), vec3 (0.0), min (33.0 * d, 1.0));
        c += min (smoothRainbow (fract (0.1 * ticker)) * max (0.6 - d, 0.0) * (vol + 0.1), 1.0);
    }

    if (bass > 0.1)
        c.b = mix (c.b, 0.5, S (0.0, abs (p.y), bass));

    gl_FragColor = vec4 (clamp (monoBands (c, monoExpand, p), 0.0, 1.0), 0.75);
}
