/*
 * Builds, draws and releases the width strip's OpenGL program on the editor's render thread,
 * passing the processor's width display value as a uniform.
 */
#include "editor/WidthPanel.h"

#include "editor/AmplioraProAudioProcessorEditor.h"
#include "editor/ShaderTexts.h"

using namespace juce::gl;

WidthPanel::WidthPanel (AmplioraProAudioProcessor& processorToUse,
                        AmplioraProAudioProcessorEditor& editorToUse)
    : processor (&processorToUse)
    , editor (&editorToUse)
    , boundsForRender (*this)
{
}

void WidthPanel::createWidthShader()
{
    vertexShaderText = ShaderTexts::displayVertex().text();
    fragmentShaderText = ShaderTexts::widthFragment().text();
    gl.add (editor->openGLContext, vertexShaderText, fragmentShaderText);
}

void WidthPanel::releaseGLResources() { gl.release(); }

void WidthPanel::renderWidth()
{
    boundsForRender.applyViewport ((float) editor->openGLContext.getRenderingScale());

    // With no program at programIndex the strip draws nothing.
    const auto* program = gl.programAt (programIndex);
    if (program == nullptr)
        return;

    program->use();
    if (program->uniforms.width != nullptr)
        program->uniforms.width->set ((GLfloat) processor->widthDisplay);

    // The strip is opaque; blending stays off after it.
    glDisable (GL_BLEND);
    gl.draw (*program);
    // Unbinding both buffers leaves none bound for whatever the renderer draws next.
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}
