/*
 * Holds the GLSL texts that are compiled into the plug-in as binary resources, each wrapped with
 * its resource name, data pointer and byte size. Each accessor builds its entries once, in a
 * function-local static on first call, and later calls return the same object.
 */
#include "editor/ShaderTexts.h"

#include <BinaryData.h>

// Stringises the resource name and pastes it together with "Size" to get the matching length
// symbol. For example, display_vert becomes the name "display_vert", BinaryData::display_vert and
// BinaryData::display_vertSize.
#define AMPLIORA_SHADER_TEXT(resource)                                                                       \
    ShaderTexts::Text { #resource, BinaryData::resource, BinaryData::resource##Size }

namespace ShaderTexts
{
const Text& displayVertex()
{
    static const Text text = AMPLIORA_SHADER_TEXT (display_vert);
    return text;
}

const std::array<Text, numImagingModes>& imagingFragments()
{
    // The order is the imaging mode order, so entry 2 is the green rings shader and matches "Green
    // Rings" in the menu.
    static const std::array<Text, numImagingModes> texts{AMPLIORA_SHADER_TEXT (display_frag),
                                                         AMPLIORA_SHADER_TEXT (displayBlue_frag),
                                                         AMPLIORA_SHADER_TEXT (dispGreenRings_frag),
                                                         AMPLIORA_SHADER_TEXT (displayGhost_frag),
                                                         AMPLIORA_SHADER_TEXT (displayRainbowRings_frag),
                                                         AMPLIORA_SHADER_TEXT (display80sArcade_frag)};
    return texts;
}

const Text& spectrumFragment()
{
    static const Text text = AMPLIORA_SHADER_TEXT (fft_back_frag);
    return text;
}

const Text& widthFragment()
{
    static const Text text = AMPLIORA_SHADER_TEXT (WidthDisplay_frag);
    return text;
}
} // namespace ShaderTexts
