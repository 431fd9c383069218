#include "editor/PanelPrograms.h"

namespace
{
// The texts are written for JUCE's translation to GLSL 1.50 (the stripes' integer AND needs it);
// an older context would get them untranslated, so it builds nothing and the displays stay black.
bool contextIsAtLeast32()
{
    const auto* version = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_VERSION));
    if (version == nullptr)
        return false;

    const auto numbers = juce::StringArray::fromTokens (
        juce::String (version).upToFirstOccurrenceOf (" ", false, false), ".", {});
    const int major = numbers[0].getIntValue(), minor = numbers[1].getIntValue();
    return major > 3 || (major == 3 && minor >= 2);
}
} // namespace

std::unique_ptr<juce::OpenGLShaderProgram> buildShaderProgram (juce::OpenGLContext& context,
                                                               const juce::String& vertexText,
                                                               const juce::String& fragmentText)
{
    if (!contextIsAtLeast32())
        return {};

    auto program = std::make_unique<juce::OpenGLShaderProgram> (context);

    if (program->addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexText)) &&
        program->addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentText)) &&
        program->link())
        return program;

    return {};
}
