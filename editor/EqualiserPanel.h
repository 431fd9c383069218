#pragma once

#include "editor/DynamicTexture.h"
#include "editor/Equaliser.h"
#include "editor/PanelPrograms.h"
#include "editor/PanelViewport.h"
#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The equaliser area: holds the curve editor at its own size, over the live spectrum that the
// editor's OpenGL renderer draws into the panel's area.
class EqualiserPanel : public juce::Component
{
public:
    EqualiserPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse)
        : processor (processorToUse)
        , editor (&editorToUse)
        , curveEditor (std::make_unique<Equaliser> (processorToUse))
        , boundsForRender (*this)
    {
        addAndMakeVisible (*curveEditor);
        curveEditor->setName ("equaliser");
        curveEditor->attachToParameters();
    }

    void resized() override { curveEditor->setBounds (getLocalBounds()); }

    RelaxedAtomic<int> imagingMode{0};
    AmplioraProAudioProcessor& processor;
    AmplioraProAudioProcessorEditor* editor;
    std::unique_ptr<Equaliser> curveEditor;

    // ---- the spectrum background (render thread, from the editor's renderer callbacks)
    ~EqualiserPanel() override { releaseGLResources(); }
    void createSpectrumShader();
    void renderSpectrum();
    void releaseGLResources();

    juce::String vertexShaderText;
    juce::String fragmentShaderText;
    juce::OpenGLTexture texture;
    DynamicTexture dynamicTexture;
    juce::OwnedArray<juce::Colour> colours; // by imaging mode
    PanelPrograms<SpectrumUniforms> gl;

private:
    PanelBoundsPublisher boundsForRender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualiserPanel)
};
