#pragma once

#include "editor/PanelPrograms.h"

#include <gtest/gtest.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace gltest
{
// An RGBA colour read back from the GL, components 0..1.
using Rgba = std::array<float, 4>;

// Pixels read from a framebuffer, addressed with row 0 at the top as on screen.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<Rgba> values;

    const Rgba& at (int x, int y) const { return values[(size_t) (y * width + x)]; }
    // The pixel whose centre is nearest to p, with p from -1 (left, top) to 1 (right, bottom).
    const Rgba& atPanelPosition (float px, float py) const;
    // p of a pixel's centre.
    static float panelPosition (int pixel, int size)
    {
        return 2.0f * ((float) pixel + 0.5f) / (float) size - 1.0f;
    }
};

// A framebuffer to draw into on the render thread; bound and set as viewport while it lives.
class OffscreenTarget
{
public:
    OffscreenTarget (int width, int height);
    ~OffscreenTarget();

    Pixels read() const;

private:
    int width, height;
    GLuint frameBuffer = 0, colourBuffer = 0;
    GLint previousFrameBuffer = 0;
};

// A small window with its own OpenGL 3.2 core context and nothing else; work runs on its render
// thread. Tests that cannot get a context skip.
class GLTestContext
{
public:
    GLTestContext();
    ~GLTestContext();

    bool isReady() const noexcept { return ready; }
    // Runs the work on the render thread with the context active and waits for it.
    void run (std::function<void (juce::OpenGLContext&)> work);

private:
    struct Window;
    std::unique_ptr<Window> window;
    bool ready = false;
};

// Draws the program, in use with its uniforms set, into the whole current viewport with blending
// off, so the target receives the shader's colour and alpha unchanged.
template <typename Uniforms> void drawOpaque (const PanelPrograms<Uniforms>& programs, int index)
{
    auto* program = programs.programAt (index);
    ASSERT_NE (program, nullptr);
    program->use();
    juce::gl::glDisable (juce::gl::GL_BLEND);
    programs.draw (*program);
}

// Whether two colours agree within a tolerance per component (in 0..1).
testing::AssertionResult near (const Rgba& actual, const Rgba& expected, float tolerance);
} // namespace gltest

// A fixture with one shared GL context for all of its tests.
class GLFixture : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static gltest::GLTestContext& gl() { return *sharedContext; }

private:
    static std::unique_ptr<gltest::GLTestContext> sharedContext;
};
