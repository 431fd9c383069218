// What the display programs draw, rendered into an offscreen framebuffer with chosen inputs and
// read back (blending off, so each pixel holds the shader's colour and alpha).

#include "GLTestSupport.h"

#include "editor/DynamicTexture.h"
#include "editor/ShaderTexts.h"

#include <cmath>

using namespace juce::gl;
using gltest::Pixels;
using gltest::Rgba;

namespace
{
// One and a half steps of an 8-bit channel, so an expected float colour still matches after the
// framebuffer rounds it to 0..255.
constexpr float byteTolerance = 1.5f / 255.0f;
// Alpha per imaging mode, indexed 0 to 5; the tests expect it away from the shape, though the
// centre-column test expects 1 for modes 3 and 4.
constexpr float modeAlpha[] = {0.85f, 0.85f, 0.25f, 0.1f, 0.75f, 1.0f};

// Uniform values for one draw; a default-constructed instance is silence: no clip, zero levels,
// ticker 0 and no mono expand. Member order matches the brace lists in the tests, e.g. {0.05f,
// {0.7f, 0.3f, 0.5f, 0.5f}, 12.0f, 0.5f}.
struct ImagingInputs
{
    float clipped = 0.0f;
    std::array<float, 4> stereo{}; // left level, right level, bass, fizz
    float ticker = 0.0f;
    float monoExpand = 0.0f;
};

// The six imaging programs, built once per test through the panels' program set-up.
struct ImagingPrograms
{
    // A fragment that fails to build is reported by name but does not stop construction, so
    // programAt can later give null for that mode.
    explicit ImagingPrograms (juce::OpenGLContext& context)
    {
        for (const auto& fragment : ShaderTexts::imagingFragments())
            EXPECT_TRUE (programs.add (context, ShaderTexts::displayVertex().text(), fragment.text(), true))
                << fragment.name;
    }

    // Every instance lives inside a gl().run callback, so the context that built the programs is
    // still current when they are released.
    ~ImagingPrograms() { programs.release(); }

    // Each call makes its own target of exactly width by height, sets all five uniforms, draws and
    // reads back. If the mode's program failed to build, the result is empty, and callers catch
    // this with their size or empty checks.
    Pixels render (int mode, const ImagingInputs& inputs, int width, int height) const
    {
        // The target is made before use() and the draw, so the draw lands in it, and it lives only
        // for this call.
        gltest::OffscreenTarget target (width, height);
        auto* program = programs.programAt (mode);
        if (program == nullptr)
            return {};

        program->use();
        const auto& uniforms = program->uniforms;
        uniforms.clipped->set (inputs.clipped);
        uniforms.stereo->set (inputs.stereo[0], inputs.stereo[1], inputs.stereo[2], inputs.stereo[3]);
        uniforms.ticker->set (inputs.ticker);
        uniforms.monoExpand->set (inputs.monoExpand);
        // The resolution is passed as floats from this target's pixel size, so every render size
        // gets its own mapping.
        uniforms.resolution->set ((GLfloat) width, (GLfloat) height);
        gltest::drawOpaque (programs, mode);
        return target.read();
    }

    PanelPrograms<ImagingUniforms> programs;
};

// Builds an Rgba from four components; the alpha is passed through as given.
Rgba opaque (float r, float g, float b, float a) { return {r, g, b, a}; }

// Cosine palette: each channel is 0.5 + 0.5 cos(2π(t + phase)), within 0..1. At t = 0, red is 1
// and green and blue are both about 0.26, since cos(2π·0.33) = cos(2π·0.67) ≈ −0.48.
std::array<float, 3> rainbow (float t)
{
    const float phases[] = {0.0f, 0.33f, 0.67f};
    std::array<float, 3> c{};
    for (size_t i = 0; i < 3; ++i)
        c[i] = 0.5f + 0.5f * std::cos (6.28318f * (t + phases[i]));
    return c;
}

// GLFixture supplies gl(), whose run hands each test a current context.
class DisplayPictures : public GLFixture
{
protected:
    // Renders every imaging mode with the same inputs into a square target and checks each.
    static void renderEveryMode (const ImagingInputs& inputs, int size,
                                 const std::function<void (int, const Pixels&)>& check)
    {
        gl().run (
            [&] (juce::OpenGLContext& context)
            {
                // The programs are built once and reused for all six modes.
                const ImagingPrograms imaging (context);
                for (int mode = 0; mode < ShaderTexts::numImagingModes; ++mode)
                {
                    SCOPED_TRACE (mode);
                    const auto pixels = imaging.render (mode, inputs, size, size);
                    // An ASSERT inside the callback returns from the callback only, so a failed or
                    // empty render ends the loop and skips the remaining modes.
                    ASSERT_EQ (pixels.values.size(), (size_t) (size * size));
                    check (mode, pixels);
                }
            });
    }
};
} // namespace

TEST_F (DisplayPictures, AnyClipPaintsTheWholePanelRedInEveryMode)
{
    // A clip value of only 0.05 must still paint every pixel opaque red. The odd size of 33 keeps
    // a pixel on the centre line as well.
    renderEveryMode ({0.05f, {0.7f, 0.3f, 0.5f, 0.5f}, 12.0f, 0.5f}, 33,
                     [] (int, const Pixels& pixels)
                     {
                         int notRed = 0;
                         // Mismatches are counted rather than each pixel being checked, so a wrong
                         // mode gives one failure and not 1089.
                         for (const auto& pixel : pixels.values)
                             notRed += gltest::near (pixel, {1.0f, 0.0f, 0.0f, 1.0f}, byteTolerance) ? 0 : 1;
                         EXPECT_EQ (notRed, 0);
                     });
}

TEST_F (DisplayPictures, TheCentreColumnIsBlackInEveryMode)
{
    // An odd width puts a pixel centre on the centre line; loud, with both meters up.
    renderEveryMode (
        {0.0f, {0.9f, 0.8f, 0.4f, 0.3f}, 7.0f, 0.0f}, 65,
        [] (int mode, const Pixels& pixels)
        {
            // Modes 3 and 4 are expected to write full alpha on the centre line; the others keep
            // their usual alpha there.
            const float alpha = mode == 3 || mode == 4 ? 1.0f : modeAlpha[mode];
            for (int y = 0; y < pixels.height; ++y)
                EXPECT_TRUE (gltest::near (pixels.at (32, y), {0.0f, 0.0f, 0.0f, alpha}, byteTolerance))
                    << "row " << y;

            // Beside the line the shape is lit.
            float brightest = 0.0f;
            // Columns 28 and 36 lie four pixels either side of column 32; the brightest channel
            // over every row must pass 0.2.
            for (int y = 0; y < pixels.height; ++y)
                for (const int x : {28, 36})
                    brightest =
                        std::max ({brightest, pixels.at (x, y)[0], pixels.at (x, y)[1], pixels.at (x, y)[2]});
            EXPECT_GT (brightest, 0.2f);
        });
}

TEST_F (DisplayPictures, SilenceShowsEachModesOutsideColour)
{
    // At level 0 a half has no inside: d = 0.97 |p| everywhere.
    const auto outside = [] (int mode, float d) -> Rgba
    {
        // glow falls linearly to 0 at d = 1. At d = 0.5, glow is 0.15, so mode 0's red is
        // (0.0825)^1.25 ≈ 0.044 and its green is (0.015)^1.25 ≈ 0.005.
        const float glow = std::max (1.0f - d, 0.0f) * 0.3f;
        switch (mode)
        {
            case 0:
                return opaque (std::pow (0.55f * glow, 1.25f), std::pow (0.1f * glow, 1.25f), 0.0f, 0.85f);
            case 1:
                // Mode 1 uses the same terms as mode 0 with red and blue swapped.
                return opaque (0.0f, std::pow (0.1f * glow, 1.25f), std::pow (0.55f * glow, 1.25f), 0.85f);
            case 4:
            {
                const auto c = rainbow (0.0f);
                // Only points with d below 0.6 get any rainbow. At d = 0.3 the share is 0.03,
                // giving a red of 0.03 at t = 0.
                const float share = std::max (0.6f - d, 0.0f) * 0.1f;
                return opaque (c[0] * share, c[1] * share, c[2] * share, 0.75f);
            }
            // Modes 2, 3 and 5 are expected black outside, at their own alpha.
            default:
                return opaque (0.0f, 0.0f, 0.0f, modeAlpha[mode]);
        }
    };

    gl().run (
        [&] (juce::OpenGLContext& context)
        {
            const ImagingPrograms imaging (context);
            constexpr int size = 64;
            for (int mode = 0; mode < ShaderTexts::numImagingModes; ++mode)
            {
                SCOPED_TRACE (mode);
                // Empty braces render silence with every input at zero.
                const auto pixels = imaging.render (mode, {}, size, size);
                ASSERT_FALSE (pixels.values.empty());
                for (const auto& [x, y] :
                     {std::pair{46, 35}, {34, 32}, {30, 33}, {15, 22}, {42, 12}, {6, 48}, {60, 60}})
                {
                    // Panel coordinates come from the same helper the reader uses, and d is the
                    // same quantity the outside lambda takes.
                    const float px = Pixels::panelPosition (x, size), py = Pixels::panelPosition (y, size);
                    const float d = 0.97f * std::hypot (px, py);
                    // Modes 3 and 5 draw near the centre even in silence (bass ring, pixelated frames).
                    if ((mode == 3 && d < 0.05f) || (mode == 5 && d < 0.35f))
                        continue;
                    EXPECT_TRUE (gltest::near (pixels.at (x, y), outside (mode, d), byteTolerance))
                        << x << ", " << y;
                }
            }
        });
}

TEST_F (DisplayPictures, MonoExpandStripesEveryEighthRowWithinItsSpan)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            const ImagingPrograms imaging (context);
            constexpr int size = 64;

            // Modes 2 and 5 are black away from a silent shape, so only the stripes show there.
            for (const int mode : {2, 5})
                for (const float monoExpand : {0.0f, 0.5f})
                {
                    SCOPED_TRACE (juce::String (mode) + " / " + juce::String (monoExpand));
                    // Clip, levels and ticker are zero; only monoExpand varies.
                    const auto pixels = imaging.render (mode, {0.0f, {}, 0.0f, monoExpand}, size, size);
                    ASSERT_FALSE (pixels.values.empty());
                    int striped = 0;

                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x)
                        {
                            const float px = Pixels::panelPosition (x, size),
                                        py = Pixels::panelPosition (y, size);
                            // Points within 0.5 of the centre are skipped, which leaves out the
                            // silent shape's area.
                            if (std::hypot (px, py) < 0.5f)
                                continue;

                            // The left half is offset by four rows, so stripes fall on rows where
                            // y % 8 == 0 on the right and y % 8 == 4 on the left. For example, y =
                            // 4 with px < 0 gives row 8, which is on a stripe.
                            const int row = y + (px < 0.0f ? 4 : 0);
                            const bool onStripe =
                                monoExpand > 0.0f && row % 8 == 0 && std::abs (px) <= monoExpand;
                            // Grey fades linearly toward the sides. At px = 0.25 it is 0.3, and
                            // mode 5 raises that to sqrt(0.3) ≈ 0.55.
                            float grey = onStripe ? 0.4f * (1.0f - std::abs (px)) : 0.0f;
                            if (mode == 5)
                                grey = std::sqrt (grey);
                            striped += onStripe ? 1 : 0;
                            EXPECT_TRUE (gltest::near (pixels.at (x, y), {grey, grey, grey, modeAlpha[mode]},
                                                       byteTolerance))
                                << x << ", " << y;
                        }

                    // With monoExpand at 0 no pixel may be striped, and at 0.5 at least one must
                    // be.
                    EXPECT_EQ (striped > 0, monoExpand > 0.0f);
                }
        });
}

TEST_F (DisplayPictures, TheShapeGrowsFromCircleToSquareWithEachHalfsLevel)
{
    struct Probe
    {
        float left, right; // levels
        float px, py;
        bool inside;
    };
    // Rims from the shape's definition: level 0.05 a circle of radius about 0.096; 0.5 crosses
    // the axis near 0.80 and the diagonal near (0.61, 0.61); 1 near 0.98 and (0.97, 0.97).
    const Probe probes[] = {
        {0.05f, 0.05f, 0.03f, 0.03f, true},    {0.05f, 0.05f, 0.12f, 0.0f, false},
        {0.05f, 0.05f, 0.085f, 0.085f, false}, // inside a square of that size, outside the circle
        {0.5f, 0.5f, 0.72f, 0.0f, true},       {0.5f, 0.5f, 0.88f, 0.0f, false},
        {0.5f, 0.5f, -0.55f, 0.55f, true},     {0.5f, 0.5f, -0.67f, -0.67f, false},
        {1.0f, 1.0f, 0.93f, 0.0f, true},       {1.0f, 1.0f, 0.996f, 0.0f, false},
        {1.0f, 1.0f, 0.9f, 0.9f, true}, // outside any circle through the rim on the axis
        {0.05f, 1.0f, -0.5f, 0.0f, false},     {0.05f, 1.0f, 0.5f, 0.0f, true},
        {1.0f, 0.05f, -0.5f, 0.3f, true},      {1.0f, 0.05f, 0.5f, 0.3f, false},
    };

    gl().run (
        [&] (juce::OpenGLContext& context)
        {
            const ImagingPrograms imaging (context);
            // Mode 2 with fizz fills the inside with at least 0.8 red and leaves the outside without red.
            for (const auto& probe : probes)
            {
                SCOPED_TRACE (juce::String (probe.left) + " | " + juce::String (probe.right) + " at " +
                              juce::String (probe.px) + ", " + juce::String (probe.py));
                const auto pixels =
                    imaging.render (2, {0.0f, {probe.left, probe.right, 0.0f, 0.5f}, 0.0f, 0.0f}, 256, 256);
                ASSERT_FALSE (pixels.values.empty());
                // Only red is read, at the pixel nearest the probe's panel coordinate.
                const float red = pixels.atPanelPosition (probe.px, probe.py)[0];
                if (probe.inside)
                    EXPECT_GT (red, 0.5f);
                else
                    EXPECT_LT (red, 0.05f);
            }
        });
}

TEST_F (DisplayPictures, WidthDisplayFollowsTheWidth)
{
    // The width strip's colour at texture coordinate (s, t) for a width, from its definition.
    const auto expected = [] (float width, float s, float t) -> Rgba
    {
        constexpr float pi = 3.14159265359f;
        // The width is doubled, values below 1 are remapped into 0.55..1, and the result is cubed.
        // Widths 0, 0.25, 0.5 and 1 give k ≈ 0.166, 0.466, 1 and 8.
        float k = 2.0f * width;
        if (k < 1.0f)
            k = 0.45f * k + 0.55f;
        k = k * k * k;
        const float ux = 2.0f * s - 1.0f, uy = 2.0f * t - 1.0f;
        // w is 0 on the centre column (ux = 0), so that column keeps only the offsets, and it
        // rises toward the sides more steeply as k grows.
        const float w = std::pow (std::abs (ux), k);
        const float v =
            0.6f * std::max (0.4f + std::sin (7.0f * pi * w * (0.2f + 0.6f * k) - pi / 2.0f), 0.0f);
        std::array<float, 3> c{0.2f, 0.1f, 0.0f};
        const float offsets[] = {0.15f, 0.08f, 0.0f};
        for (size_t i = 0; i < 3; ++i)
        {
            if (k < 2.0f)
                c[i] += 0.1f * (2.0f - k);
            if (width < 0.5f)
            {
                if (i < 2)
                    c[i] -= (0.5f - width) * 5.0f * ux * ux;
                c[i] = std::max (c[i], 0.0f) + (0.5f - width) * (1.0f - ux * ux);
            }
            c[i] *= 2.0f * k * w;
            // The cosine darkens the strip toward its top and bottom edges (uy = ±1).
            c[i] = (c[i] + juce::jlimit (0.0f, 1.0f, c[i] + v) + offsets[i]) * std::cos (pi / 2.0f * uy);
            c[i] = std::min (0.5f * c[i] * c[i], 1.0f); // the framebuffer saturates
        }
        return {c[0], c[1], c[2], 1.0f};
    };

    gl().run (
        [&] (juce::OpenGLContext& context)
        {
            PanelPrograms<WidthUniforms> programs;
            ASSERT_TRUE (programs.add (context, ShaderTexts::displayVertex().text(),
                                       ShaderTexts::widthFragment().text()));
            // An odd width gives a centre column at s = 0.5, and height 9 gives a middle row at t
            // = 0.5.
            constexpr int width = 65, height = 9;

            for (const float widthValue : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            {
                SCOPED_TRACE (widthValue);
                gltest::OffscreenTarget target (width, height);
                programs.programAt (0)->use();
                programs.programAt (0)->uniforms.width->set (widthValue);
                gltest::drawOpaque (programs, 0);
                const auto pixels = target.read();

                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                    {
                        // Pixel centres are used as the texture coordinate the expectation assumes
                        // for each pixel.
                        const float s = ((float) x + 0.5f) / width, t = ((float) y + 0.5f) / height;
                        EXPECT_TRUE (
                            gltest::near (pixels.at (x, y), expected (widthValue, s, t), byteTolerance))
                            << x << ", " << y;
                    }

                // The centre column is nearly black at every width; at full width only the outermost
                // columns are bright, while at width 0 the middle is lifted.
                const int middle = height / 2;
                const auto& centre = pixels.at (width / 2, middle);
                // At the centre only red's offset survives: 0.5 × 0.15² ≈ 0.011, under 0.02.
                EXPECT_LT (std::max ({centre[0], centre[1], centre[2]}), 0.02f);
                if (widthValue == 1.0f)
                {
                    // At width 1, k = 8 and w = |ux|^8, so only the edges light up. At column 16,
                    // w is about 0.492^8 ≈ 0.003, hence the dark quarter column.
                    EXPECT_GT (pixels.at (0, middle)[0], 0.5f);
                    EXPECT_LT (pixels.at (width / 4, middle)[0], 0.05f);
                }
                if (widthValue == 0.0f)
                {
                    EXPECT_GT (pixels.at (width / 2 + 6, middle)[2], pixels.at (width - 1, middle)[2]);
                }
            }
            // Released inside the callback while the context is still current.
            programs.release();
        });
}

TEST_F (DisplayPictures, SpectrumShowsHalfTheStoredRedTintedByTheMode)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            PanelPrograms<SpectrumUniforms> programs;
            ASSERT_TRUE (programs.add (context, ShaderTexts::displayVertex().text(),
                                       ShaderTexts::spectrumFragment().text()));

            SpectralStereoEngine::DisplaySpectrum spectrum;
            const float values[] = {0.0f, 0.000001f, 0.001f, 0.01f, 0.1f, 0.2f, 5.0f};
            // Each value fills eight consecutive bins, cycling through the seven values, so bin 52
            // holds 5.0.
            for (size_t i = 0; i < spectrum.size(); ++i)
                spectrum[i] = values[(i / 8) % std::size (values)];

            DynamicTexture source;
            juce::OpenGLTexture texture;
            // Loading needs the context current inside run; the image must then be 512 by 4.
            ASSERT_TRUE (source.loadSpectrum (texture, &spectrum));
            EXPECT_EQ (source.image.getBounds(), juce::Rectangle<int> (0, 0, 512, 4));

            const auto draw = [&] (float r, float g, float b)
            {
                // Being 512 wide, as the comment below says, puts pixel i on bin i.
                gltest::OffscreenTarget target (512, 2);
                glActiveTexture (GL_TEXTURE0);
                texture.bind();
                // Both wrap modes are set on the bound texture before every draw.
                glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
                glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
                const auto& program = *programs.programAt (0);
                program.use();
                program.uniforms.colour->set (r, g, b);
                program.uniforms.texture0->set ((GLint) 0);
                gltest::drawOpaque (programs, 0);
                return target.read();
            };

            // A dim tint shows the texel unsaturated: 7 x half the stored red x 0.25. Pixel i sits on
            // bin i; bins in the middle of each run of eight are clear of their neighbours.
            const auto dim = draw (0.25f, 0.25f, 0.25f);
            for (size_t run = 0; run < std::size (values); ++run)
            {
                const int bin = (int) run * 8 + 4;
                // For example, 0.01 stores red 152, which is seen as 0.25 × 3.5 × 152 / 255 ≈
                // 0.52.
                const float seen = 0.25f * 3.5f * (float) spectrumRed (values[run]) / 255.0f;
                EXPECT_TRUE (gltest::near (dim.at (bin, 0), {seen, seen, seen, 0.5f}, byteTolerance))
                    << values[run];
            }

            // Full red (255) gives f = 3.5: mode 3's grey saturates to white, mode 0 stays orange.
            const int fullBin = 6 * 8 + 4;
            const auto tinted = [&] (int mode)
            {
                const auto colour = spectrumColours()[(size_t) mode];
                return draw (colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue())
                    .at (fullBin, 0);
            };
            EXPECT_TRUE (gltest::near (tinted (3), {1.0f, 1.0f, 1.0f, 0.5f}, byteTolerance));
            // Red 3.5 saturates to 1, while green and blue are 64/255 and 16/255 scaled by 3.5,
            // about 0.88 and 0.22. This matches a mode-0 tint of 255, 64, 16.
            EXPECT_TRUE (gltest::near (tinted (0), {1.0f, 64.0f / 255.0f * 3.5f, 16.0f / 255.0f * 3.5f, 0.5f},
                                       byteTolerance));

            texture.release();
            programs.release();
            // Checks the error flag after the whole sequence, including the releases.
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
        });
}
