// The display programs in a real OpenGL 3.2 core context: every text compiles and links after
// JUCE's translation without a word in the info logs, the holders find every name the renders
// set, and the program set-up copes with a program that does not build.

#include "GLTestSupport.h"

#include "editor/ShaderTexts.h"

#include <vector>

using namespace juce::gl;

namespace
{
struct ProgramCase
{
    const ShaderTexts::Text* fragment;
    std::vector<const char*> uniforms;
};

std::vector<ProgramCase> allPrograms()
{
    const std::vector<const char*> imaging{"stereo", "clipped", "ticker", "monoExpand", "resolution"};
    std::vector<ProgramCase> cases;
    for (const auto& fragment : ShaderTexts::imagingFragments())
        cases.push_back ({&fragment, imaging});
    cases.push_back ({&ShaderTexts::spectrumFragment(), {"texture0", "colour"}});
    cases.push_back ({&ShaderTexts::widthFragment(), {"width"}});
    return cases;
}

// The info log of a shader or a program, as the compiler or linker left it.
template <typename GetLength, typename GetLog>
juce::String infoLog (GLuint object, GetLength getLength, GetLog getLog)
{
    GLint length = 0;
    getLength (object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text ((size_t) length + 1, 0);
    getLog (object, (GLsizei) text.size(), nullptr, text.data());
    return juce::String (text.data()).trim();
}

juce::String shaderLog (GLuint shader) { return infoLog (shader, glGetShaderiv, glGetShaderInfoLog); }
juce::String programLog (GLuint program) { return infoLog (program, glGetProgramiv, glGetProgramInfoLog); }

GLuint compile (GLenum type, const juce::String& text, GLint& status)
{
    const auto shader = glCreateShader (type);
    const auto* source = text.toRawUTF8();
    glShaderSource (shader, 1, &source, nullptr);
    glCompileShader (shader);
    glGetShaderiv (shader, GL_COMPILE_STATUS, &status);
    return shader;
}

using DisplayPrograms = GLFixture;
} // namespace

TEST_F (DisplayPrograms, CompileAndLinkWithEmptyLogsAfterTranslation)
{
    gl().run (
        [] (juce::OpenGLContext&)
        {
            const auto vertexText =
                juce::OpenGLHelpers::translateVertexShaderToV3 (ShaderTexts::displayVertex().text());
            ASSERT_TRUE (vertexText.startsWith ("#version 150"));

            for (const auto& programCase : allPrograms())
            {
                SCOPED_TRACE (programCase.fragment->name);
                const auto fragmentText =
                    juce::OpenGLHelpers::translateFragmentShaderToV3 (programCase.fragment->text());

                GLint vertexOk = 0, fragmentOk = 0, linked = 0;
                const auto vertex = compile (GL_VERTEX_SHADER, vertexText, vertexOk);
                const auto fragment = compile (GL_FRAGMENT_SHADER, fragmentText, fragmentOk);
                EXPECT_EQ (vertexOk, GL_TRUE);
                EXPECT_EQ (fragmentOk, GL_TRUE);
                EXPECT_EQ (shaderLog (vertex), "");
                EXPECT_EQ (shaderLog (fragment), "");

                const auto program = glCreateProgram();
                glAttachShader (program, vertex);
                glAttachShader (program, fragment);
                glLinkProgram (program);
                glGetProgramiv (program, GL_LINK_STATUS, &linked);
                EXPECT_EQ (linked, GL_TRUE);
                EXPECT_EQ (programLog (program), "");

                glDeleteProgram (program);
                glDeleteShader (vertex);
                glDeleteShader (fragment);
            }
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
        });
}

TEST_F (DisplayPrograms, HoldersFindEveryNameTheRendersSet)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            const auto vertexText = ShaderTexts::displayVertex().text();

            for (const auto& programCase : allPrograms())
            {
                SCOPED_TRACE (programCase.fragment->name);
                const auto program = buildShaderProgram (context, vertexText, programCase.fragment->text());
                ASSERT_NE (program, nullptr) << program->getLastError();

                const ShaderAttributes attributes (*program);
                EXPECT_NE (attributes.position, nullptr);
                EXPECT_NE (attributes.textureCoordIn, nullptr);

                for (const auto* name : programCase.uniforms)
                    EXPECT_NE (findUniform (*program, name), nullptr) << name;
                EXPECT_EQ (findUniform (*program, "noSuchUniform"), nullptr);
            }

            const auto imaging =
                buildShaderProgram (context, vertexText, ShaderTexts::imagingFragments()[0].text());
            const ImagingUniforms uniforms (*imaging);
            for (const auto* uniform : {&uniforms.clipped, &uniforms.ticker, &uniforms.stereo,
                                        &uniforms.monoExpand, &uniforms.resolution})
                EXPECT_NE (uniform->get(), nullptr);

            EXPECT_NE (SpectrumUniforms (
                           *buildShaderProgram (context, vertexText, ShaderTexts::spectrumFragment().text()))
                           .texture0,
                       nullptr);
            EXPECT_NE (
                WidthUniforms (*buildShaderProgram (context, vertexText, ShaderTexts::widthFragment().text()))
                    .width,
                nullptr);
        });
}

TEST_F (DisplayPrograms, ASetUpThatFailsLeavesTheOthersInPlace)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            const auto vertex = ShaderTexts::displayVertex().text();
            const auto& fragments = ShaderTexts::imagingFragments();
            const juce::String broken = "void main() { gl_FragColor = undeclared; }";

            EXPECT_EQ (buildShaderProgram (context, vertex, broken), nullptr);
            EXPECT_EQ (buildShaderProgram (context, "void main() { nonsense }", fragments[0].text()),
                       nullptr);

            // Nothing linked yet: nothing can be drawn.
            PanelPrograms<ImagingUniforms> programs;
            EXPECT_FALSE (programs.add (context, vertex, broken, true));
            EXPECT_EQ (programs.programAt (0), nullptr);
            EXPECT_EQ (programs.shape, nullptr);

            // Later programs keep their positions; the holders come from the last that linked.
            EXPECT_TRUE (programs.add (context, vertex, fragments[1].text(), true));
            const auto* holdersOfFirst = programs.uniforms.get();
            EXPECT_TRUE (programs.add (context, vertex, fragments[2].text(), true));
            EXPECT_NE (programs.uniforms.get(), holdersOfFirst);
            const auto* holdersOfLast = programs.uniforms.get();
            EXPECT_FALSE (programs.add (context, vertex, broken, true));
            EXPECT_EQ (programs.uniforms.get(), holdersOfLast);

            ASSERT_EQ (programs.programs.size(), 4);
            EXPECT_EQ (programs.programAt (0), nullptr);
            EXPECT_NE (programs.programAt (1), nullptr);
            EXPECT_NE (programs.programAt (2), nullptr);
            EXPECT_EQ (programs.programAt (3), nullptr);
            EXPECT_EQ (programs.programAt (4), nullptr);
            EXPECT_EQ (programs.programAt (-1), nullptr);

            // Without keeping positions a failed program is simply left out.
            PanelPrograms<WidthUniforms> width;
            EXPECT_FALSE (width.add (context, vertex, broken));
            EXPECT_TRUE (width.add (context, vertex, ShaderTexts::widthFragment().text()));
            EXPECT_EQ (width.programs.size(), 1);

            programs.release();
            width.release();
            EXPECT_EQ (programs.programAt (1), nullptr);
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
        });
}
