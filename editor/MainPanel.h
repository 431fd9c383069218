#pragma once

#include "editor/InfoPanel.h"
#include "editor/PanelPrograms.h"
#include "editor/PanelViewport.h"
#include "editor/WarningPanel.h"
#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class AmplioraProAudioProcessor;
class AmplioraProAudioProcessorEditor;

// The frame of the imaging display. It draws nothing itself: the editor's OpenGL renderer
// draws the imaging program of the current mode into its area. It holds the information panel
// and the clipping warning, and the state that the editor, the menu and the render share.
class MainPanel : public juce::Component, private juce::ComponentListener
{
public:
    MainPanel (AmplioraProAudioProcessor& processorToUse, AmplioraProAudioProcessorEditor& editorToUse);
    ~MainPanel() override;

    void resized() override;

    // Render thread, from the editor's renderer callbacks.
    void createImagingShaders();
    void renderImaging();
    void releaseGLResources();

    juce::String vertexShaderText;
    juce::String fragmentShaderText;
    RelaxedAtomic<int> imagingMode{0};
    AmplioraProAudioProcessor* processor;
    AmplioraProAudioProcessorEditor* editor;
    RelaxedAtomic<juce::uint32> frameCount{0};
    RelaxedAtomic<bool> glContextCreated{false};
    InfoPanel infoPanel;
    WarningPanel warningPanel;

    // One program per imaging mode, at the mode's position; an empty entry for one that did
    // not build, so a missing program draws nothing instead of another mode's picture.
    PanelPrograms<ImagingUniforms> gl;

    // The panel's bounds and the editor's size as the render thread sees them.
    const PanelBoundsPublisher& renderBounds() const noexcept { return boundsForRender; }

private:
    void componentVisibilityChanged (juce::Component& component) override;

    PanelBoundsPublisher boundsForRender;
    RelaxedAtomic<bool> infoPanelShown{false};
    const std::atomic<float>& algorithmValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
