/*
 * The imaging display panel. On the message thread it hosts the help text and clip-warning
 * children. On the render thread it sets the viewport, takes one frame of meter values, feeds the
 * clip warning and draws the program selected by imagingMode with alpha blending.
 * createImagingShaders must run before renderImaging has anything to draw. infoPanelShown carries
 * the help panel's visibility from the listener callback to the warning count.
 */
#include "editor/MainPanel.h"

#include "editor/AmplioraProAudioProcessorEditor.h"
#include "editor/ImagingValues.h"
#include "editor/ShaderTexts.h"
#include "engine/ParameterTable.h"

using namespace juce::gl;

MainPanel::MainPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse)
    : processor (&processorToUse)
    , editor (&editorToUse)
    , boundsForRender (*this)
    , algorithmValue (*processorToUse.apvts.getRawParameterValue (ParameterIds::algorithm))
{
    // The native context is created only when the window first shows, so this is what it gets.
    editorToUse.openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);

    // Neither child takes the mouse: over them the pointer is over this panel, whose name picks
    // the information text.
    addAndMakeVisible (infoPanel);
    // InfoPanel's override always honours a hide request, so the panel starts hidden whatever its
    // text.
    infoPanel.setVisible (false);
    infoPanel.setInterceptsMouseClicks (false, false);
    // Keeps infoPanelShown in step with the help panel's visibility.
    infoPanel.addComponentListener (this);

    addAndMakeVisible (warningPanel);
    warningPanel.setVisible (false);
    warningPanel.setInterceptsMouseClicks (false, false);
}

MainPanel::~MainPanel() { infoPanel.removeComponentListener (this); }

void MainPanel::resized()
{
    // The help text is inset 16 px from the panel's edges and the warning 40 px.
    infoPanel.setBounds (getLocalBounds().reduced (16));
    warningPanel.setBounds (getLocalBounds().reduced (40));
}

void MainPanel::componentVisibilityChanged (juce::Component& component)
{
    // Only infoPanel is registered as a listened component here, so the flag tracks the help panel
    // alone.
    infoPanelShown = component.isVisible();
}

void MainPanel::createImagingShaders()
{
    vertexShaderText = ShaderTexts::displayVertex().text();

    // Programs are added in fragment order, so a program's index in gl is the index that
    // imagingMode selects.
    for (const auto& fragment : ShaderTexts::imagingFragments())
    {
        fragmentShaderText = fragment.text();
        gl.add (editor->openGLContext, vertexShaderText, fragmentShaderText, true);
    }
}

void MainPanel::releaseGLResources() { gl.release(); }

void MainPanel::renderImaging()
{
    const auto scale = (float) editor->openGLContext.getRenderingScale();
    boundsForRender.applyViewport (scale);

    // This both reads and decays the meters, so it must run once per frame; extra calls would make
    // them fall faster.
    const auto values = takeImagingValues (*processor, algorithmValue, frameCount);
    warningPanel.countClipFrame (values.clipped, infoPanelShown);

    // A mode without a program still consumes the values and advances frameCount, so the meters
    // decay and the ticker moves even though nothing is drawn.
    if (const auto* program = gl.programAt (imagingMode))
    {
        program->use();
        const auto& uniforms = program->uniforms;
        const auto size = boundsForRender.bounds();

        if (uniforms.clipped != nullptr)
            uniforms.clipped->set (values.clipped);
        if (uniforms.stereo != nullptr)
            uniforms.stereo->set (values.stereo[0], values.stereo[1], values.stereo[2], values.stereo[3]);
        if (uniforms.ticker != nullptr)
            uniforms.ticker->set (values.ticker);
        if (uniforms.monoExpand != nullptr)
            uniforms.monoExpand->set (values.monoExpand);
        if (uniforms.resolution != nullptr)
            uniforms.resolution->set ((GLfloat) size.getWidth(), (GLfloat) size.getHeight());

        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.draw (*program);
    }

    // The uint32 counter wraps to 0 after 2^32 frames, which restarts the ticker.
    frameCount = frameCount + 1u;
}
