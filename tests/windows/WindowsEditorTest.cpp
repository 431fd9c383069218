// The Windows modules' editors under wine on an X display of their own: each opens, draws its
// face and closes without a crash.

#include "WineHost.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace ampliora::wintest
{
namespace
{
// Number of distinct colours among a grid of samples: a blank window shows one or two.
int distinctColours (const juce::Image& image)
{
    juce::SortedSet<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            colours.add (image.getPixelAt (x, y).getARGB());
    return colours.size();
}

class WindowsEditorTest : public testing::TestWithParam<int>
{
};

TEST_P (WindowsEditorTest, OpensDrawsItsFaceAndCloses)
{
    const auto& module = windowsModules()[(size_t) GetParam()];
    const auto folder = testOutputFolder().getChildFile ("editor-" + module.label);

    juce::StringArray command{"env"};
    command.addArray (wineEnvironment());
    command.addArray ({AMPLIORA_WINDOWS_EDITOR_SCRIPT, windowsTesthost().getFullPathName(),
                       windowsPath (module.file), folder.getFullPathName()});
    const auto run = runProgram (command);
    const auto log = folder.getChildFile ("editor.log").loadFileAsString();

    EXPECT_EQ (run.exitCode, 0) << log << run.output << run.errors;
    EXPECT_TRUE (log.contains ("Editor open: ")) << log;
    EXPECT_TRUE (log.contains ("Editor closed")) << log;

    // The window wine draws the editor's OpenGL frames into; the best-drawn capture counts.
    int bestColours = 0;
    for (const auto& capture : folder.findChildFiles (juce::File::findFiles, false, "window-*.png"))
    {
        const auto image = juce::ImageFileFormat::loadFrom (capture);
        EXPECT_TRUE (image.isValid()) << capture.getFullPathName();
        if (image.isValid())
            bestColours = std::max (bestColours, distinctColours (image));
    }
    EXPECT_GT (bestColours, 50) << "no capture of the editor's size shows a drawn face; see "
                                << folder.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (WindowsModules, WindowsEditorTest, testing::Values (0, 1),
                          [] (const auto& info)
                          { return windowsModules()[(size_t) info.param].label.toStdString(); });

} // namespace
} // namespace ampliora::wintest
