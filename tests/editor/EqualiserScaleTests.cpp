// The frequency scale under the equaliser.

#include "EditorTestSupport.h"
#include "RecordingRenderer.h"

#include "editor/EQlabel.h"

#include <vector>

namespace
{
// The marks every label in this file is given; the tick and ordering checks walk this order, so it
// has to stay ascending.
const std::vector<int> markedFrequencies{50, 100, 250, 500, 1000, 2000, 4000, 8000, 16000};

// Builds labels on their own, with no processor or editor; SetUp only applies the display
// requirement for these tests.
class EqualiserScaleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AMPLIORA_NEED_DISPLAY ("the frequency scale tests");
    }
};
} // namespace

TEST_F (EqualiserScaleTest, MarksStandOnTheEqualiserAxisAtEveryScale)
{
    // The second case is the first at half size, and its expected positions are half the first's,
    // so mark positions scale linearly with the label.
    struct Case
    {
        float scale;
        int width;
        float first, last; // the 50 Hz and 16 kHz marks
    };
    for (const auto c : {Case{1.0f, 912, 123.6f, 855.4f}, Case{0.5f, 456, 61.8f, 427.7f}})
    {
        SCOPED_TRACE (c.scale);
        EQlabel label (1.0f, markedFrequencies);
        label.setSize (c.width, juce::roundToInt (24.0f * c.scale));
        // The constructor gets 1.0f in both cases and the scale is set afterwards, so markPosition
        // and paint are checked against the scale member.
        label.scale = c.scale;

        EXPECT_NEAR (label.markPosition (50), c.first, 0.05f);
        EXPECT_NEAR (label.markPosition (16000), c.last, 0.05f);

        // Each mark sits at the same fraction of the panel's width (the scale minus 8 * s a side).
        const float panelWidth = (float) c.width - 16.0f * c.scale;
        // Worked at scale 1: the panel is 912 - 16 = 896 wide, and 8 + 0.1290 * 896 = 123.6, the
        // 50 Hz mark; at 0.5, 4 + 0.1290 * 448 = 61.8.
        EXPECT_NEAR ((label.markPosition (50) - 8.0f * c.scale) / panelWidth, 0.1290f, 1e-4f);
        EXPECT_NEAR ((label.markPosition (1000) - 8.0f * c.scale) / panelWidth, 0.4719f, 1e-4f);
        EXPECT_NEAR ((label.markPosition (16000) - 8.0f * c.scale) / panelWidth, 0.9457f, 1e-4f);

        // Positions rise strictly with frequency, so no two marks overlap.
        for (size_t i = 1; i < markedFrequencies.size(); ++i)
            EXPECT_LT (label.markPosition (markedFrequencies[i - 1]),
                       label.markPosition (markedFrequencies[i]));
    }
}

TEST_F (EqualiserScaleTest, TextsInOrder)
{
    juce::StringArray texts;
    for (const int f : markedFrequencies)
        texts.add (EQlabel::markText (f));
    // From 1000 Hz up a value is written as whole thousands followed by K; 1500 drops its
    // remainder to "1K" and 999 stays in hertz.
    EXPECT_EQ (texts.joinIntoString (" "), "50 100 250 500 1K 2K 4K 8K 16K");
    EXPECT_EQ (EQlabel::markText (1500), "1K");
    EXPECT_EQ (EQlabel::markText (999), "999");
}

TEST_F (EqualiserScaleTest, PaintsTwoTicksAndAValuePerMarkInTheScaledFont)
{
    for (const float s : {1.0f, 0.5f})
    {
        SCOPED_TRACE (s);
        EQlabel label (1.0f, markedFrequencies);
        label.setSize (juce::roundToInt (912.0f * s), juce::roundToInt (24.0f * s));
        label.scale = s;

        // The image starts transparent, so any pixel with alpha above zero was drawn by the label.
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        // The renderer records each fill's colour and bounds and the font heights set while
        // drawing into the image; the checks below read both the record and the image.
        editortest::RecordingRenderer renderer (image);
        {
            juce::Graphics g (renderer);
            label.paint (g);
        }

        ASSERT_FALSE (renderer.fontHeights.empty());
        EXPECT_FLOAT_EQ (renderer.fontHeights.back(), 20.0f * s);

        // The ticks are the fills one pixel wide; every other fill is a glyph.
        const juce::Colour tickColour (223, 171, 117);
        std::vector<juce::Rectangle<float>> ticks;
        for (const auto& fill : renderer.fills)
        {
            // Every fill, tick or glyph, is expected in the one tick colour.
            EXPECT_EQ (fill.colour, tickColour);
            if (std::abs (fill.bounds.getWidth() - 1.0f) < 1e-3f)
                ticks.push_back (fill.bounds);
        }
        // Fills come in paint order: a top and a bottom tick for each mark, marks in the order of
        // markedFrequencies.
        ASSERT_EQ (ticks.size(), 2 * markedFrequencies.size());

        for (size_t i = 0; i < markedFrequencies.size(); ++i)
        {
            SCOPED_TRACE (markedFrequencies[i]);
            const float x = label.markPosition (markedFrequencies[i]);
            const auto top = ticks[2 * i];
            const auto bottom = ticks[2 * i + 1];
            EXPECT_NEAR (top.getCentreX(), x, 1e-3f);
            EXPECT_NEAR (bottom.getCentreX(), x, 1e-3f);
            EXPECT_NEAR (top.getY(), 0.0f, 1e-3f);
            EXPECT_NEAR (top.getBottom(), 3.0f * s, 1e-3f);
            // The bottom tick spans 21 s to 24 s, so at s = 0.5 it covers 10.5 to 12, just under
            // the label's 12-pixel height.
            EXPECT_NEAR (bottom.getY(), 21.0f * s, 1e-3f);
            EXPECT_NEAR (bottom.getBottom(), 24.0f * s, 1e-3f);

            // The value is drawn between the ticks, centred on the mark.
            const auto middleRow = juce::roundToInt (12.0f * s);
            bool inked = false;
            // Searches 13 columns by 5 rows around the mark's middle row; at s = 0.5 the middle
            // row is 6, so rows 4 to 8.
            for (int dx = -6; dx <= 6 && !inked; ++dx)
                for (int y = middleRow - 2; y <= middleRow + 2; ++y)
                    inked = inked || image.getPixelAt (juce::roundToInt (x) + dx, y).getAlpha() > 0;
            EXPECT_TRUE (inked);
        }
    }
}
