// Imaging mode 5: pixelated square outlines swinging to and fro at the level, four copies
// trailing each other; opaque, so nothing trails.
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

const float PI = 3.141592654;

vec3 getCol (float t)
{
    return pal (t, vec3 (0.5), vec3 (0.5), vec3 (1.0), vec3 (0.0, 0.33, 0.67));
}

// Maps q to (sin a q.x - cos a q.y, cos a q.x + sin a q.y).
mat2 rot (float a)
{
    return mat2 (sin (a), cos (a), -cos (a), sin (a));
}

// Signed distance to the outline, of thickness e, of a square of half-size b.
float sdBoxFrame (vec2 q, vec2 b, float e)
{
    vec2 u = abs (q) - b;
    vec2 w = abs (u + e) - e;
    return min (length (max (vec2 (u.x, w.y), 0.0)) + min (max (u.x, w.y), 0.0),
                length (max (vec2 (w.x, u.y), 0.0)) + min (max (w.x, u.y), 0.0));
}

// Signed distance to a square of half-size b rounded by r.
float sdRoundBox (vec2 q, vec2 b, float r)
{
    vec2 u = abs (q) - b;
    return length (max (u, 0.0)) + min (max (u.x, u.y), 0.0) - r;
}

void main()
{
    vec2 p = 2.0 * texST - 1.0;
    vec2 P = floor (64.0 * p + 0.5) / 64.0;
    float vol = (P.x < 0.0 ? stereo.x : stereo.y) + 0.02;
    float bass = stereo.z;
    float fizz = stereo.w;
    gl_FragDepth = 1.0;

    if (clipped > 0.0)
    {
        gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);
        return;
    }

    float d = DistanceFromCircle (P, vol);
    float time = mod (0.5 * ticker, 20.0 * PI);
    vec3 c = vec3 (0.0);

    if (abs (p.x) >= 4.0 / resolution.x && d < 0.3)
    {
        float B = vol / sqrt (2.0);
        for (int i = 0; i < 4; ++i)
        {
            float t = 0.1 * float (i);
            float g1 = sdBoxFrame (rot (sin (time + 2.5 * t)) * P, vec2 (B), 0.02);
            c += S (0.0, -0.02, g1) * getCol (0.2 * time + 0.05) * 1.5;
            float g2 = sdBoxFrame (rot (sin (-time - t)) * P, vec2 (vol), 0.02);
            c += S (0.0, -0.02, g2) * getCol (0.2 * time) * 0.2;
            float g3 = sdRoundBox (rot (sin (time + 2.5 * t)) * P, vec2 (B), 0.1);
            c.r += S (0.0, -0.8, g3) * 0.2 * vol;
        }

        float r = length (P);
        c.b += S (-0.5, 0.1, r - bass) * S (0.14, 0.1, r - bass) * bass;
        float q = abs (P.x) - abs (P.y);
        c += 2.0 * fizz * S (-0.02, 0.0, q) * S (0.02, 0.0, q) * (-d);
    }

    // The diagonal term can go negative just outside the shape: clamped before the root.
    gl_FragColor = vec4 (sqrt (max (monoBands (c, monoExpand, p), 0.0)), 1.0);
}
