/*
 * Gives the render thread a copy of a panel's geometry that the message thread keeps current. The
 * publisher listens to the panel and to whichever component is its parent at the time. Each move,
 * resize or reparenting copies the panel bounds and the parent's size into relaxed atomics.
 * applyViewport turns those copies into a GL viewport with panelViewport.
 */
#include "editor/PanelViewport.h"

#include <juce_opengl/juce_opengl.h>

juce::Rectangle<int> panelViewport (juce::Rectangle<int> panelBounds, int parentHeight, float scale) noexcept
{
    // For example, a panel at (10, 20) sized 100 by 50 in a parent 300 high, at scale 2, gives the
    // viewport (20, 460, 200, 100), because 300 - 70 = 230 rows lie below the panel.
    const auto scaled = [scale] (int value) { return juce::roundToInt ((float) value * scale); };
    return {scaled (panelBounds.getX()), scaled (parentHeight - panelBounds.getBottom()),
            scaled (panelBounds.getWidth()), scaled (panelBounds.getHeight())};
}

PanelBoundsPublisher::PanelBoundsPublisher (juce::Component& panelToFollow)
    : panel (panelToFollow)
{
    panel.addComponentListener (this);
    // Subscribes to the current parent, if there is one, and publishes the first values, so the
    // render thread has real geometry before any resize.
    followParent();
}

PanelBoundsPublisher::~PanelBoundsPublisher()
{
    panel.removeComponentListener (this);
    // The parent is a SafePointer, so a parent that was already deleted reads as null here and is
    // skipped.
    if (parent != nullptr)
        parent->removeComponentListener (this);
}

juce::Rectangle<int> PanelBoundsPublisher::bounds() const noexcept
{
    return {x.load(), y.load(), width.load(), height.load()};
}

void PanelBoundsPublisher::applyViewport (float renderingScale) const
{
    const auto viewport = panelViewport (bounds(), parentHeight, renderingScale);
    juce::gl::glViewport (viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

void PanelBoundsPublisher::componentMovedOrResized (juce::Component&, bool, bool) { publish(); }

void PanelBoundsPublisher::componentParentHierarchyChanged (juce::Component&) { followParent(); }

void PanelBoundsPublisher::followParent()
{
    // On reparenting, the listener moves from the old parent to the new one; with no parent the
    // published editor size becomes 0.
    if (parent != panel.getParentComponent())
    {
        if (parent != nullptr)
            parent->removeComponentListener (this);

        parent = panel.getParentComponent();

        if (parent != nullptr)
            parent->addComponentListener (this);
    }

    // The listener is attached to both the panel and the parent, so a resize of either ends up
    // here and refreshes all six values.
    publish();
}

void PanelBoundsPublisher::publish()
{
    x = panel.getX();
    y = panel.getY();
    width = panel.getWidth();
    height = panel.getHeight();
    parentWidth = parent != nullptr ? parent->getWidth() : 0;
    parentHeight = parent != nullptr ? parent->getHeight() : 0;
}
