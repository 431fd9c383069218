// The three look-and-feels, measured on what they draw. Drawings are rendered ten times
// magnified, so a length of L pixels covers 10 L image pixels.

#include "editor/FaceGeometry.h"
#include "editor/RotSelectorTick.h"
#include "editor/RotaryTick.h"
#include "editor/SliderLookAndFeel.h"
#include "editor/SnapSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Pixels are counted on the magnified image and divided by this, so lengths come out with a
// resolution of 0.1 px.
constexpr float magnification = 10.0f;
constexpr float knobStart = face::knobStartAngle; // the editor's knob travel
constexpr float knobEnd = face::knobEndAngle;

// A transparent ARGB image, cleared because of the last argument, ten times the given size; a knob
// of 106 px gets a 1060 × 1060 canvas.
juce::Image magnifiedCanvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, (int) ((float) width * magnification),
                        (int) ((float) height * magnification), true);
}

// An unmagnified picture filled entirely with one colour, standing in as a slider's thumb image.
juce::Image solidPicture (int width, int height, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, width, height, false);
    picture.clear (picture.getBounds(), colour);
    return picture;
}

using PixelTest = std::function<bool (juce::Colour)>;

// Number of pixels along a row (or a column) that pass the test, in unmagnified pixels.
float lengthInRow (const juce::Image& image, int row, const PixelTest& test)
{
    int count = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        count += test (image.getPixelAt (x, row)) ? 1 : 0;
    // For example, 90 passing image pixels give 9.0 unmagnified pixels.
    return (float) count / magnification;
}

// The column counterpart of lengthInRow, counting every row of the given column.
float lengthInColumn (const juce::Image& image, int column, const PixelTest& test)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        count += test (image.getPixelAt (column, y)) ? 1 : 0;
    return (float) count / magnification;
}

// Sum of the alpha along a column: the covered length, in unmagnified pixels.
float coverageInColumn (const juce::Image& image, int column, int fromRow, int toRow)
{
    // Partial alpha adds its fraction, so an antialiased edge counts as part of the covered
    // length; rows run from fromRow up to but not including toRow.
    float sum = 0.0f;
    for (int y = fromRow; y < toRow; ++y)
        sum += image.getPixelAt (column, y).getFloatAlpha();
    return sum / magnification;
}

// The row counterpart of coverageInColumn, over columns fromColumn up to but not including
// toColumn.
float coverageInRow (const juce::Image& image, int row, int fromColumn, int toColumn)
{
    float sum = 0.0f;
    for (int x = fromColumn; x < toColumn; ++x)
        sum += image.getPixelAt (x, row).getFloatAlpha();
    return sum / magnification;
}

PixelTest alphaBetween (float low, float high)
{
    // Both bounds are inclusive, and they are captured by value so the returned test outlives this
    // call.
    return [=] (juce::Colour c) { return c.getFloatAlpha() >= low && c.getFloatAlpha() <= high; };
}

// An alpha of 0.99 or more counts as fully covered, which tolerates rounding in the renderer.
PixelTest opaque() { return alphaBetween (0.99f, 1.0f); }

PixelTest near (juce::Colour wanted)
{
    return [=] (juce::Colour c)
    {
        // Requires an opaque pixel with each channel within 7 of the wanted one. The uint8
        // channels promote to int before subtracting, so std::abs sees the signed difference.
        return c.getFloatAlpha() > 0.99f && std::abs (c.getRed() - wanted.getRed()) < 8
               && std::abs (c.getGreen() - wanted.getGreen()) < 8 && std::abs (c.getBlue() - wanted.getBlue()) < 8;
    };
}

// The scale transform is added before drawing, so the look-and-feel draws in unmagnified
// coordinates, size × size, while the image receives ten times the detail. The slider is a default
// one, passed only because the call needs it.
template <typename LookAndFeelType>
juce::Image drawKnob (LookAndFeelType& lookAndFeel, int size, float position, float start, float end)
{
    juce::Slider slider;
    auto image = magnifiedCanvas (size, size);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (magnification));
    lookAndFeel.drawRotarySlider (g, 0, 0, size, size, position, start, end, slider);
    return image;
}

// Direction of the opaque pixels' centroid from the image centre, in degrees clockwise from 12 o'clock.
float pointerDirection (const juce::Image& image)
{
    double sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getFloatAlpha() > 0.99f)
            {
                // Adds 0.5 to use pixel centres, so a single opaque pixel at (0, 0) sits at (0.5,
                // 0.5).
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }

    // The offset of the centroid from the image centre, in image pixels; y grows downward.
    const auto dx = sumX / count - image.getWidth() / 2.0;
    const auto dy = sumY / count - image.getHeight() / 2.0;
    // Negating dy makes up positive, and passing dx first makes 0° straight up and the angle grow
    // clockwise. For a centroid right of centre, with dx > 0 and dy = 0, atan2 gives 90°.
    auto degrees = (float) juce::radiansToDegrees (std::atan2 (dx, -dy));
    // Maps atan2's range of -180° to 180° onto 0° to 360°.
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// Smallest difference between two directions in degrees.
float angleBetween (float a, float b)
{
    const auto difference = std::fmod (std::abs (a - b), 360.0f);
    // For example, 350° and 10° give a difference of 340, and min(340, 20) yields 20.
    return juce::jmin (difference, 360.0f - difference);
}
} // namespace

TEST (RotaryTickTest, TickCentreLineAndShadowsOfAKnob106Wide)
{
    RotaryTick lookAndFeel;
    // A distinct thumb colour lets the tick's centre line be picked out by colour below.
    lookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colour (0xff80c0ff));

    // Pointing straight up: the tick reaches from 53 px above the centre (the rim) to 23.85 px.
    const auto image = drawKnob (lookAndFeel, 106, 0.0f, 0.0f, 0.0f);
    // The centre column of the 1060 px wide image, 53 × 10.
    const int centre = 530;
    // Row 150, 15 px from the top; it crosses the tick near the middle of its span from 53 px to
    // 23.85 px above the centre.
    const int midTick = (int) ((53.0f - 38.0f) * magnification); // 38 px above the centre

    // The tick's full opaque width across that row.
    EXPECT_NEAR (lengthInRow (image, midTick, opaque()), 9.01f, 0.2f);
    // Column 500, 3 px left of centre, lies inside the tick but off its centre line, and measures
    // the tick's opaque length of 29.15 px.
    EXPECT_NEAR (lengthInColumn (image, centre - 30, opaque()), 53.0f - 23.85f, 0.2f);

    const auto lineColour = near (juce::Colour (0xff80c0ff));
    // The centre line in the thumb colour is only 2.65 px wide within the 9.01 px tick.
    EXPECT_NEAR (lengthInRow (image, midTick, lineColour), 2.65f, 0.2f);
    // The coloured line runs from 26.5 px to 50.35 px above the centre, so it is shorter than the
    // tick at both ends.
    EXPECT_NEAR (lengthInColumn (image, centre, lineColour), 50.35f - 26.5f, 0.2f);

    // Right of the tick: both shadows (opacity 1 - 0.8 x 0.85) for 1.59 px, then the second alone.
    EXPECT_NEAR (lengthInRow (image, midTick, alphaBetween (0.28f, 0.36f)), 1.59f, 0.2f);
    // The band 0.12 to 0.18 brackets 1 − 0.85 = 0.15, the second shadow alone; the band above
    // brackets 0.32 for both.
    EXPECT_NEAR (lengthInRow (image, midTick, alphaBetween (0.12f, 0.18f)), 1.59f, 0.2f);
    // Below its inner end, likewise.
    EXPECT_NEAR (lengthInColumn (image, centre + 20, alphaBetween (0.28f, 0.36f)), 1.59f, 0.2f);
    // Column 550, 2 px right of centre, crosses the region below the tick's inner end.
    EXPECT_NEAR (lengthInColumn (image, centre + 20, alphaBetween (0.12f, 0.18f)), 1.59f, 0.2f);
}

TEST (RotaryTickTest, ShadowsFallDownAndRightAtAnyAngle)
{
    RotaryTick lookAndFeel;
    const auto halfPi = juce::MathConstants<float>::halfPi;
    // With the start and end angles both π/2 radians, the position does not matter, and the knob
    // points to 3 o'clock.
    const auto image = drawKnob (lookAndFeel, 106, 0.0f, halfPi, halfPi); // pointing right

    // Column 1000 is (53 + 47) × 10.
    const int column = 1000; // 47 px right of the centre, across the tick
    const int centre = 530;
    // Nothing is drawn in rows 0 to 469, the region above the horizontal tick. So the shadows stay
    // offset downward on screen instead of turning with the tick.
    EXPECT_NEAR (coverageInColumn (image, column, 0, centre - 60), 0.0f, 0.01f); // nothing above
    // Across the rotated tick the same widths as for the upright tick appear, so the tick and its
    // shadows keep their size at any angle.
    EXPECT_NEAR (lengthInColumn (image, column, opaque()), 9.01f, 0.2f);
    EXPECT_NEAR (lengthInColumn (image, column, alphaBetween (0.28f, 0.36f)), 1.59f, 0.2f);
    EXPECT_NEAR (lengthInColumn (image, column, alphaBetween (0.12f, 0.18f)), 1.59f, 0.2f);
}

TEST (RotaryTickTest, PointsAtTheStartAndEndAngles)
{
    RotaryTick tick;
    RotSelectorTick selector;

    // Draws at the given position across the editor's knob travel and returns how far, in degrees,
    // the pointer's centroid is from the expected direction.
    const auto pointsAt = [] (auto& lookAndFeel, float position, float degrees)
    { return angleBetween (pointerDirection (drawKnob (lookAndFeel, 106, position, knobStart, knobEnd)), degrees); };

    // Position 0 points to 215°, 35° past 6 o'clock on the left, and position 1 points to 145°.
    // The midpoint points straight up, so the travel passes over the top.
    EXPECT_LT (pointsAt (tick, 0.0f, 215.0f), 1.0f);
    EXPECT_LT (pointsAt (tick, 1.0f, 145.0f), 1.0f);
    EXPECT_LT (pointsAt (tick, 0.5f, 0.0f), 1.0f);
    // The selector look-and-feel maps the same two ends of the travel.
    EXPECT_LT (pointsAt (selector, 0.0f, 215.0f), 1.0f);
    EXPECT_LT (pointsAt (selector, 1.0f, 145.0f), 1.0f);
}

TEST (RotSelectorTickTest, OvalAndDotAtTheRim)
{
    RotSelectorTick lookAndFeel;
    // The default thumb colour this look-and-feel sets for itself, without any setColour call.
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::thumbColourId), juce::Colour (0xff42a2c8));

    const auto image = drawKnob (lookAndFeel, 106, 0.0f, 0.0f, 0.0f);
    const int centre = 530;
    // The oval's middle lies 0.395 × 106 = 41.87 px above centre, which is row (53 − 41.87) × 10,
    // about 111.
    const int ovalMiddle = (int) ((53.0f - 0.395f * 106.0f) * magnification);
    const auto dot = near (juce::Colour (0xff42a2c8));

    // Widths and heights are fractions of the knob size. The oval is 13.25 px wide and 22.26 px
    // tall, and the dot inside it is 7.95 px wide and 16.96 px tall.
    EXPECT_NEAR (lengthInRow (image, ovalMiddle, opaque()), 0.125f * 106.0f, 0.3f);
    EXPECT_NEAR (lengthInColumn (image, centre, opaque()), 0.21f * 106.0f, 0.3f);
    EXPECT_NEAR (lengthInRow (image, ovalMiddle, dot), 0.075f * 106.0f, 0.3f);
    EXPECT_NEAR (lengthInColumn (image, centre, dot), 0.16f * 106.0f, 0.3f);
}

TEST (SliderLookAndFeelTest, ThumbRadiusFollowsPictureAndScale)
{
    struct RadiusCase
    {
        int pictureWidth, pictureHeight;
        juce::Slider::SliderStyle style;
        float scale;
        int radius;
    };
    // The radius is half the picture's length along the slider, times the scale, truncated. Width
    // counts for horizontal and height for vertical. So 86 gives 43, or 21 at half scale, and 37
    // gives 18, or 9.
    const RadiusCase cases[] {
        { 86, 64, juce::Slider::LinearHorizontal, 1.0f, 43 }, { 86, 64, juce::Slider::LinearHorizontal, 0.5f, 21 },
        { 64, 86, juce::Slider::LinearVertical, 1.0f, 43 },   { 64, 86, juce::Slider::LinearVertical, 0.5f, 21 },
        { 28, 37, juce::Slider::LinearVertical, 1.0f, 18 },   { 28, 37, juce::Slider::LinearVertical, 0.5f, 9 },
    };

    // One look-and-feel serves every case; only its scale changes between them.
    SliderLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        const auto picture = solidPicture (c.pictureWidth, c.pictureHeight, juce::Colours::red);
        SnapSlider slider;
        slider.setSliderStyle (c.style);
        // The slider keeps a raw pointer to the picture, which is declared before the slider and
        // so outlives it within each iteration.
        slider.thumbImage = &picture;
        lookAndFeel.scale = c.scale;
        EXPECT_EQ (lookAndFeel.getSliderThumbRadius (slider), c.radius)
            << c.pictureWidth << "x" << c.pictureHeight << " at " << c.scale;
    }

    SnapSlider withoutPicture;
    juce::Slider plainSlider;
    // Without a picture, and for a plain juce::Slider, the radius is 100.
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (withoutPicture), 100);
    EXPECT_EQ (lookAndFeel.getSliderThumbRadius (plainSlider), 100);
}

TEST (SliderLookAndFeelTest, ThumbPictureAndShadowsScale)
{
    const auto red = juce::Colours::red;
    const auto picture = solidPicture (86, 64, red);
    // Opaque, with strong red and almost no green, so only the thumb picture passes, not the black
    // track or the dark shadows.
    const auto isRed = [] (juce::Colour c) { return c.getFloatAlpha() > 0.99f && c.getRed() > 250 && c.getGreen() < 5; };

    struct ThumbCase
    {
        float scale;
        float width, height, shadow;
    };
    // At scale 1 the 86 × 64 picture appears 78 × 56, 8 px less each way, with 4 px shadow steps;
    // at scale 0.5 every length is halved.
    for (const auto& c : { ThumbCase { 1.0f, 78.0f, 56.0f, 4.0f }, ThumbCase { 0.5f, 39.0f, 28.0f, 2.0f } })
    {
        SliderLookAndFeel lookAndFeel;
        // The track is drawn in this colour, keeping it out of the isRed test.
        lookAndFeel.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
        lookAndFeel.scale = c.scale;
        SnapSlider slider;
        slider.thumbImage = &picture;
        slider.setLookAndFeel (&lookAndFeel);

        auto image = magnifiedCanvas (200, 100);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (magnification));
            // Position 100 in the range 0 to 200 centres the thumb at (100, 50), which is (1000,
            // 500) in image pixels.
            lookAndFeel.drawLinearSlider (g, 0, 0, 200, 100, 100.0f, 0.0f, 200.0f, juce::Slider::LinearHorizontal,
                                          slider);
        }
        // Detaches the look-and-feel before it goes out of scope at the end of the iteration.
        slider.setLookAndFeel (nullptr);

        SCOPED_TRACE (c.scale);
        const int centreRow = 500, centreColumn = 1000;
        // Row 470, 3 px above the thumb's centre, crosses the picture's full width.
        EXPECT_NEAR (lengthInRow (image, centreRow - 30, isRed), c.width, 0.2f);
        EXPECT_NEAR (lengthInColumn (image, centreColumn, isRed), c.height, 0.2f);

        // Below the thumb's middle: both shadows for one shadow step, then the second alone.
        const auto bothShadows = alphaBetween (1.0f - 0.82f * 0.82f - 0.03f, 1.0f - 0.82f * 0.82f + 0.03f);
        // Both shadows overlapping give an alpha of 1 − 0.82² ≈ 0.33, checked within ±0.03.
        EXPECT_NEAR (lengthInColumn (image, centreColumn, bothShadows), c.shadow, 0.2f);
        // The band 0.15 to 0.21 brackets 1 − 0.82 = 0.18, one shadow alone.
        EXPECT_NEAR (lengthInColumn (image, centreColumn, alphaBetween (0.15f, 0.21f)), c.shadow, 0.2f);
        // Nothing above or left of the thumb but the track.
        EXPECT_NEAR (coverageInColumn (image, centreColumn, 0, (int) ((50.0f - c.height / 2.0f) * magnification) - 2),
                     0.0f, 0.01f);
    }
}

TEST (SliderLookAndFeelTest, TrackThickness)
{
    struct TrackCase
    {
        juce::Slider::SliderStyle style;
        int width, height;
        float thickness;
    };
    // The thickness is 4% of the slider's size across its track: 40 gives 1.6, 84 gives 3.36, and
    // 20 gives 0.8, which is raised to 1.
    const TrackCase cases[] {
        { juce::Slider::LinearVertical, 20, 200, 1.0f }, // 0.8 raised to the minimum
        { juce::Slider::LinearVertical, 40, 200, 1.6f },
        { juce::Slider::LinearHorizontal, 200, 84, 3.36f },
    };

    SliderLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        SnapSlider slider; // no picture: the track alone
        slider.setSliderStyle (c.style);
        slider.setLookAndFeel (&lookAndFeel);
        auto image = magnifiedCanvas (c.width, c.height);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (magnification));
            lookAndFeel.drawLinearSlider (g, 0, 0, c.width, c.height, 10.0f, 0.0f, 0.0f, c.style, slider);
        }
        slider.setLookAndFeel (nullptr);

        // Sums alpha across the track at mid-length, the middle row for vertical and the middle
        // column for horizontal, so antialiased edges give a sub-pixel thickness.
        const auto measured = c.style == juce::Slider::LinearVertical
                                  ? coverageInRow (image, image.getHeight() / 2, 0, image.getWidth())
                                  : coverageInColumn (image, image.getWidth() / 2, 0, image.getHeight());
        EXPECT_NEAR (measured, c.thickness, 0.05f) << c.width << "x" << c.height;
    }
}
