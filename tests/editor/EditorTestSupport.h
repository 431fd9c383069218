#pragma once

#include "editor/AmplioraProAudioProcessorEditor.h"
#include "engine/AmplioraProAudioProcessor.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// JUCE's Linux message loop step (juce_linux_Messaging.cpp). The plug-in library is built
// without modal loops, so tests pump messages with it directly.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace editortest
{
// Dispatches pending messages, timers included, for the given time.
void pumpMessages (int milliseconds);

// Pumps messages until the condition holds or the time is up; returns the condition.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds);

// A mouse event on a component, at a position in that component's coordinates.
juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers = {}, int numberOfClicks = 1);

// A mouse event of a drag: the button went down at downPosition, the mouse is now at position.
juce::MouseEvent dragEventOn (juce::Component& component, juce::Point<float> downPosition, juce::Point<float> position,
                              juce::ModifierKeys modifiers = {}, int numberOfClicks = 1);

// Puts a component on the desktop at the screen's top-left corner and shows it.
void openInWindow (juce::Component& component);

// Moves the mouse to a position within a window (a component on the desktop) through its peer,
// as the window system's pointer motion does: JUCE then sends the enter and exit events. With
// button flags in the modifiers the button goes down there (or stays down: a drag); without,
// a held button is released.
void moveMouseWithin (juce::Component& window, juce::Point<float> position, juce::ModifierKeys modifiers = {});

// Sets the modifier keys JUCE reports as held for the lifetime of the object.
class ScopedModifiers
{
public:
    explicit ScopedModifiers (juce::ModifierKeys held);
    ~ScopedModifiers();

private:
    juce::ModifierKeys previous;
};
} // namespace editortest

// A processor for editor tests; skips the test, with a message, when no X server is reachable.
class EditorFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes an editor the way a host wrapper does: the processor forgets it, then it goes.
    struct HostClose
    {
        void operator() (AmplioraProAudioProcessorEditor* editor) const;
    };
    using EditorWindow = std::unique_ptr<AmplioraProAudioProcessorEditor, HostClose>;

    // An editor made the way a host makes it, through createEditor.
    EditorWindow openEditor();

    std::unique_ptr<AmplioraProAudioProcessor> processor;
};
