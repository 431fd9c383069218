#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The GL viewport of a panel at (x, y, w, h) in an editor of height parentHeight, at the
// context's rendering scale: GL counts rows from the bottom edge.
juce::Rectangle<int> panelViewport (juce::Rectangle<int> panelBounds, int parentHeight, float scale) noexcept;

// A GL panel's bounds and its parent's (the editor's) size, republished by the message thread
// whenever either moves or resizes, so the render thread never reads component geometry.
class PanelBoundsPublisher : private juce::ComponentListener
{
public:
    explicit PanelBoundsPublisher (juce::Component& panelToFollow);
    ~PanelBoundsPublisher() override;

    juce::Rectangle<int> bounds() const noexcept;
    int editorWidth() const noexcept { return parentWidth; }
    int editorHeight() const noexcept { return parentHeight; }

    // Sets the GL viewport to the panel (render thread).
    void applyViewport (float renderingScale) const;

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void followParent();
    void publish();

    juce::Component& panel;
    juce::Component::SafePointer<juce::Component> parent;
    RelaxedAtomic<int> x, y, width, height, parentWidth, parentHeight;

    JUCE_DECLARE_NON_COPYABLE (PanelBoundsPublisher)
};
