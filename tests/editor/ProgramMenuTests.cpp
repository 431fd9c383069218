// The menu button's menu, and program files saved and loaded through the file dialogs.

#include "EditorTestSupport.h"

#include "engine/ParameterTable.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
struct MenuEntry
{
    // The item's id as the menu returns it when chosen; 0 is never an item id.
    int id;
    juce::String text;
    bool enabled, ticked, hasSubMenu;
};

// Lists only the top-level items, since the iterator is built without recursion and does not
// descend into submenus.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({item.itemID, item.text, item.isEnabled, item.isTicked, item.subMenu != nullptr});
    }
    return entries;
}

// Returns the submenu of the first top-level item whose text matches exactly. It gives nullptr
// when no item matches or the item has none, and the pointer stays valid only while the menu
// lives.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return it.getItem().subMenu.get();
    return nullptr;
}

// A depth-first search that tests each child before that child's descendants and returns the first
// match, or nullptr.
template <typename ComponentType> ComponentType* findChildOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;
        if (auto* found = findChildOfType<ComponentType> (*child))
            return found;
    }
    return nullptr;
}

// The same depth-first search, for a TextButton whose text matches exactly.
juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}

// Makes file writes of this process fail beyond a few bytes, as on a full disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        // SIGXFSZ is ignored first, because by default exceeding the size limit kills the process;
        // ignored, the write just fails.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered, and the hard limit is kept, so the destructor can raise
        // it again.
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    // Restores the limit before the signal handler, so no write can exceed the limit once the
    // default handler is back.
    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

class ProgramMenuTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The base fixture may have skipped or failed the test, and in either case no editor is
        // opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        editor = openEditor();
        // A folder of this test's own: ctest runs these tests in parallel processes, which must
        // neither race to create one folder nor see each other's files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("ampliora-programs-" + juce::Uuid().toString());
        // A fresh random name must not exist yet; asserting this ensures that deleting the folder
        // in TearDown removes only this test's files.
        ASSERT_FALSE (folder.exists());
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        // Closes the editor first, then removes the folder, and only then runs the base teardown.
        editor.reset();
        folder.deleteRecursively();
        EditorFixture::TearDown();
    }

    // Parameter values that differ from the defaults and from each other's programs.
    void setDistinctState (float offset)
    {
        // An offset of 0.3 and an offset of 0.0 give two states that differ in every value set
        // here except the EQ point count.
        processor->setParameterValue (ParameterIds::stereoWidth, 0.2f + offset);
        processor->setParameterValue (ParameterIds::gain, 0.3f + offset);
        processor->setParameterValue (ParameterIds::imaging, offset > 0.1f ? 4.0f : 1.0f);
        // Point 1 gets x = 0.4 + offset, so 0.7 for the saved program, which is checked after
        // loading.
        processor->setEqPoint (1, {0.4f + offset, 0.25f});
        processor->setParameterValue (ParameterIds::numEq, 3.0f);
        // The program number and name also differ, 7 and "Wide drums" against 2 and "Narrow", so a
        // load can be told from no load.
        processor->currentProgram = offset > 0.1f ? 7 : 2;
        processor->currentName = offset > 0.1f ? "Wide drums" : "Narrow";
    }

    // The normalised value of every processor parameter in order; comparing two such vectors
    // compares all of them.
    std::vector<float> parameterValues() const
    {
        std::vector<float> values;
        for (auto* parameter : processor->getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    // The file dialog the editor launched; JUCE's own when no platform dialog is installed.
    juce::FileChooserDialogBox* waitForDialog()
    {
        juce::FileChooserDialogBox* dialog = nullptr;
        // Pumps messages until the front modal component is a file chooser box, giving up after
        // 3000, in which case it returns nullptr.
        editortest::pumpUntil (
            [&dialog]
            {
                dialog =
                    dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
                return dialog != nullptr;
            },
            3000);
        return dialog;
    }

    // Types the path into the dialog and presses its action button (or Cancel for an empty path).
    void finishDialog (juce::FileChooserDialogBox& dialog, const juce::File& file)
    {
        auto* browser = findChildOfType<juce::FileBrowserComponent> (dialog);
        ASSERT_NE (browser, nullptr);
        // "Cancel" for a default juce::File; otherwise whatever verb the browser shows on its
        // action button.
        auto* button = findButton (dialog, file == juce::File() ? "Cancel" : browser->getActionVerb());
        ASSERT_NE (button, nullptr);
        if (file != juce::File())
            browser->setFileName (file.getFullPathName());
        button->triggerClick();
        // The dialog counts as finished only once no modal component is left.
        EXPECT_TRUE (editortest::pumpUntil (
            [] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000));
    }

    EditorWindow editor;
    juce::File folder;
};

void skipWithPlatformDialog()
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP()
            << "A platform file dialog (zenity or kdialog) is installed; these tests drive JUCE's own";
}
} // namespace

TEST_F (ProgramMenuTest, MenuListsCommandsAndTicksTheCurrentImagingStyle)
{
    const char* const styles[]{"Fractal Orange", "Fractal Blue",  "Green Rings",
                               "Ghost Shell",    "Rainbow Spike", "1980s"};
    struct Case
    {
        float imaging;
        int ticked; // -1: none
    };
    // Imaging 2.7 ticks style 2, so the value is truncated, not rounded. Values of 6 and above,
    // past the six styles, tick none.
    for (const auto c : {Case{0.0f, 0}, Case{2.7f, 2}, Case{5.0f, 5}, Case{6.0f, -1}, Case{16.0f, -1}})
    {
        SCOPED_TRACE (c.imaging);
        processor->setParameterValue (ParameterIds::imaging, c.imaging);
        // Builds mainMenu and shows it, leaving it open for the checks below.
        editor->showMenu();

        const auto main = entriesOf (editor->mainMenu);
        // Exactly three top-level items: Load Program with id 1, Save Program with id 2, and the
        // styles submenu.
        ASSERT_EQ (main.size(), 3u);
        EXPECT_EQ (main[0].id, 1);
        EXPECT_EQ (main[0].text, "Load Program");
        EXPECT_EQ (main[1].id, 2);
        EXPECT_EQ (main[1].text, "Save Program");
        EXPECT_EQ (main[2].text, "Imaging:");
        EXPECT_TRUE (main[2].hasSubMenu);
        for (const auto& entry : main)
        {
            EXPECT_TRUE (entry.enabled);
            EXPECT_FALSE (entry.ticked);
        }

        const auto* imaging = subMenuOf (editor->mainMenu, "Imaging:");
        ASSERT_NE (imaging, nullptr);
        const auto styleEntries = entriesOf (*imaging);
        ASSERT_EQ (styleEntries.size(), 6u);
        for (int i = 0; i < 6; ++i)
        {
            // Style i has id 10 + i, which is how menuItemChosen below tells style choices from
            // commands.
            EXPECT_EQ (styleEntries[(size_t) i].id, 10 + i);
            EXPECT_EQ (styleEntries[(size_t) i].text, styles[i]);
            EXPECT_TRUE (styleEntries[(size_t) i].enabled);
            EXPECT_EQ (styleEntries[(size_t) i].ticked, i == c.ticked) << styles[i];
        }

        // The menu is on screen; dismissing it changes nothing.
        const auto before = parameterValues();
        const int panelMode = editor->mainPanel->imagingMode;
        // Returns true only if a menu was showing, confirming that showMenu put one on screen.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        // Lets the dismissal's result, 0, be delivered before the state is compared.
        editortest::pumpMessages (50);
        EXPECT_EQ (parameterValues(), before);
        EXPECT_EQ (editor->mainPanel->imagingMode.load(), panelMode);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "no dialog opened";
    }
}

TEST_F (ProgramMenuTest, ChoosingAnImagingStyleSetsThePanelsAndTheParameter)
{
    // Style 3 is chosen twice, so choosing the current style again is also covered.
    for (int mode : {5, 0, 3, 3})
    {
        SCOPED_TRACE (mode);
        // A static callback taking the menu result and the editor, which may be null.
        AmplioraProAudioProcessorEditor::menuItemChosen (10 + mode, editor.get());
        EXPECT_EQ (editor->mainPanel->imagingMode.load(), mode);
        EXPECT_EQ (editor->equaliserPanel->imagingMode.load(), mode);
        EXPECT_EQ (editor->equaliserPanel->curveEditor->imagingMode.load(), mode);
        EXPECT_FLOAT_EQ (processor->getParameterValue (ParameterIds::imaging), (float) mode);
        // The parameter's normalised value is mode / 16, so style 3 is stored as 0.1875.
        EXPECT_FLOAT_EQ (processor->apvts.getParameter (ParameterIds::imaging)->getValue(),
                         (float) mode / 16.0f);
    }

    // A dismissed menu (0), results the menu never gives, and an editor that is gone: nothing.
    const auto before = parameterValues();
    // Results 3 and 9 fall between the command ids and the style ids, and none of them changes
    // anything.
    for (int result : {0, 3, 9})
        AmplioraProAudioProcessorEditor::menuItemChosen (result, editor.get());
    // Style 2, chosen with no editor, is ignored rather than applied.
    AmplioraProAudioProcessorEditor::menuItemChosen (12, nullptr);
    EXPECT_EQ (parameterValues(), before);
    // Still 3, from the last choice in the loop above.
    EXPECT_EQ (editor->mainPanel->imagingMode.load(), 3);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (ProgramMenuTest, ClosingAnEditorDismissesItsOwnMenuOnly)
{
    // A second instance of the plug-in, its editor open beside the first.
    AmplioraProAudioProcessor otherProcessor;
    EditorWindow other (
        dynamic_cast<AmplioraProAudioProcessorEditor*> (otherProcessor.createEditorIfNeeded()));
    ASSERT_NE (other, nullptr);

    // Each menu's window is the front modal component once it is shown.
    other->showMenu();
    // A SafePointer turns null once the component it points to is deleted, so it can be checked
    // after the editors close.
    const juce::Component::SafePointer<juce::Component> otherMenu (
        juce::Component::getCurrentlyModalComponent());
    editor->showMenu();
    const juce::Component::SafePointer<juce::Component> ownMenu (
        juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (otherMenu, nullptr);
    ASSERT_NE (ownMenu, otherMenu);
    // Both menus are open at once, one per editor.
    ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 2);

    editor.reset();
    // Closing the first editor removes only its own menu window.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1)
        << "the closed editor's menu is still open";
    ASSERT_NE (otherMenu, nullptr);
    EXPECT_TRUE (otherMenu->isCurrentlyModal (false));
    EXPECT_TRUE (otherMenu->isVisible());

    other.reset();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    // The menu windows are deleted later through the message loop, so the test pumps until both
    // pointers have turned null.
    EXPECT_TRUE (editortest::pumpUntil ([&] { return ownMenu == nullptr && otherMenu == nullptr; }, 3000));
}

TEST_F (ProgramMenuTest, AChoiceThatArrivesAfterTheEditorClosedDoesNothing)
{
    skipWithPlatformDialog();

    // "Load Program" chosen with the keyboard; the menu hands the choice over with a later message.
    const auto chooseLoadProgram = [this]
    {
        editor->showMenu();
        const juce::Component::SafePointer<juce::Component> menu (
            juce::Component::getCurrentlyModalComponent());
        EXPECT_NE (menu, nullptr);
        if (menu != nullptr)
        {
            // Down highlights the first item and Return chooses it, but the result comes through a
            // later message.
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }
        // Returns the SafePointer so the caller can wait for the menu window to go.
        return menu;
    };

    // With the editor open the choice opens the load dialog.
    auto menu = chooseLoadProgram();
    // The menu window must be gone before the load dialog it triggers can appear.
    ASSERT_TRUE (editortest::pumpUntil ([&menu] { return menu == nullptr; }, 3000));
    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Please select the file you want to LOAD...");
    // A default file presses Cancel, closing the dialog without loading.
    finishDialog (*dialog, {});

    // The host closes the editor before the choice arrives: no dialog, no change.
    const auto before = parameterValues();
    menu = chooseLoadProgram();
    // Closed after the choice but before the message that carries it has been handled.
    editor.reset();
    ASSERT_TRUE (editortest::pumpUntil ([&menu] { return menu == nullptr; }, 3000));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "a dialog opened";
    EXPECT_EQ (parameterValues(), before);
}

TEST_F (ProgramMenuTest, SavedProgramLoadsBackThroughTheDialogs)
{
    skipWithPlatformDialog();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto program = folder.getChildFile ("wide drums"); // no extension is added

    setDistinctState (0.3f);
    // Saved in the file as the uiHeight attribute and checked below.
    processor->uiHeight = 700;
    const auto saved = parameterValues();

    editor->saveProgram();
    auto* saveDialog = waitForDialog();
    ASSERT_NE (saveDialog, nullptr);
    EXPECT_EQ (saveDialog->getName(), "Please choose the file to SAVE...");
    auto* saveBrowser = findChildOfType<juce::FileBrowserComponent> (*saveDialog);
    ASSERT_NE (saveBrowser, nullptr);
    EXPECT_TRUE (saveBrowser->isSaveMode());
    // Both dialogs open on the user's home folder.
    EXPECT_EQ (saveBrowser->getRoot(), home);
    finishDialog (*saveDialog, program);

    ASSERT_TRUE (program.existsAsFile());
    // The file is written exactly as named; no file with a .pgm extension appears.
    EXPECT_FALSE (program.withFileExtension ("pgm").exists());
    const auto text = program.loadFileAsString();
    // The file begins with an XML declaration followed by CR LF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"))
        << text.substring (0, 60);
    // Once every CR LF is removed, no bare LF is left, so every line break is CR LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends with CR LF";
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "AMPLIORA_3.0.0");
    EXPECT_EQ (xml->getIntAttribute ("uiHeight"), 700);

    // Overwrites the state with the other values, so the load has something to change.
    setDistinctState (0.0f);
    processor->stateRestored = false;
    // The file holds a uiHeight of 700, yet the window must keep this size after loading.
    const auto size = editor->getBounds();

    editor->loadProgram();
    auto* loadDialog = waitForDialog();
    ASSERT_NE (loadDialog, nullptr);
    EXPECT_EQ (loadDialog->getName(), "Please select the file you want to LOAD...");
    auto* loadBrowser = findChildOfType<juce::FileBrowserComponent> (*loadDialog);
    ASSERT_NE (loadBrowser, nullptr);
    EXPECT_FALSE (loadBrowser->isSaveMode());
    EXPECT_EQ (loadBrowser->getRoot(), home);
    // The load dialog's filter accepts .pgm files and rejects others such as .wav.
    EXPECT_TRUE (loadBrowser->isFileSuitable (home.getChildFile ("a.pgm")));
    EXPECT_FALSE (loadBrowser->isFileSuitable (home.getChildFile ("a.wav")));
    finishDialog (*loadDialog, program);

    // Every parameter comes back as saved, along with the program number and name.
    EXPECT_EQ (parameterValues(), saved);
    EXPECT_EQ (processor->currentProgram, 7);
    EXPECT_EQ (processor->currentName, "Wide drums");
    EXPECT_EQ (editor->getBounds(), size) << "loading keeps the window's size";

    // The editor's timer brings the program's imaging style to the panels and re-reads the curve.
    EXPECT_TRUE (editortest::pumpUntil ([this] { return editor->mainPanel->imagingMode == 4; }, 1000));
    EXPECT_EQ (editor->equaliserPanel->curveEditor->imagingMode.load(), 4);
    // loadProgramFile raises stateRestored, as the invalid-files test checks straight after a
    // load. So the flag being false here shows the timer has handled the load.
    EXPECT_FALSE (processor->stateRestored);
    // 0.4 + 0.3 = 0.7, the x set by setDistinctState (0.3f) before saving.
    EXPECT_NEAR (editor->equaliserPanel->curveEditor->points[1]->x, 0.7f, 1e-6f);
}

TEST_F (ProgramMenuTest, CancelledDialogsReadAndWriteNothing)
{
    skipWithPlatformDialog();
    setDistinctState (0.3f);
    const auto before = parameterValues();

    editor->saveProgram();
    auto* saveDialog = waitForDialog();
    ASSERT_NE (saveDialog, nullptr);
    // A default file presses Cancel in each dialog.
    finishDialog (*saveDialog, {});

    editor->loadProgram();
    auto* loadDialog = waitForDialog();
    ASSERT_NE (loadDialog, nullptr);
    finishDialog (*loadDialog, {});

    EXPECT_EQ (parameterValues(), before);
    EXPECT_FALSE (processor->stateRestored);
    // Nothing was written into the test folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // A cancelled save is not a failure, so no message box is shown.
    EXPECT_EQ (editor->saveFailureBox, nullptr);
}

TEST_F (ProgramMenuTest, FilesThatAreNotProgramsRestoreNothing)
{
    // A valid program, so that only what is wrong with each file below keeps it from loading.
    setDistinctState (0.3f);
    juce::XmlElement state ("save");
    // The processor's current state as XML text, at offset 0.3, so a successful load yields the
    // name "Wide drums".
    processor->writeStateXml (state);
    const auto program = state.toString();
    // 1 MiB is 1,048,576 bytes.
    constexpr int mebibyte = 1 << 20;

    const auto padded = [&program] (int totalBytes)
    { return program + juce::String::repeatedString (" ", totalBytes - (int) program.getNumBytesAsUTF8()); };

    // Each case makes its file from a path in the test folder; most write a text.
    using MakeFile = std::function<void (const juce::File&)>;
    const auto withText = [] (juce::String text) -> MakeFile
    { return [text] (const juce::File& f) { f.replaceWithText (text); }; };

    struct Case
    {
        const char* what;
        MakeFile make;
        bool restores;
    };
    // The first two cases bracket the size limit: exactly 1,048,576 bytes restores, and 1,048,577
    // does not.
    const Case cases[]{
        {"a program of exactly 1 MiB", withText (padded (mebibyte)), true},
        {"a program one byte larger than 1 MiB", withText (padded (mebibyte + 1)), false},
        {"a large recording",
         [] (const juce::File& f)
         {
             juce::FileOutputStream out (f);
             // Seeks to 256 MiB and writes one byte, making a file of 256 MiB plus one byte
             // without writing its whole length.
             out.setPosition (256 * mebibyte);
             out.writeByte (1);
         },
         false},
        {"an empty file", [] (const juce::File& f) { f.create(); }, false},
        {"a file that does not exist", [] (const juce::File&) {}, false},
        {"a folder", [] (const juce::File& f) { f.createDirectory(); }, false},
        {"binary data",
         [] (const juce::File& f)
         {
             juce::MemoryBlock data (4096);
             // A fixed seed of 3 gives the same 4096 bytes on every run.
             juce::Random (3).fillBitsRandomly (data.getData(), data.getSize());
             f.replaceWithData (data.getData(), data.getSize());
         },
         false},
        {"text that is not XML", withText ("parStereoWidth=0.9\n"), false},
        {"XML cut short after an attribute", withText (program.upToLastOccurrenceOf ("\"", true, false)),
         false},
        {"XML cut short inside a value", withText (program.substring (0, program.length() / 2)), false},
        {"XML with another root", withText ("<OTHER_PLUGIN parStereoWidth=\"0.9\"/>"), false},
    };

    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets its own file, case0.pgm, case1.pgm and so on, so no case sees an earlier
        // one's file.
        const auto file = folder.getChildFile ("case" + juce::String (index++) + ".pgm");
        c.make (file);
        // Resets the state after the file is made, so a restore shows up as changed values and the
        // name "Wide drums".
        setDistinctState (0.0f);
        processor->stateRestored = false;
        const auto before = parameterValues();

        // Loads directly, with no dialog, so this test runs even where a platform dialog is
        // installed.
        editor->loadProgramFile (file);

        EXPECT_EQ (processor->stateRestored.load(), c.restores);
        // The parameter values change exactly when the state was restored.
        EXPECT_EQ (parameterValues() != before, c.restores);
        EXPECT_EQ (processor->currentName, c.restores ? "Wide drums" : "Narrow");
    }
}

TEST_F (ProgramMenuTest, AFailedSaveTellsTheUserAndKeepsTheExistingProgram)
{
    const auto existing = folder.getChildFile ("kept.pgm");
    ASSERT_TRUE (existing.replaceWithText ("<AMPLIORA_3.0.0 parGain=\"0.25\"/>"));
    const auto existingText = existing.loadFileAsString();

    struct Case
    {
        const char* what;
        juce::File target;
        bool diskFull;
    };
    // One target cannot be created because its folder is missing; the other exists, and writing to
    // it fails after 16 bytes.
    const Case cases[]{{"a folder that does not exist", folder.getChildFile ("missing/program.pgm"), false},
                       {"a full disk over an existing program", existing, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared first, so each case checks a message box of its own.
        editor->saveFailureBox.reset();
        {
            // The limit lives only for the save call and is lifted at the closing brace, before
            // the file is read back below.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.diskFull)
                limit = std::make_unique<ScopedFileSizeLimit> (16);
            editor->saveProgramFile (c.target);
        }

        auto* box = editor->saveFailureBox.get();
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->isVisible());
        EXPECT_TRUE (box->isCurrentlyModal());
        // The message names the file that could not be saved.
        EXPECT_TRUE (box->getDescription().contains (c.target.getFullPathName())) << box->getDescription();

        // Even the failed save that targeted this file left its old contents in place.
        EXPECT_EQ (existing.loadFileAsString(), existingText);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1)
            << "no temporary file left behind";

        auto* ok = findButton (*box, "OK");
        ASSERT_NE (ok, nullptr);
        // Closes the message box with OK and waits for it to be hidden.
        ok->triggerClick();
        EXPECT_TRUE (editortest::pumpUntil ([box] { return !box->isVisible(); }, 2000));
    }

    // The same save where it can be written shows nothing.
    editor->saveFailureBox.reset();
    editor->saveProgramFile (existing);
    // With no limit in place the same save succeeds, shows no box and replaces the old text.
    EXPECT_EQ (editor->saveFailureBox, nullptr);
    EXPECT_NE (existing.loadFileAsString(), existingText);
}
