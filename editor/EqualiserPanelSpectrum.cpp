/*
 * Draws the live spectrum behind the equaliser curve on the render thread. createSpectrumShader
 * builds the per-mode colour table and one program, renderSpectrum uploads the newest spectrum
 * into the texture and draws it into the panel's published bounds, and releaseGLResources frees
 * the programs and the texture. The tint follows the panel's imagingMode.
 */
#include "editor/AmplioraProAudioProcessorEditor.h"
#include "editor/EqualiserPanel.h"
#include "editor/ShaderTexts.h"

using namespace juce::gl;

void EqualiserPanel::createSpectrumShader()
{
    // Cleared first so that a second call does not append another set after the first.
    colours.clear();
    for (const auto colour : spectrumColours())
        colours.add (new juce::Colour (colour));

    vertexShaderText = ShaderTexts::displayVertex().text();
    fragmentShaderText = ShaderTexts::spectrumFragment().text();
    // This is program 0, the one renderSpectrum draws.
    gl.add (editor->openGLContext, vertexShaderText, fragmentShaderText);
}

void EqualiserPanel::releaseGLResources()
{
    gl.release();
    // Only a texture that has been loaded has a nonzero ID, so one that was never loaded is left
    // alone.
    if (texture.getTextureID() != 0)
        texture.release();
}

void EqualiserPanel::renderSpectrum()
{
    // The spectrum completed most recently; the engine fills another one meanwhile. When
    // nothing can be uploaded the texture keeps the previous frame's spectrum.
    const auto* engine = processor.engine.get();
    dynamicTexture.loadSpectrum (texture, engine != nullptr ? &engine->latestDisplaySpectrum() : nullptr);

    // Drawn over whatever lies below, alpha and all.
    glDisable (GL_BLEND);
    glActiveTexture (GL_TEXTURE0);
    texture.bind();
    // Both axes repeat for the bound spectrum texture; this is set again on every frame.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The viewport is the panel's bounds times the rendering scale, so at scale 2 each dimension
    // doubles.
    boundsForRender.applyViewport ((float) editor->openGLContext.getRenderingScale());

    // Without a program the frame draws nothing, although the texture was already refreshed above.
    const auto* program = gl.programAt (0);
    if (program == nullptr)
        return;

    program->use();

    const auto& uniforms = program->uniforms;
    // OwnedArray's operator[] gives nullptr for an index out of range, so a mode beyond the colour
    // table leaves the colour uniform unchanged.
    if (const auto* colour = colours[imagingMode]; colour != nullptr && uniforms.colour != nullptr)
        uniforms.colour->set (colour->getFloatRed(), colour->getFloatGreen(), colour->getFloatBlue());
    // The sampler reads unit 0, the unit made active above.
    if (uniforms.texture0 != nullptr)
        uniforms.texture0->set ((GLint) 0);

    gl.draw (*program);
    // The buffers are unbound after drawing so that later GL calls do not pick them up.
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}
