#pragma once

#include <juce_opengl/juce_opengl.h>

#include <memory>

struct ShaderAttributes;

// Two triangles covering the viewport, in GL buffers. Five floats per vertex: position x, y, z
// and texture coordinate u, v, which is (0, 0) at the top-left corner and (1, 1) at the
// bottom-right, so v grows downwards on screen. Made, drawn and deleted on the render thread.
class QuadVertexBuffer
{
public:
    explicit QuadVertexBuffer (juce::OpenGLContext& context);
    ~QuadVertexBuffer();

    static constexpr int floatsPerVertex = 5;
    static constexpr int strideBytes = floatsPerVertex * (int) sizeof (float);
    static constexpr int textureCoordOffsetBytes = 3 * (int) sizeof (float);

    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    int numIndices = 6;
    juce::OpenGLContext& openGLContext;

private:
    JUCE_DECLARE_NON_COPYABLE (QuadVertexBuffer)
};

class QuadShape
{
public:
    explicit QuadShape (juce::OpenGLContext& context);

    // Draws with the attributes that the program declares; the buffers stay bound.
    void draw (const ShaderAttributes& attributes) const;

    juce::OwnedArray<QuadVertexBuffer> vertexBuffers;

private:
    JUCE_DECLARE_NON_COPYABLE (QuadShape)
};
