// The editor's three displays in its own OpenGL context, on a real window: what the renderer
// callbacks build, that frames run without GL errors and light the panels, and that closing
// the context deletes every GL object the panels made.

#include "EditorTestSupport.h"

#include <juce_opengl/juce_opengl.h>

#include <vector>

using namespace juce::gl;

namespace
{
class EditorDisplays : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;

        editor = openEditor();
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        ASSERT_TRUE (
            editortest::pumpUntil ([this] { return editor->mainPanel->frameCount.load() > 2; }, 10000))
            << "the editor's OpenGL context did not start rendering";
    }

    void TearDown() override
    {
        editor.reset();
        EditorFixture::TearDown();
    }

    // Runs the work on the editor's render thread, between two of its frames. The message thread
    // keeps dispatching meanwhile: a frame that repaints the components needs its lock.
    void onRenderThread (std::function<void()> work)
    {
        auto done = std::make_shared<std::atomic<bool>> (false);
        editor->openGLContext.executeOnGLThread (
            [work, done] (juce::OpenGLContext&)
            {
                work();
                *done = true;
            },
            false);
        ASSERT_TRUE (editortest::pumpUntil ([done] { return done->load(); }, 30000))
            << "the render thread did not run the work";
    }

    // The largest colour component in a panel's area of the current framebuffer.
    float brightestIn (juce::Component& panel)
    {
        GLint viewport[4] = {};
        const auto scale = (float) editor->openGLContext.getRenderingScale();
        const auto area = panel.getBounds();
        const int x = juce::roundToInt ((float) area.getX() * scale);
        const int y = juce::roundToInt ((float) (editor->getHeight() - area.getBottom()) * scale);
        const int w = juce::roundToInt ((float) area.getWidth() * scale);
        const int h = juce::roundToInt ((float) area.getHeight() * scale);
        glGetIntegerv (GL_VIEWPORT, viewport);

        std::vector<juce::uint8> pixels ((size_t) (w * h * 4));
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        juce::uint8 brightest = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (i % 4 != 3)
                brightest = std::max (brightest, pixels[i]);
        return brightest / 255.0f;
    }

    EditorWindow editor;
};

struct ObjectNames
{
    std::vector<GLuint> programs, buffers;
    GLuint texture = 0;
};

template <typename Programs> void collect (const Programs& panelPrograms, ObjectNames& names)
{
    for (auto* linked : panelPrograms.programs)
        if (linked != nullptr)
            names.programs.push_back (linked->program->getProgramID());
    if (panelPrograms.shape != nullptr)
        for (auto* buffer : panelPrograms.shape->vertexBuffers)
        {
            names.buffers.push_back (buffer->vertexBuffer);
            names.buffers.push_back (buffer->indexBuffer);
        }
}
} // namespace

TEST_F (EditorDisplays, ContextBuildsEveryProgramAndRendersCleanFrames)
{
    onRenderThread (
        [this]
        {
            auto& mainPanel = *editor->mainPanel;
            ASSERT_EQ (mainPanel.gl.programs.size(), 6);
            for (int mode = 0; mode < 6; ++mode)
                EXPECT_NE (mainPanel.gl.programAt (mode), nullptr) << mode;
            EXPECT_NE (editor->equaliserPanel->gl.programAt (0), nullptr);
            EXPECT_NE (editor->widthPanel->gl.programAt (0), nullptr);

            // Every mode, with clipping now and then, and the width display away from neutral.
            editor->processor.widthDisplay = 0.8f;
            for (int frame = 0; frame < 100; ++frame)
            {
                mainPanel.imagingMode = frame % 6;
                editor->processor.peakLeft = 0.6f;
                editor->processor.peakRight = 0.9f;
                if (frame % 30 == 0)
                    editor->processor.clipLevel = 1.0f;
                editor->renderOpenGL();
                ASSERT_EQ (glGetError(), (GLenum) GL_NO_ERROR) << "frame " << frame;
            }

            // Mode 5 is opaque and was drawn last by mode order, with the levels up.
            mainPanel.imagingMode = 5;
            editor->renderOpenGL();
            EXPECT_GT (brightestIn (mainPanel), 0.3f);
            EXPECT_GT (brightestIn (*editor->widthPanel), 0.5f);
        });
}

TEST_F (EditorDisplays, ClosingTheContextDeletesEveryGLObjectOfThePanels)
{
    onRenderThread (
        [this]
        {
            ObjectNames names;
            collect (editor->mainPanel->gl, names);
            collect (editor->equaliserPanel->gl, names);
            collect (editor->widthPanel->gl, names);
            editor->renderOpenGL(); // uploads the spectrum texture
            names.texture = editor->equaliserPanel->texture.getTextureID();

            ASSERT_EQ (names.programs.size(), 8u);
            ASSERT_EQ (names.buffers.size(), 6u);
            ASSERT_NE (names.texture, 0u);
            for (auto program : names.programs)
                EXPECT_EQ (glIsProgram (program), GL_TRUE);

            editor->openGLContextClosing();
            glUseProgram (0); // GL keeps a deleted program alive while it is the current one

            for (auto program : names.programs)
                EXPECT_EQ (glIsProgram (program), GL_FALSE) << program;
            for (auto buffer : names.buffers)
                EXPECT_EQ (glIsBuffer (buffer), GL_FALSE) << buffer;
            EXPECT_EQ (glIsTexture (names.texture), GL_FALSE);
            EXPECT_TRUE (editor->mainPanel->gl.programs.isEmpty());
            EXPECT_EQ (editor->mainPanel->gl.shape, nullptr);
            EXPECT_TRUE (editor->equaliserPanel->gl.programs.isEmpty());
            EXPECT_EQ (editor->widthPanel->gl.shape, nullptr);

            // Nothing is drawn, and nothing fails, until the next context builds them again.
            editor->renderOpenGL();
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
            editor->newOpenGLContextCreated();
            EXPECT_EQ (editor->mainPanel->gl.programs.size(), 6);
            EXPECT_EQ (editor->equaliserPanel->colours.size(), 6);
        });
}

// Run by its own ctest entry with Mesa limited to OpenGL 2.1, where no 3.2 core context exists:
// the imaging programs do not build, the displays stay black and the editor keeps working.
TEST_F (EditorDisplays, WithoutACoreProfileTheDisplaysStayBlackAndTheEditorWorks)
{
    if (juce::SystemStats::getEnvironmentVariable ("MESA_GL_VERSION_OVERRIDE", {}) != "2.1")
        GTEST_SKIP() << "needs MESA_GL_VERSION_OVERRIDE=2.1 (its own ctest entry sets it)";

    onRenderThread (
        [this]
        {
            for (int mode = 0; mode < 6; ++mode)
                EXPECT_EQ (editor->mainPanel->gl.programAt (mode), nullptr) << mode;
            EXPECT_EQ (editor->equaliserPanel->gl.programAt (0), nullptr);
            EXPECT_EQ (editor->widthPanel->gl.programAt (0), nullptr);

            editor->processor.peakLeft = 0.8f;
            editor->processor.peakRight = 0.8f;
            editor->processor.widthDisplay = 1.0f;
            editor->glClearFrames = 1;
            for (int frame = 0; frame < 12; ++frame)
            {
                editor->mainPanel->imagingMode = frame % 6;
                editor->renderOpenGL();
            }
            EXPECT_LT (brightestIn (*editor->mainPanel), 0.02f);
            EXPECT_LT (brightestIn (*editor->widthPanel), 0.02f);
            EXPECT_LT (brightestIn (*editor->equaliserPanel), 0.02f);
        });

    editor->setSize (656, 800);
    editortest::pumpMessages (200);
    EXPECT_EQ (editor->mainPanel->getWidth(), juce::roundToInt (640.0f * 656.0f / 1024.0f));
    EXPECT_GT (editor->mainPanel->frameCount.load(), 12u);
}
