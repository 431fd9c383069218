/*
 * Helpers shared by the editor tests. They pump the JUCE message loop until a condition holds or a
 * deadline passes, build synthetic mouse events, send mouse moves through a component's peer, and
 * override the global modifier keys for one scope. The fixture also creates a fresh processor for
 * each test and opens its editor through the processor. The close path tells the processor about
 * the deletion before deleting the editor.
 */
#include "EditorTestSupport.h"

namespace editortest
{
void pumpMessages (int milliseconds)
{
    // The condition is never true, so this always runs until the timeout, dispatching whatever
    // messages arrive in that time.
    pumpUntil ([] { return false; }, milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    // The condition is checked first, so one that already holds returns true at once without
    // dispatching anything.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        // When the queue is empty, the dispatch call returns false instead of waiting, and the
        // one-millisecond sleep keeps the loop from spinning.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers, int numberOfClicks)
{
    return dragEventOn (component, position, position, modifiers, numberOfClicks);
}

juce::MouseEvent dragEventOn (juce::Component& component, juce::Point<float> downPosition, juce::Point<float> position,
                              juce::ModifierKeys modifiers, int numberOfClicks)
{
    const auto now = juce::Time::getCurrentTime();
    // The event and its mouse-down share one timestamp. The event counts as a drag only when the
    // two positions differ.
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             downPosition,
             now,
             numberOfClicks,
             downPosition != position };
}

void openInWindow (juce::Component& component)
{
    component.setTopLeftPosition (0, 0);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
}

void moveMouseWithin (juce::Component& window, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr) << "the component is not on the desktop";
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

// The current global modifiers are saved so the destructor can restore them, which lets nested
// scopes unwind in reverse order.
ScopedModifiers::ScopedModifiers (juce::ModifierKeys held) : previous (juce::ModifierKeys::currentModifiers)
{
    juce::ModifierKeys::currentModifiers = held;
}

ScopedModifiers::~ScopedModifiers()
{
    juce::ModifierKeys::currentModifiers = previous;
}
} // namespace editortest

void EditorFixture::SetUp()
{
    AMPLIORA_NEED_DISPLAY ("the editor tests");

    processor = std::make_unique<AmplioraProAudioProcessor>();
}

void EditorFixture::TearDown()
{
    processor.reset();
}

void EditorFixture::HostClose::operator() (AmplioraProAudioProcessorEditor* editor) const
{
    // The processor is told before the editor is deleted, matching the order a host uses.
    editor->processor.editorBeingDeleted (editor);
    delete editor;
}

EditorFixture::EditorWindow EditorFixture::openEditor()
{
    auto* editor = dynamic_cast<AmplioraProAudioProcessorEditor*> (processor->createEditorIfNeeded());
    EXPECT_NE (editor, nullptr);
    return EditorWindow (editor);
}
