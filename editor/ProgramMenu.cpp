// The menu button's pop-up menu and the program files it loads and saves.
#include "editor/AmplioraProAudioProcessorEditor.h"

#include "editor/ProgramFiles.h"
#include "engine/ParameterTable.h"

#include <iterator>
#include <utility>

namespace
{
// Item ids; the imaging items run from 10 upwards, so an id is 10 plus the mode. For example,
// "Green Rings" is item 12 and mode 2. A dismissed menu reports 0, which matches no item.
enum MenuItem
{
    loadProgramItem = 1,
    saveProgramItem = 2,
    firstImagingItem = 10
};

// Listed in the order of the imaging modes, so a style's index here is its mode number.
const char* const imagingStyles[]{"Fractal Orange", "Fractal Blue",  "Green Rings",
                                  "Ghost Shell",    "Rainbow Spike", "1980s"};

const juce::String programPattern{"*.pgm"};

juce::File programFolder() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
} // namespace

void AmplioraProAudioProcessorEditor::showMenu()
{
    // Both menus are rebuilt on each showing, so the ticked style always follows the current
    // parameter value.
    imagingMenu.clear();
    mainMenu.clear();

    // The float parameter is truncated to an int, and this mode gets the tick.
    const int currentMode = (int) processor.getParameterValue (ParameterIds::imaging);
    for (int mode = 0; mode < (int) std::size (imagingStyles); ++mode)
        imagingMenu.addItem (firstImagingItem + mode, imagingStyles[mode], true, mode == currentMode);

    mainMenu.addItem (loadProgramItem, "Load Program", true, false);
    mainMenu.addItem (saveProgramItem, "Save Program", true, false);
    mainMenu.addSubMenu ("Imaging:", imagingMenu, true);

    // forComponent hands the callback the editor through a component pointer, which is null by the
    // time the callback runs if the editor has been deleted.
    mainMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton),
                            juce::ModalCallbackFunction::forComponent (menuItemChosen, this));
    // Showing it made the menu's window the front modal component.
    shownMenu = juce::Component::getCurrentlyModalComponent();
}

void AmplioraProAudioProcessorEditor::menuItemChosen (int result, AmplioraProAudioProcessorEditor* editor)
{
    // Null when the editor closed while its menu was open.
    if (editor == nullptr)
        return;

    if (result >= firstImagingItem)
    {
        // The mode is applied to the display and the curve editor is repainted before the
        // parameter is stored.
        const int mode = result - firstImagingItem;
        editor->applyImagingMode (mode);
        editor->equaliserPanel->curveEditor->repaint();
        editor->processor.setParameterValue (ParameterIds::imaging, (float) mode);
    }
    else if (result == loadProgramItem)
    {
        editor->loadProgram();
    }
    else if (result == saveProgramItem)
    {
        editor->saveProgram();
    }
}

void AmplioraProAudioProcessorEditor::loadProgram()
{
    // The previous chooser goes only after the new one is in place.
    auto previous = std::exchange (fileChooser, std::make_unique<juce::FileChooser> (
                                                    "Please select the file you want to LOAD...",
                                                    programFolder(), programPattern, true, false, nullptr));
    // Whatever chooser was open before is destroyed here, after fileChooser already holds the new
    // one.
    previous.reset();

    // The lambda captures this. The chooser is owned by the editor, so it cannot outlive it.
    fileChooser->launchAsync (
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [this] (const juce::FileChooser& chooser) { loadProgramFile (chooser.getResult()); });
}

void AmplioraProAudioProcessorEditor::saveProgram()
{
    auto previous = std::exchange (fileChooser, std::make_unique<juce::FileChooser> (
                                                    "Please choose the file to SAVE...", programFolder(),
                                                    programPattern, true, false, nullptr));
    previous.reset();

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode, [this] (const juce::FileChooser& chooser)
                              { saveProgramFile (chooser.getResult()); });
}

void AmplioraProAudioProcessorEditor::loadProgramFile (const juce::File& file)
{
    // A cancelled chooser returns a File with an empty path; it loads or saves nothing.
    if (file.getFullPathName().isEmpty())
        return;

    // Anything that is not a program restores nothing.
    const auto xml = ProgramFiles::read (file);
    processor.readStateXml (xml.get());
}

void AmplioraProAudioProcessorEditor::saveProgramFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return;

    // Program files have the root tag "save", and the processor fills it with its state.
    juce::XmlElement xml ("save");
    processor.writeStateXml (xml);

    // A failed save must not pass for success: the user would lose the program unnoticed.
    if (ProgramFiles::write (xml, file))
        return;

    // The box is owned by saveFailureBox, so a second failure replaces, and thereby destroys, the
    // first box.
    saveFailureBox = std::make_unique<juce::AlertWindow> (
        "Save Program", "The program could not be saved to\n" + file.getFullPathName(),
        juce::MessageBoxIconType::WarningIcon, this);
    saveFailureBox->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey),
                               juce::KeyPress (juce::KeyPress::escapeKey));

    // Taken as a SafePointer so that the dismiss callback does nothing if the box has already been
    // destroyed.
    const juce::Component::SafePointer<juce::AlertWindow> box (saveFailureBox.get());
    // The final false leaves deletion to saveFailureBox, which owns the box; dismissing only hides
    // it.
    saveFailureBox->enterModalState (true,
                                     juce::ModalCallbackFunction::create (
                                         [box] (int)
                                         {
                                             if (box != nullptr)
                                                 box->setVisible (false);
                                         }),
                                     false);
}
