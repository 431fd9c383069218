/*
 * Uploads one full-viewport quad into a vertex buffer and an index buffer, and draws it with
 * whichever program is in use. Each buffer's constructor creates and fills its GL buffers, so it
 * must run with the context active. QuadShape::draw binds each buffer and points the program's
 * position and texture-coordinate attributes into the interleaved data. It draws both triangles
 * and then disables those attribute arrays again.
 */
#include "editor/QuadShape.h"

#include "editor/ShaderHolders.h"

using namespace juce::gl;

namespace
{
// clang-format off
constexpr GLfloat quadVertices[] = {
    -1.0f,  1.0f, 1.0f,   0.0f, 0.0f,
     1.0f,  1.0f, 1.0f,   1.0f, 0.0f,
     1.0f, -1.0f, 1.0f,   1.0f, 1.0f,
    -1.0f, -1.0f, 1.0f,   0.0f, 1.0f,
};
// clang-format on
constexpr GLuint quadIndices[] = {0, 1, 2, 2, 3, 0};

// The offset is passed as a pointer value because, with an array buffer bound, GL reads it as a
// byte offset into that buffer. An attribute the program lacks is skipped.
void pointAttribute (const juce::OpenGLShaderProgram::Attribute* attribute, GLint components, int offsetBytes)
{
    if (attribute == nullptr)
        return;

    glVertexAttribPointer (attribute->attributeID, components, GL_FLOAT, GL_FALSE,
                           QuadVertexBuffer::strideBytes,
                           (const void*) (juce::pointer_sized_int) offsetBytes);
    glEnableVertexAttribArray (attribute->attributeID);
}

void releaseAttribute (const juce::OpenGLShaderProgram::Attribute* attribute)
{
    if (attribute != nullptr)
        glDisableVertexAttribArray (attribute->attributeID);
}
} // namespace

QuadVertexBuffer::QuadVertexBuffer (juce::OpenGLContext& context)
    : openGLContext (context)
{
    glGenBuffers (1, &vertexBuffer);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (quadVertices), quadVertices, GL_STATIC_DRAW);

    // Four vertices and six indices: triangles 0-1-2 and 2-3-0 share the diagonal from vertex 0 to
    // vertex 2.
    numIndices = (int) std::size (quadIndices);
    glGenBuffers (1, &indexBuffer);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, sizeof (quadIndices), quadIndices, GL_STATIC_DRAW);
}

QuadVertexBuffer::~QuadVertexBuffer()
{
    glDeleteBuffers (1, &vertexBuffer);
    glDeleteBuffers (1, &indexBuffer);
}

QuadShape::QuadShape (juce::OpenGLContext& context) { vertexBuffers.add (new QuadVertexBuffer (context)); }

void QuadShape::draw (const ShaderAttributes& attributes) const
{
    for (const auto* buffer : vertexBuffers)
    {
        glBindBuffer (GL_ARRAY_BUFFER, buffer->vertexBuffer);
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffer->indexBuffer);

        pointAttribute (attributes.position.get(), 3, 0);
        pointAttribute (attributes.textureCoordIn.get(), 2, QuadVertexBuffer::textureCoordOffsetBytes);

        // GL_UNSIGNED_INT matches the GLuint index array uploaded in the constructor.
        glDrawElements (GL_TRIANGLES, buffer->numIndices, GL_UNSIGNED_INT, nullptr);

        // Disabling the arrays after each draw means no enabled attribute array is left pointing
        // into this buffer layout when a different program draws next.
        releaseAttribute (attributes.position.get());
        releaseAttribute (attributes.textureCoordIn.get());
    }
}
