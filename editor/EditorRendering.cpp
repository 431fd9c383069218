// The editor as the OpenGL context's renderer: the three displays are built when a context
// starts, drawn on every frame and deleted when it closes, all on the render thread.

#include "editor/AmplioraProAudioProcessorEditor.h"
#include "editor/ClearFrames.h"

using namespace juce::gl;

namespace
{
// Errors of an earlier frame are discarded; bounded, because a lost context may keep
// reporting one.
void discardPendingErrors()
{
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}
} // namespace

void AmplioraProAudioProcessorEditor::newOpenGLContextCreated()
{
    openGLContext.setSwapInterval (1);
    mainPanel->createImagingShaders();
    mainPanel->glContextCreated = true;
    equaliserPanel->releaseGLResources();
    equaliserPanel->createSpectrumShader();
    widthPanel->createWidthShader();

    // JUCE keeps the new context current on the render thread until a frame is drawn. When the
    // window closes first, the message thread takes the context over to destroy it, and Mesa's
    // GLX never drops the render thread's hold on the window's buffers: they leak. Every frame
    // makes the context current again.
    juce::OpenGLContext::deactivateCurrentContext();
}

void AmplioraProAudioProcessorEditor::renderOpenGL()
{
    discardPendingErrors();

    // Only a few frames after creation and after each resize clear the whole surface; the
    // imaging display builds its trails on what the surface holds.
    if (takeClearFrame (glClearFrames))
    {
        const auto renderingScale = (float) openGLContext.getRenderingScale();
        const auto& size = mainPanel->renderBounds();
        glViewport (0, 0, juce::roundToInt ((float) size.editorWidth() * renderingScale),
                    juce::roundToInt ((float) size.editorHeight() * renderingScale));
        glUseProgram (0);
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    mainPanel->renderImaging();
    equaliserPanel->renderSpectrum();
    widthPanel->renderWidth();
}

void AmplioraProAudioProcessorEditor::openGLContextClosing()
{
    mainPanel->releaseGLResources();
    equaliserPanel->releaseGLResources();
    widthPanel->releaseGLResources();
}
