/*
 * Gives the OpenGL tests one shared context, a framebuffer to draw into and a way to compare
 * colours read back. GLFixture creates a single GLTestContext per suite when a display is
 * available, and each test's SetUp requires that context to be ready. Tests hand their work to
 * run(), which blocks until the context's render thread has executed it. Inside that work an
 * OffscreenTarget binds its own framebuffer and viewport and restores the earlier binding when
 * destroyed. Its read() flips GL's bottom-up rows into top-down Pixels, which near() then checks
 * against expected colours.
 */
#include "GLTestSupport.h"

#include "EditorTestSupport.h"

using namespace juce::gl;

namespace gltest
{
// Maps p from -1..1 onto a pixel index and clamps it to the edge. For size 16, p = 0 gives
// floor(8) = 8, p = -1 gives 0, and p = 1 gives 16, which is clamped to 15.
const Rgba& Pixels::atPanelPosition (float px, float py) const
{
    const auto pixel = [] (float p, int size)
    { return juce::jlimit (0, size - 1, (int) std::floor ((p + 1.0f) * 0.5f * (float) size)); };
    return at (pixel (px, width), pixel (py, height));
}

OffscreenTarget::OffscreenTarget (int w, int h)
    : width (w)
    , height (h)
{
    // Saves the framebuffer that was bound so that the destructor can hand it back.
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &previousFrameBuffer);
    glGenFramebuffers (1, &frameBuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
    glGenRenderbuffers (1, &colourBuffer);
    glBindRenderbuffer (GL_RENDERBUFFER, colourBuffer);
    // 8 bits per channel, matching the GL_UNSIGNED_BYTE read-back in read().
    glRenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    EXPECT_EQ (glCheckFramebufferStatus (GL_FRAMEBUFFER), (GLenum) GL_FRAMEBUFFER_COMPLETE);
    glViewport (0, 0, width, height);
    // Clears to transparent black, so pixels that no draw touches read as (0, 0, 0, 0).
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebuffer (GL_FRAMEBUFFER, (GLuint) previousFrameBuffer);
    glDeleteRenderbuffers (1, &colourBuffer);
    glDeleteFramebuffers (1, &frameBuffer);
}

Pixels OffscreenTarget::read() const
{
    std::vector<juce::uint8> bytes ((size_t) (width * height * 4));
    // Packs rows without padding so that the read fills exactly width * height * 4 bytes.
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());

    Pixels pixels{width, height, std::vector<Rgba> ((size_t) (width * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // GL's row 0 is the bottom one.
            const auto* source = bytes.data() + ((size_t) ((height - 1 - y) * width + x) * 4);
            // Scales bytes into 0..1; 255 becomes 1.0 and 128 becomes about 0.502.
            pixels.values[(size_t) (y * width + x)] = {source[0] / 255.0f, source[1] / 255.0f,
                                                       source[2] / 255.0f, source[3] / 255.0f};
        }
    return pixels;
}

struct GLTestContext::Window : juce::Component, juce::OpenGLRenderer
{
    Window()
    {
        // Component painting and continuous repainting are off, so the render thread runs only the
        // work queued through run().
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (false);
        context.setRenderer (this);
        context.attachTo (*this);
        setBounds (0, 0, 32, 32);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~Window() override { context.detach(); }

    // Set on the render thread and read through the atomic by the message thread in the
    // constructor's wait.
    void newOpenGLContextCreated() override { created = true; }
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    juce::OpenGLContext context;
    std::atomic<bool> created{false};
};

GLTestContext::GLTestContext()
    : window (std::make_unique<Window>())
{
    // Waits with a limit of 10000 for the context to come up; if it never does, ready stays false
    // and every test fails in SetUp.
    ready = editortest::pumpUntil ([this] { return window->created.load(); }, 10000);
}

GLTestContext::~GLTestContext() = default;

void GLTestContext::run (std::function<void (juce::OpenGLContext&)> work)
{
    bool ran = false;
    // Passing true blocks until the work has finished, which keeps the captured local flag valid
    // while the lambda uses it; if the work never runs, the flag stays false.
    window->context.executeOnGLThread (
        [&] (juce::OpenGLContext& context)
        {
            work (context);
            ran = true;
        },
        true);
    EXPECT_TRUE (ran) << "the render thread did not run the work";
}

testing::AssertionResult near (const Rgba& actual, const Rgba& expected, float tolerance)
{
    // Fails on the first component whose difference exceeds the tolerance and reports both colours
    // in full.
    for (size_t i = 0; i < 4; ++i)
        if (std::abs (actual[i] - expected[i]) > tolerance)
            return testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ") within " << tolerance;
    return testing::AssertionSuccess();
}
} // namespace gltest

// Stays null on machines without a display, because SetUpTestSuite creates it only when one is
// available.
std::unique_ptr<gltest::GLTestContext> GLFixture::sharedContext;

void GLFixture::SetUpTestSuite()
{
    if (testsupport::displayAvailable())
        sharedContext = std::make_unique<gltest::GLTestContext>();
}

// Destroys the window after the last test, which detaches its context.
void GLFixture::TearDownTestSuite() { sharedContext.reset(); }

void GLFixture::SetUp()
{
    AMPLIORA_NEED_DISPLAY ("the OpenGL tests");
    // A display without OpenGL 3.2 is a broken test machine, not a reason to skip.
    if (!sharedContext->isReady())
        GTEST_FAIL() << "No OpenGL 3.2 context could be created on this display";
}
