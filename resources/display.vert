// Shared by every display: a full-panel quad, texST (0, 0) at the top-left corner.
attribute vec4 position;
attribute vec2 textureCoordIn;

varying vec2 texST;

void main()
{
    texST = textureCoordIn;
    gl_Position = position;
}
