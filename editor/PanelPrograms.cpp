#include "editor/PanelPrograms.h"

std::unique_ptr<juce::OpenGLShaderProgram> buildShaderProgram (juce::OpenGLContext& context,
                                                               const juce::String& vertexText,
                                                               const juce::String& fragmentText)
{
    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);

    if (program->addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexText)) &&
        program->addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentText)) &&
        program->link())
        return program;

    return {};
}
