// The spectrum behind the equaliser curve: brightness from the red channel of the spectrum
// texture's top row, tinted by the imaging mode's colour, half transparent.
varying vec2 texST;

uniform sampler2D texture0;
uniform vec3 colour;

void main()
{
    float f = 7.0 * texture2D (texture0, vec2 (texST.x, 0.0)).r;
    gl_FragColor = vec4 (min (colour * f, 1.0), 0.5);
    gl_FragDepth = 1.0;
}
