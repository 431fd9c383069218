// Writes the editor's pictures as PNG files into the folder given on the command line.
#include "ArtworkLayout.h"
#include "ControlArtwork.h"
#include "FaceArtwork.h"

#include <iostream>

namespace
{
// One output picture: its file name in the output folder, the drawn image, and the width and
// height it must have.
struct Picture
{
    const char* fileName;
    juce::Image image;
    juce::Point<int> expectedSize;
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Deleted first because a FileOutputStream on an existing file writes after its old contents.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

juce::Typeface::Ptr loadTypeface (const juce::File& fontFile)
{
    juce::MemoryBlock data;
    // Empty or unreadable font files give nullptr, which main turns into exit code 1.
    if (! fontFile.loadFileAsData (data) || data.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

int main (int argc, char* argv[])
{
    // Usage errors exit with 2; every other failure below exits with 1.
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: ampliora-artwork <output folder> [font.ttf]\n";
        return 2;
    }

    // Needed before any typeface is created or image drawn.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Relative arguments resolve against the working directory; absolute ones are kept as given.
    const auto outputFolder = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto fontFile = cwd.getChildFile (argc > 2 ? juce::String::fromUTF8 (argv[2]) : juce::String (AMPLIORA_ARTWORK_FONT));

    const auto typeface = loadTypeface (fontFile);
    if (typeface == nullptr)
    {
        std::cerr << "cannot load the font " << fontFile.getFullPathName() << "\n";
        return 1;
    }

    if (! outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    namespace layout = artwork::layout;
    const artwork::Lettering lettering (typeface);
    const Picture pictures[] = {
        { "AmplioraPro.png", artwork::drawFace (lettering), { layout::designWidth, layout::designHeight } },
        { "Button_off.png", artwork::drawToggleButton (false), { layout::buttonSize, layout::buttonSize } },
        { "Button_on.png", artwork::drawToggleButton (true), { layout::buttonSize, layout::buttonSize } },
        { "Puck_hori.png", artwork::drawPuck (layout::puckHoriSize, true), layout::puckHoriSize },
        { "Puck_vert.png", artwork::drawPuck (layout::puckVertSize, false), layout::puckVertSize },
        { "Puck_EQ.png", artwork::drawPuck (layout::puckEQSize, false), layout::puckEQSize },
        { "MenuOff.png", artwork::drawMenuPlate (layout::menuOffSize, false, lettering), layout::menuOffSize },
        { "MenuOn.png", artwork::drawMenuPlate (layout::menuOnSize, true, lettering), layout::menuOnSize },
    };

    for (const auto& picture : pictures)
    {
        const auto file = outputFolder.getChildFile (picture.fileName);

        // The image bounds start at the origin, so their bottom-right corner is (width, height); a
        // mismatch stops the run, leaving pictures written before it in place.
        if (picture.image.getBounds().getBottomRight() != picture.expectedSize)
        {
            std::cerr << picture.fileName << " has the wrong size\n";
            return 1;
        }

        if (! writePng (picture.image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        // Each written path goes to stdout, one per line, in table order.
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
