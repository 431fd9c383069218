#pragma once

#include <juce_opengl/juce_opengl.h>

#include <memory>

// Attribute and uniform holders of one program: an entry is empty when the program does not
// declare (or the compiler dropped) that name, and the renders set only the present entries.
using ShaderAttribute = std::unique_ptr<juce::OpenGLShaderProgram::Attribute>;
using ShaderUniform = std::unique_ptr<juce::OpenGLShaderProgram::Uniform>;

ShaderAttribute findAttribute (const juce::OpenGLShaderProgram& program, const char* name);
ShaderUniform findUniform (const juce::OpenGLShaderProgram& program, const char* name);

struct ShaderAttributes
{
    explicit ShaderAttributes (const juce::OpenGLShaderProgram& program);

    ShaderAttribute position;
    ShaderAttribute textureCoordIn;
};

struct ImagingUniforms
{
    explicit ImagingUniforms (const juce::OpenGLShaderProgram& program);

    ShaderUniform clipped;
    ShaderUniform ticker;
    ShaderUniform stereo;
    ShaderUniform monoExpand;
    ShaderUniform resolution;
};

struct SpectrumUniforms
{
    explicit SpectrumUniforms (const juce::OpenGLShaderProgram& program);

    ShaderUniform texture0;
    ShaderUniform colour;
};

struct WidthUniforms
{
    explicit WidthUniforms (const juce::OpenGLShaderProgram& program);

    ShaderUniform width;
};
