// The display programs in a real OpenGL 3.2 core context: every text compiles and links after
// JUCE's translation without a word in the info logs, the holders find every name the renders
// set, each program draws with its own locations, and the program set-up copes with a program
// that does not build.

#include "GLTestSupport.h"

#include "editor/ShaderTexts.h"

#include <array>
#include <vector>

using namespace juce::gl;

namespace
{
// Pairs a fragment text with the uniform names its linked program must expose; every case is built
// with the same display vertex text.
struct ProgramCase
{
    const ShaderTexts::Text* fragment;
    std::vector<const char*> uniforms;
};

// Lists every display program: each imaging fragment with the five imaging names, then the
// spectrum and width fragments with their own names.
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
    // GL's reported length counts the terminator, or is 0 when there is no log. The extra zero
    // byte keeps the buffer terminated in both cases, so an empty log yields "".
    GLint length = 0;
    getLength (object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text ((size_t) length + 1, 0);
    getLog (object, (GLsizei) text.size(), nullptr, text.data());
    // Trimmed, so a log holding only whitespace or a newline still compares equal to "".
    return juce::String (text.data()).trim();
}

// One reader serves both shaders and programs; only the GL query functions passed in differ.
juce::String shaderLog (GLuint shader) { return infoLog (shader, glGetShaderiv, glGetShaderInfoLog); }
juce::String programLog (GLuint program) { return infoLog (program, glGetProgramiv, glGetProgramInfoLog); }

// Returns the shader even when compilation fails, so the caller can read its log; the caller must
// delete it either way.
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

// Read-back is quantised to steps of 1/255, so an expected value can be off by up to half a step.
// A tolerance of 1.5 steps covers that rounding with room to spare.
constexpr float byteTolerance = 1.5f / 255.0f;

// Two imaging programs whose texts declare the same names in different orders, beside others, so
// that the driver numbers them differently: the second has its attributes the other way round and
// an extra uniform whose name sorts first.
const char* const reorderedVertex = R"(
attribute vec2 textureCoordIn;
attribute vec4 position;
varying vec2 texST;
void main()
{
    texST = textureCoordIn;
    gl_Position = position;
}
)";

// Declares the same five uniforms as the imaging programs. Alpha comes from texST.x times the
// resolution ratio.
const char* const firstFragment = R"(
varying vec2 texST;
uniform vec4 stereo;
uniform float clipped;
uniform float ticker;
uniform float monoExpand;
uniform vec2 resolution;
void main()
{
    gl_FragColor = vec4 (clipped + stereo.x, ticker + stereo.y, monoExpand + stereo.z * stereo.w,
                         texST.x * resolution.x / resolution.y);
}
)";

// aPadding sorts before the other names and takes part in every component. Alpha here comes from
// texST.y rather than texST.x.
const char* const reorderedFragment = R"(
varying vec2 texST;
uniform vec3 aPadding;
uniform vec2 resolution;
uniform float monoExpand;
uniform float ticker;
uniform float clipped;
uniform vec4 stereo;
void main()
{
    gl_FragColor = vec4 (clipped * stereo.x + aPadding.x, ticker * stereo.y + aPadding.y,
                         monoExpand * stereo.z + aPadding.z, texST.y * resolution.x / resolution.y);
}
)";
} // namespace

// Translates and builds the texts by hand rather than through the program holder, so the raw
// compiler and linker logs can be checked.
TEST_F (DisplayPrograms, CompileAndLinkWithEmptyLogsAfterTranslation)
{
    gl().run (
        [] (juce::OpenGLContext&)
        {
            const auto vertexText =
                juce::OpenGLHelpers::translateVertexShaderToV3 (ShaderTexts::displayVertex().text());
            // Stops here if the translated vertex text does not declare GLSL 150; otherwise every
            // program below would be compiled against untranslated vertex code.
            ASSERT_TRUE (vertexText.startsWith ("#version 150"));

            for (const auto& programCase : allPrograms())
            {
                // Tags each failure below with the fragment that caused it.
                SCOPED_TRACE (programCase.fragment->name);
                const auto fragmentText =
                    juce::OpenGLHelpers::translateFragmentShaderToV3 (programCase.fragment->text());

                GLint vertexOk = 0, fragmentOk = 0, linked = 0;
                const auto vertex = compile (GL_VERTEX_SHADER, vertexText, vertexOk);
                const auto fragment = compile (GL_FRAGMENT_SHADER, fragmentText, fragmentOk);
                EXPECT_EQ (vertexOk, GL_TRUE);
                EXPECT_EQ (fragmentOk, GL_TRUE);
                // Only an empty log passes, so a warning fails the test just as an error does.
                EXPECT_EQ (shaderLog (vertex), "");
                EXPECT_EQ (shaderLog (fragment), "");

                const auto program = glCreateProgram();
                glAttachShader (program, vertex);
                glAttachShader (program, fragment);
                glLinkProgram (program);
                glGetProgramiv (program, GL_LINK_STATUS, &linked);
                EXPECT_EQ (linked, GL_TRUE);
                EXPECT_EQ (programLog (program), "");

                // Deletes each program and its shaders within the loop. The single glGetError
                // after the loop then reports an error raised by any earlier GL call.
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
                // Goes through the same build path the renders use; a failed build comes back as
                // nullptr, as the last test shows.
                const auto program = buildShaderProgram (context, vertexText, programCase.fragment->text());
                ASSERT_NE (program, nullptr) << program->getLastError();

                // The attribute holder must find both vertex inputs in every program.
                const ShaderAttributes attributes (*program);
                EXPECT_NE (attributes.position, nullptr);
                EXPECT_NE (attributes.textureCoordIn, nullptr);

                for (const auto* name : programCase.uniforms)
                    EXPECT_NE (findUniform (*program, name), nullptr) << name;
                // A name that no text declares must come back null, so the non-null results above
                // show real lookups and not a lookup that always succeeds.
                EXPECT_EQ (findUniform (*program, "noSuchUniform"), nullptr);
            }

            // Besides the bare lookups, each holder type the renders use must fill every member it
            // declares.
            const auto imaging =
                buildShaderProgram (context, vertexText, ShaderTexts::imagingFragments()[0].text());
            const ImagingUniforms uniforms (*imaging);
            for (const auto* uniform : {&uniforms.clipped, &uniforms.ticker, &uniforms.stereo,
                                        &uniforms.monoExpand, &uniforms.resolution})
                EXPECT_NE (uniform->get(), nullptr);

            // The spectrum holder is checked only through texture0, and the width holder only
            // through width.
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

TEST_F (DisplayPrograms, EachProgramDrawsWithItsOwnLocations)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            // Both programs share one holder set. The second is built from texts that declare the
            // names in a different order, so the driver can assign them different locations.
            PanelPrograms<ImagingUniforms> programs;
            ASSERT_TRUE (programs.add (context, ShaderTexts::displayVertex().text(), firstFragment));
            ASSERT_TRUE (programs.add (context, reorderedVertex, reorderedFragment));

            // Where the driver numbered the names alike, shared locations would pass unnoticed.
            const auto first = programs.programAt (0)->program->getProgramID();
            const auto second = programs.programAt (1)->program->getProgramID();
            // Asserted so the test stops if any location coincides. Draws that read a single
            // program's locations would otherwise look correct for both.
            for (const auto* name : {"stereo", "clipped", "ticker", "monoExpand", "resolution"})
                ASSERT_NE (glGetUniformLocation (first, name), glGetUniformLocation (second, name)) << name;
            for (const auto* name : {"position", "textureCoordIn"})
                ASSERT_NE (glGetAttribLocation (first, name), glGetAttribLocation (second, name)) << name;

            // All results stay within 0..1, so nothing is clamped. The first program gives 0.75,
            // 0.75 and 0.125 + 0.75 * 0.5 = 0.5. The second gives 0.125, 0.125 and 0.09375.
            // aPadding is never set and keeps the zero every uniform holds after linking.
            const float clipped = 0.25f, ticker = 0.5f, monoExpand = 0.125f;
            const std::array<float, 4> stereo{0.5f, 0.25f, 0.75f, 0.5f};
            constexpr int size = 16;

            // Each draw gets a fresh target cleared to zero and reads it before the target is
            // destroyed, which restores the previous framebuffer.
            const auto draw = [&] (int index)
            {
                gltest::OffscreenTarget target (size, size);
                const auto& program = *programs.programAt (index);
                program.use();
                program.uniforms.clipped->set (clipped);
                program.uniforms.ticker->set (ticker);
                program.uniforms.monoExpand->set (monoExpand);
                program.uniforms.stereo->set (stereo[0], stereo[1], stereo[2], stereo[3]);
                // Passing (16, 32) makes resolution.x / resolution.y equal 0.5, which is where the
                // 0.5 factor in the expected alpha comes from.
                program.uniforms.resolution->set ((GLfloat) size, (GLfloat) (2 * size));
                // Blending is turned off, so the alpha written by the shader reaches the target
                // unchanged.
                gltest::drawOpaque (programs, index);
                return target.read();
            };
            const auto fromFirst = draw (0);
            const auto fromSecond = draw (1);

            // The corners show that the quad covers the target; alpha follows texST, half of s for
            // the first program and half of t for the second.
            for (const auto& [x, y] :
                 {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}, {5, 9}})
            {
                // Texture coordinate of the pixel's centre, with y counted from the top row. For
                // (5, 9): s = 5.5 / 16 = 0.34375, so the first alpha is 0.171875; t = 9.5 / 16 =
                // 0.59375, so the second alpha is 0.296875.
                const float s = ((float) x + 0.5f) / size, t = ((float) y + 0.5f) / size;
                EXPECT_TRUE (gltest::near (
                    fromFirst.at (x, y),
                    {clipped + stereo[0], ticker + stereo[1], monoExpand + stereo[2] * stereo[3], 0.5f * s},
                    byteTolerance))
                    << x << ", " << y;
                EXPECT_TRUE (
                    gltest::near (fromSecond.at (x, y),
                                  {clipped * stereo[0], ticker * stereo[1], monoExpand * stereo[2], 0.5f * t},
                                  byteTolerance))
                    << x << ", " << y;
            }

            // Releases while the context is still current; the glGetError check then covers the
            // deletions as well.
            programs.release();
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
        });
}

TEST_F (DisplayPrograms, ASetUpThatFailsLeavesTheOthersInPlace)
{
    gl().run (
        [] (juce::OpenGLContext& context)
        {
            const auto vertex = ShaderTexts::displayVertex().text();
            const auto& fragments = ShaderTexts::imagingFragments();
            // Uses an undeclared name so that compilation fails.
            const juce::String broken = "void main() { gl_FragColor = undeclared; }";

            // A build fails when either shader fails, whether fragment or vertex.
            EXPECT_EQ (buildShaderProgram (context, vertex, broken), nullptr);
            EXPECT_EQ (buildShaderProgram (context, "void main() { nonsense }", fragments[0].text()),
                       nullptr);

            // Nothing linked yet: nothing can be drawn.
            PanelPrograms<ImagingUniforms> programs;
            // The final true keeps positions: the failed add returns false but still takes slot 0.
            EXPECT_FALSE (programs.add (context, vertex, broken, true));
            EXPECT_EQ (programs.programAt (0), nullptr);
            // The quad is not built until some program links.
            EXPECT_EQ (programs.shape, nullptr);

            // Later programs keep their positions; the quad is built once, with the first that
            // links, and a failed program changes nothing.
            EXPECT_TRUE (programs.add (context, vertex, fragments[1].text(), true));
            // Keeps the raw pointer so identity can be compared after the later adds.
            const auto* quad = programs.shape.get();
            ASSERT_NE (quad, nullptr);
            EXPECT_TRUE (programs.add (context, vertex, fragments[2].text(), true));
            EXPECT_FALSE (programs.add (context, vertex, broken, true));
            EXPECT_EQ (programs.shape.get(), quad);

            // Four adds give four slots, and both failures count.
            ASSERT_EQ (programs.programs.size(), 4);
            EXPECT_EQ (programs.programAt (0), nullptr);
            EXPECT_NE (programs.programAt (1), nullptr);
            EXPECT_NE (programs.programAt (2), nullptr);
            EXPECT_EQ (programs.programAt (3), nullptr);
            // Indices past either end return null instead of reaching into the vector.
            EXPECT_EQ (programs.programAt (4), nullptr);
            EXPECT_EQ (programs.programAt (-1), nullptr);

            // Without keeping positions a failed program is simply left out.
            PanelPrograms<WidthUniforms> width;
            // Without the flag the failure takes no slot, so the width program that follows lands
            // at index 0.
            EXPECT_FALSE (width.add (context, vertex, broken));
            EXPECT_TRUE (width.add (context, vertex, ShaderTexts::widthFragment().text()));
            EXPECT_EQ (width.programs.size(), 1);

            programs.release();
            width.release();
            // After release, a slot that held a program also reads as null.
            EXPECT_EQ (programs.programAt (1), nullptr);
            EXPECT_EQ (glGetError(), (GLenum) GL_NO_ERROR);
        });
}
