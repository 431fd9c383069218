/*
 * Helpers for the raised and recessed look. drawShadow fills a shape into a single-channel mask,
 * blurs it, and paints the result as an alpha mask in the given colour at an offset.
 * drawInnerShadow reuses it on the area outside the shape, clipped to the shape. drawWell stacks a
 * lit lower edge, a dark upper edge, the fill and an inner shadow. addGrain adds deterministic
 * per-pixel noise to an image.
 */
#include "Shading.h"

#include "Palette.h"

namespace artwork::shading
{
juce::Image makeCanvas (int width, int height)
{
    // ARGB, cleared to transparent, as a software image so BitmapData edits its pixels directly.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

void drawShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset)
{
    // Room for the blur to spread beyond the shape: radius 7 gives a 18 px margin on each side.
    const auto margin = (int) std::ceil (radius * 2.0f) + 4;
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (margin);

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                      juce::SoftwareImageType());
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);
        mg.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    }

    juce::Image blurred (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                         juce::SoftwareImageType());
    // The kernel size is forced odd so it has a centre pixel: radius 7 gives 15 and radius 4 gives
    // 9.
    const auto kernelSize = juce::roundToInt (radius * 2.0f) | 1;
    juce::ImageConvolutionKernel kernel (kernelSize);
    kernel.createGaussianBlur (radius);
    // JUCE 7.0.5 misreads single-channel pixels left of the source edge; the empty margin means
    // the border pixels are blank anyway, so only the inner part is blurred.
    kernel.applyToImage (blurred, mask, mask.getBounds().reduced (kernelSize / 2 + 1));

    g.setColour (colour);
    // With the last argument true, the blurred mask is filled with the current colour. The offset
    // is rounded to whole pixels.
    g.drawImageAt (blurred, area.getX() + juce::roundToInt (offset.x), area.getY() + juce::roundToInt (offset.y),
                   true);
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                      juce::Point<float> offset)
{
    // A rectangle plus the shape under even-odd winding covers only the outside of the shape, so
    // its blurred edge bleeds inward. The margin keeps the rectangle's own outer edge too far away
    // to shade the shape.
    juce::Path outside;
    outside.addRectangle (shape.getBounds().expanded (radius * 4.0f + std::abs (offset.x) + std::abs (offset.y)));
    outside.addPath (shape);
    outside.setUsingNonZeroWinding (false);

    // Restores the clip after the shadow, so the caller's later drawing is not confined to the
    // shape.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    drawShadow (g, outside, colour, radius, offset);
}

void drawWell (juce::Graphics& g, const juce::Path& shape, juce::Colour inside)
{
    // Lit lower edge: the shape moved down a pixel, showing only below the recess.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setColour (palette::edgeLight.withAlpha (0.55f));
        g.fillPath (shape, juce::AffineTransform::translation (0.0f, 1.2f));
    }
    // The dark copy 1 px up and the lit one 1.2 px down show only as slivers once the shape is
    // filled over them. The fill must come after both.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (shape, juce::AffineTransform::translation (0.0f, -1.0f));
    g.setColour (inside);
    g.fillPath (shape);
    drawInnerShadow (g, shape, juce::Colours::black.withAlpha (0.85f), 4.0f, { 0.0f, 2.5f });
}

void addGrain (juce::Image& image, juce::uint32 seed, float amount)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    auto state = seed;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // xorshift32: small, fast and identical on every machine.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Maps the low 16 bits to the range -amount to +amount, e.g. -1.2 to +1.2.
            const auto noise = ((float) (state & 0xffff) / 65535.0f - 0.5f) * 2.0f * amount;
            const auto colour = pixels.getPixelColour (x, y);

            // The generator advances before this skip, so a pixel's noise depends only on its
            // position, not on which pixels are transparent.
            if (colour.getAlpha() == 0)
                continue;

            // Each channel is clamped to 0-255; alpha is left as it was.
            const auto shift = [noise] (juce::uint8 c)
            { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) c + noise)); };
            pixels.setPixelColour (x, y,
                                   juce::Colour (shift (colour.getRed()), shift (colour.getGreen()),
                                                 shift (colour.getBlue()), colour.getAlpha()));
        }
    }
}
} // namespace artwork::shading
