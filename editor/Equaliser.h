#pragma once

#include "engine/EqualiserPoint.h"
#include "engine/RelaxedAtomic.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class AmplioraProAudioProcessor;

// The equaliser curve editor: up to 16 points joined by a Catmull-Rom spline, drawn over the
// spectrum. It mirrors "numEQ" and the point parameters and writes every edit back, so the
// engine's equaliser follows the drawn curve.
//
// Points are normalised to the component: x 0..1 left to right (f = 40 + 20000 x^4 Hz),
// y 0..1 top to bottom, 0.5 being 0 dB. The first and last point in use are the end points:
// they cannot be deleted and stay at x = 0 and x = 1.
//
// The slots, the curve and the selection belong to the message thread. A parameter change
// reported on another thread (host automation on the audio thread) only raises a flag; a timer
// then reads the parameters again on the message thread.
class Equaliser : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  private juce::Timer
{
public:
    explicit Equaliser (AmplioraProAudioProcessor& processorToUse);
    ~Equaliser() override;

    // Listens to "numEQ" and the point parameters, creates the 16 slots and reads the points.
    void attachToParameters();
    // Reads "numEQ" and the points in use from the parameters; selection and curve stay.
    void reloadPoints();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // Sorts the slots and rebuilds the curve for the current size.
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The curve colour of an imaging mode; modes without one use mode 0's.
    juce::Colour curveColour (int mode) const;

    juce::OwnedArray<EqualiserPoint> points;
    int numPoints = 0;
    RelaxedAtomic<int> imagingMode{0};
    juce::OwnedArray<juce::Colour> curveColours;
    EqualiserPointComparator pointComparator;
    juce::Path curvePath;
    int draggedIndex = -1;
    juce::Point<float> dragStart;
    AmplioraProAudioProcessor& processor;

private:
    void timerCallback() override;

    int hitTestPoints (juce::Point<float> position) const;
    void addPointNearCurve (juce::Point<float> position);
    void deletePoint (int index);
    void selectOnly (int index);
    int firstSelectedIndex() const;
    void sortSlots();
    void writeAllPoints();
    void writePoint (int index, juce::Point<float> point);
    juce::Point<float> slotPosition (int index) const;
    juce::StringArray listenedIds() const;

    // The slot that holds each point parameter's point. A host change is read into the slot of
    // its parameter, so a selection stays with its point when the sort reorders the slots.
    std::array<EqualiserPoint*, maxEqualiserPoints> slotOfParameter{};
    // Raised by a change reported off the message thread; the timer reads the parameters again.
    std::atomic<bool> reloadRequested{false};
    // Set while this editor writes its own points: those changes only echo the slots.
    bool writingOwnEdit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Equaliser)
};
