/*
 * Fills a program's holders by looking up fixed names, which must match the identifiers in the
 * GLSL texts. Each holder struct's constructor runs once per linked program, so each program keeps
 * its own locations. A name the program does not expose leaves its holder empty, and the render
 * code can test the holder before setting it.
 */
#include "editor/ShaderHolders.h"

using namespace juce::gl;

ShaderAttribute findAttribute (const juce::OpenGLShaderProgram& program, const char* name)
{
    // The location is checked first, so an absent name yields an empty holder instead of an object
    // carrying location -1.
    if (glGetAttribLocation (program.getProgramID(), name) < 0)
        return {};
    return std::make_unique<juce::OpenGLShaderProgram::Attribute> (program, name);
}

ShaderUniform findUniform (const juce::OpenGLShaderProgram& program, const char* name)
{
    if (glGetUniformLocation (program.getProgramID(), name) < 0)
        return {};
    return std::make_unique<juce::OpenGLShaderProgram::Uniform> (program, name);
}

ShaderAttributes::ShaderAttributes (const juce::OpenGLShaderProgram& program)
    : position (findAttribute (program, "position"))
    , textureCoordIn (findAttribute (program, "textureCoordIn"))
{
}

// Uniforms of the imaging programs; a fragment text that lacks any of these names simply leaves
// that entry empty.
ImagingUniforms::ImagingUniforms (const juce::OpenGLShaderProgram& program)
    : clipped (findUniform (program, "clipped"))
    , ticker (findUniform (program, "ticker"))
    , stereo (findUniform (program, "stereo"))
    , monoExpand (findUniform (program, "monoExpand"))
    , resolution (findUniform (program, "resolution"))
{
}

SpectrumUniforms::SpectrumUniforms (const juce::OpenGLShaderProgram& program)
    : texture0 (findUniform (program, "texture0"))
    , colour (findUniform (program, "colour"))
{
}

WidthUniforms::WidthUniforms (const juce::OpenGLShaderProgram& program)
    : width (findUniform (program, "width"))
{
}
