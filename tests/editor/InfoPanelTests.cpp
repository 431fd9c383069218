// The information panel: its help texts, when it shows, and its font.

#include "EditorTestSupport.h"

#include "editor/InfoPanel.h"
#include "editor/InfoTexts.h"

#include <BinaryData.h>

#include <string>

namespace
{
struct ExpectedText
{
    const char* componentName;
    const char* text;
};

// Written with real line breaks, so a slip in an escape of the plug-in's table shows here.
const ExpectedText expectedTexts[]{
    {"parActive", R"(Active switch.
This controls whether the plug-in is active or not.
Use this to compare the raw audio against the effected one.)"},
    {"parInfo", R"(Information switch.
This switch controls this information text.

Hover over any control for information.)"},
    {"parGain", R"(Gain.
The volume of the sound is controlled here. Set it to 0 dB for no influence. The whole square of the central display will show up red if you've set the volume too high (clipped) for the current material.

Usage.
 Generally set this just before the Shape value to maximise the volume of the audio. The large stereo display should be as close as possible to full square red, but not actually red. This will make sure you're using all the digital bits to export your sound.

* Reduce this to give the stereo width effect room to expand without peaking red.

Alt-click (Option-click) for neutral position.)"},
    {"parStereoWidth", R"(Stereo Width.
The heart of the plug-in. Pushing the slider to the left pulls the audio towards mono, right pushes the audio out to the sides.
The stereo sounds are pushed out like points drawn on a sheet of elastic and pulled at the two edges. With the central sounds staying where they are, and off centre sounds being moved to their natural sides.
Sounds at the extreme left or right tend to increase slightly in volume, this was found to be natural and useful for the process.
Stereo enhancement uses linear processing, and does not add phasing artifacts to the audio.
Usage.
* Don't just shove it straight to the right.
* IF AUDIO IS ALREADY AT MAX, REDUCE THE GAIN TO GIVE THIS EFFECT ROOM TO EXPAND.

Alt-click (Option-click) for neutral position.)"},
    {"parPunch", R"(Punch.
This controls the attack of bass sounds. The transient kick of any bass sound can be decreased or increased. This is not like standard EQ as it only effects the transient attack of a bass sound.
Set to vertical, 0.0, for neutral.

Usage.
Useful in any situation where a kick drum needs that extra punch, but not muddying up the lower frequencies.
Use negative values for reducing the punch and lighten up the track, and also when you want to lift the volume without clipping the bass.

Alt-click (Option-click) for neutral.)"},
    {"parSizzle", R"(Sizzle.
This is a high frequency exciter.It's different from an equaliser as it only affects the transient attacks of high frequency sounds. This adds a sizzle to high frequencies, especially to noise driven sounds like hi-hats and other percussion.
Set to 0 for no effect.

Usage.
As with the other controls please use carefully.
It can be really useful for adding an air or lightness to a track. This is a multiplicative algorithm, so it doesn't excite the energy when it is not present in the mix to start with.

Alt-click (Option-click) for neutral position.)"},
    {"parShape", R"(Shape.
This controls the final shape of the output, from linear to the extreme distortion.
Set to 0.0 for normal linear output, as shown in the graph below the control.

Usage.
This will never push the audio over the maximum range, so get everything else to be unclipped before slowly raising its shape.
Anything over 1 is very distorted and should only be used for percussive sounds, or if distortion is the effect you want.

* For general music, set to less than 1.0 to reduce distortion.

Alt-click (Option-click) for neutral position.)"},
    {"parEQGain", R"(EQ gain.
This sets the amount of influence the EQ has on the output signal. The current gain level is indicated on the EQ itself.
)"},
    {"mainPanel", R"(Stereo gain panel.
This displays the stereo gain of the current output. Solid red indicates a clipped signal.
The left and right channels are displayed in their respective half of the panel.
The central ring displays the peak bass transients in the output.
The white vein effect displays the amount of high frequency excitement present in the output.

Usage.
For maximum loudness, you should aim to get the shape to be as large and square as possible, without turning solid red.While the the white vein effect is useful for showing the excited noise present, in general it shouldn't be kept too bright.
The mouse pointer does not control anything on this panel.)"},
    {"equaliser", R"(Linear phase Equaliser.
This allows you to finely adjust frequency bands. Detailed frequency range adjustments are possible using a Catmull-Rom spline. This enables sharp cut-offs and smooth curves with a maximum of 16 points. The background colour shows the intensity of the stereo frequency bands present after the EQ has been processed.

Usage
Left-drag the mouse to move the control point around. The two end points can only be moved up and down, and cannot be removed.

Left-click on the line away from a control point to add one.
Right-click (Control-click) on a point to remove it.
Alt-click (Option-click) to return control point to the 0 dB centre line.
)"},
    {"widthPanel", R"(Width display.
This is a visual impression of how the stereo field is pushed and manipulated depending on the slider below it.
It is just a visual guide, as you can see, in Mono all the lights move to the centre, and in Wide mode all the lights converge to the sides.)"},
    {"parAlgo", R"(Select Algorithm.

1. Ampliora Pro - is the normal Ampliora Pro, amplifying signals near the edge of the stereo field.

2. Panning - pans the stereo field towards the edges.

3.  Ampliora 1 - Uses the phasing technique of the first Ampliora plug-in.

4.  Mono split - tries to expand mono audio in a stereo channel. This splits the spectrum into left and right stripes, in an attempt at getting stereo from a mono signal.
This is intended for mono usage, but still requires two channel audio.

 *Note: Different techniques have varying volumes and may need to be adjusted with the gain slider.)"},
    {"parMenuBox", R"(Menu button.
This brings up a menu list. You can load and save a program here)"
                   " and change the main display type."},
};

class InfoPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AMPLIORA_NEED_DISPLAY ("the information panel tests");
        panel = std::make_unique<InfoPanel>();
        panel->setSize (400, 300);
    }

    std::unique_ptr<InfoPanel> panel;
};
} // namespace

// For each entry, the text is checked twice: once as stored in the lookup table and once as
// displayed after showInfo. Together these show the panel neither trims nor reformats the text on
// its way to the editor. Note that the menu-box text is two adjacent literals that the compiler
// joins, so no line break falls between "here" and " and".
TEST_F (InfoPanelTest, EveryNamedComponentGetsItsTextByteForByte)
{
    for (const auto& expected : expectedTexts)
    {
        // Puts the component name into any failure message from this iteration, so a mismatch says
        // which of the table's entries is wrong.
        SCOPED_TRACE (expected.componentName);
        const auto* text = findInfoText (expected.componentName);
        // ASSERT rather than EXPECT: a missing name ends the test here, so the next line never
        // builds a std::string from a null pointer.
        ASSERT_NE (text, nullptr);
        // Both sides become std::string so their contents are compared, not the addresses of two C
        // strings.
        EXPECT_EQ (std::string (text), std::string (expected.text));

        panel->showInfo (expected.componentName);
        // getText returns a juce::String; converting it to std::string gives the same byte-wise
        // comparison as the line above.
        EXPECT_EQ (panel->getText().toStdString(), std::string (expected.text));
    }

    // Of all the table's texts, only these two literals end with a line break. Checking that the
    // break survives catches any trimming of trailing whitespace in the table.
    const auto endsWithLineBreak = [] (const char* name)
    { return juce::String (findInfoText (name)).endsWith ("\n"); };
    EXPECT_TRUE (endsWithLineBreak ("parEQGain"));
    EXPECT_TRUE (endsWithLineBreak ("equaliser"));
}

TEST_F (InfoPanelTest, NamesWithoutTextHideThePanelAndKeepTheLastText)
{
    // Before any text, showing leaves the panel hidden.
    panel->setVisible (true);
    // The panel stays hidden even when asked to show while it has no text yet.
    EXPECT_FALSE (panel->isVisible());

    // A known name sets the text but leaves visibility as it was; the panel never shows itself.
    panel->showInfo ("parGain");
    EXPECT_FALSE (panel->isVisible()) << "the caller decides the visibility";
    panel->setVisible (true);
    EXPECT_TRUE (panel->isVisible());
    // Kept so each unknown name below can be shown to leave this text in place.
    const auto gainText = panel->getText();

    // A longer name, the same name in capitals, the name with a trailing space, the empty string
    // and another name all miss the table. So the lookup is exact, case-sensitive and does no
    // trimming.
    for (const char* name : {"equaliserPanel", "PARGAIN", "parGain ", "", "eqX0"})
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (findInfoText (name), nullptr);
        // Made visible first, so the hide seen next comes from showInfo itself and not from an
        // earlier state.
        panel->setVisible (true);
        panel->showInfo (name);
        EXPECT_FALSE (panel->isVisible());
        // An unknown name hides the panel but keeps the previous text, here the gain text.
        EXPECT_EQ (panel->getText(), gainText);
    }

    // Once a known name has given it text, the panel follows setVisible both ways.
    panel->showInfo ("parActive");
    panel->setVisible (true);
    EXPECT_TRUE (panel->isVisible());
    panel->setVisible (false);
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (InfoPanelTest, FontFollowsThePanelHeightWithAFloor)
{
    struct Case
    {
        int height;
        float fontHeight;
    };
    // The expected heights fit height × 0.05 with a floor of 8. So 608 gives 30.4 and 288 gives
    // 14.4, while 100 gives 5 and 20 gives 1, both raised to 8.
    for (const auto c : {Case{608, 30.4f}, Case{288, 14.4f}, Case{100, 8.0f}, Case{20, 8.0f}})
    {
        SCOPED_TRACE (c.height);
        panel->setSize (400, c.height);
        // Text is shown after each resize and before the font is read, and both the panel's own
        // infoFont and the font the editor reports must agree.
        panel->showInfo ("parActive");
        EXPECT_FLOAT_EQ (panel->infoFont.getHeight(), c.fontHeight);
        EXPECT_FLOAT_EQ (panel->getFont().getHeight(), c.fontHeight);
    }

    // Builds a typeface from the font data compiled into the binary, to learn its name for the
    // comparison below.
    const auto embedded = juce::Typeface::createSystemTypefaceFor (
        BinaryData::Futura_Medium_ttf, (size_t) BinaryData::Futura_Medium_ttfSize);
    EXPECT_EQ (panel->getFont().getTypefaceName(), embedded->getName());
    // Proves the embedded font's name differs from the default font's name, so the check above
    // cannot pass when the panel merely uses the default font.
    EXPECT_NE (embedded->getName(), juce::Font().getTypefaceName());
}

TEST_F (InfoPanelTest, ReadOnlyWrappedTextOnADarkBackground)
{
    EXPECT_TRUE (panel->isReadOnly());
    EXPECT_TRUE (panel->isMultiLine());
    // The exact background colour is RGB (40, 40, 45).
    EXPECT_EQ (panel->findColour (juce::TextEditor::backgroundColourId), juce::Colour (40, 40, 45));
    EXPECT_EQ (panel->getName(), juce::String());

    // The gain text has eleven lines; in a narrow panel wrapping makes them many more.
    panel->setSize (200, 600);
    panel->showInfo ("parGain");
    // At a height of 600 the font is 0.05 × 600 = 30 px tall.
    const auto lineHeight = panel->getFont().getHeight();
    // Twenty lines of 30 px is 600 px, while the eleven unwrapped lines would take only about 330
    // px. Passing therefore needs word wrapping at the 200 px width.
    EXPECT_GT ((float) panel->getTextHeight(), 20.0f * lineHeight);
}
