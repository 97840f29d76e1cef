/*
 * Checks how key presses become the usage id and modifier bits stored in a key-stroke pad, and how
 * stored pairs are shown as text. Key events are fed straight into the editor, which reports each
 * capture through onKeyChanged; the settings view writes those captures into the pad record. The
 * later tests follow that record to the bytes the upload carries, and from a drop on the page to
 * the open editor.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/brisel/BriselCustomSync.h"
#include "devices/brisel/BriselKeyEditor.h"
#include "devices/brisel/BriselPadSettingsView.h"
#include "devices/brisel/BriselProtocol.h"
#include <set>

using namespace Lumenstation;
using K = juce::KeyPress;
using M = juce::ModifierKeys;

namespace
{
    // A bare editor that logs its reports in order. The callback captures this, so the object must
    // stay where it was built.
    struct Editor
    {
        Editor() { editor.onKeyChanged = [this] (int k, juce::uint8 m) { reported.push_back ({ k, m }); }; }

        bool press (int code, int modifierFlags = 0) { return editor.keyPressed (K (code, M (modifierFlags), 0)); }

        KeyEditor editor;
        std::vector<std::pair<int, int>> reported;
    };

    /** The key and modifier bytes the preset upload carries for a key-stroke pad. */
    std::pair<int, int> keyBytes (const Brisel::PadData& pad)
    {
        const auto b = BriselCustomSync::keyStrokeBytes (pad.param1, pad.param2);
        return { b.first, b.second };
    }
}

TEST (BriselKeyEditor, CapturesKeysAsUsageIdsWithModifierBits)
{
    struct Case { int code; int flags; int usage; int bits; const char* text; };
    // Modifier bits add up: Ctrl is 1, Shift 2 and Alt 4, so Ctrl+Shift gives 3. Letters count up
    // from 0x04, which puts Z at 0x04 + 25 = 0x1D, and the digit 0 follows 9 instead of preceding
    // 1.
    const Case cases[] {
        { 'A', M::ctrlModifier, 0x04, 1, "Ctrl+A" },
        { 1, M::ctrlModifier, 0x04, 1, "Ctrl+A" },                      // the control character of Ctrl+A
        { 1, M::ctrlModifier | M::shiftModifier, 0x04, 3, "Ctrl+Shift+A" },
        { 'z', 0, 0x1D, 0, "Z" },
        { K::F5Key, M::ctrlModifier | M::shiftModifier, 0x3E, 3, "Ctrl+Shift+F5" },
        { K::tabKey, M::altModifier, 0x2B, 4, "Alt+Tab" },
        { '1', 0, 0x1E, 0, "1" }, { '9', 0, 0x26, 0, "9" }, { '0', 0, 0x27, 0, "0" },
        { ' ', M::shiftModifier, 0x2C, 2, "Shift+Space" },
        { '-', 0, 0x2D, 0, "-" }, { '\\', 0, 0x31, 0, "\\" }, { ';', 0, 0x33, 0, ";" }, { '/', 0, 0x38, 0, "/" },
        { K::returnKey, 0, 0x28, 0, "Enter" }, { K::escapeKey, 0, 0x29, 0, "Esc" },
        { K::backspaceKey, 0, 0x2A, 0, "Backspace" }, { 20, 0, 0x39, 0, "CapsLock" },
        { K::F1Key, 0, 0x3A, 0, "F1" }, { K::F12Key, 0, 0x45, 0, "F12" },
        { K::insertKey, 0, 0x49, 0, "Insert" }, { K::pageUpKey, 0, 0x4B, 0, "PgUp" },
        { K::deleteKey, 0, 0x4C, 0, "Delete" }, { K::pageDownKey, 0, 0x4E, 0, "PgDn" },
        { K::rightKey, 0, 0x4F, 0, "\xe2\x86\x92" }, { K::upKey, M::altModifier, 0x52, 4, "Alt+\xe2\x86\x91" } };

    for (const auto& c : cases)
    {
        // A new editor for each case, so exactly one report is expected.
        Editor e;
        EXPECT_TRUE (e.press (c.code, c.flags));
        EXPECT_EQ (e.reported, (std::vector<std::pair<int, int>> { { c.usage, c.bits } })) << c.text;
        // The arrow names are UTF-8 bytes, which a plain char pointer would not decode in a
        // juce::String.
        EXPECT_EQ (e.editor.getKeyText(), juce::String (juce::CharPointer_UTF8 (c.text)));
    }

    // An unsupported key is consumed but changes and reports nothing.
    Editor e;
    e.press (K::F5Key);
    EXPECT_TRUE (e.press (K::numberPad0, M::ctrlModifier));
    EXPECT_EQ (e.reported.size(), 1u);
    EXPECT_EQ (e.editor.getKeyText(), "F5");
}

TEST (BriselKeyEditor, NamesAndShownBitsOfStoredCombinations)
{
    // An id without a name is shown in hexadecimal. Right-hand modifiers share the name of the
    // left-hand ones, and both Windows keys read WIN.
    const std::pair<int, const char*> names[] {
        { 0x32, "0x32" }, { 0x100, "0x100" }, { 0x53, "0x53" }, { 0xE4, "Ctrl" }, { 0xE5, "Shift" }, { 0xE6, "Alt" },
        { 0xE3, "WIN" }, { 0xE7, "WIN" }, { 0x05, "B" } };
    for (auto [usage, name] : names)
        EXPECT_EQ (keyUsageName (usage), name) << usage;

    KeyEditor editor;
    bool reported = false;
    editor.onKeyChanged = [&] (int, juce::uint8) { reported = true; };
    EXPECT_EQ (editor.getKeyText(), "");
    // 0x70 is 0x10 + 0x20 + 0x40, the right-hand Ctrl, Shift and Alt, which read the same as the
    // left-hand bits.
    editor.setKey (0x04, 0x70);   // the right-hand modifiers are shown
    EXPECT_EQ (editor.getKeyText(), "Ctrl+Shift+Alt+A");
    // 0x8D sets bits 0, 2, 3 and 7; only bits 0 and 2, Ctrl and Alt, reach the text.
    editor.setKey (0x04, 0x8D);   // bits 3 and 7 are not
    EXPECT_EQ (editor.getKeyText(), "Ctrl+Alt+A");
    // Setting a stored key must not count as an edit; only key input reports.
    EXPECT_FALSE (reported);
}

TEST (BriselKeyEditor, LoneModifiersAndSystemKeysAreCapturedAsKeys)
{
    Editor e;
    e.editor.modifierKeysChanged (M (M::ctrlModifier));
    EXPECT_EQ (e.editor.getKeyText(), "Ctrl");
    e.press ('C', M::ctrlModifier);   // a key with Ctrl held after Ctrl went down alone
    e.editor.modifierKeysChanged (M());   // releasing captures nothing
    // Three modifiers going down in one call are reported one by one as Ctrl, Shift, Alt, and the
    // last of them stays in the text.
    e.editor.modifierKeysChanged (M (M::shiftModifier | M::altModifier | M::ctrlModifier));
    EXPECT_EQ (e.reported, (std::vector<std::pair<int, int>> { { 0xE0, 0 }, { 0x06, 1 }, { 0xE0, 0 }, { 0xE1, 0 }, { 0xE2, 0 } }));
    EXPECT_EQ (e.editor.getKeyText(), "Alt");
    // The editor compares with the modifiers it saw last, so Shift remaining down while the others
    // are released is not a new press.
    e.editor.modifierKeysChanged (M (M::shiftModifier));   // still down: nothing new
    EXPECT_EQ (e.reported.size(), 5u);

    std::set<SystemKey> down;
    // Replaces the query for the real keyboard state. The set is captured by reference, so later
    // changes to it act as key presses.
    e.editor.systemKeyDown = [&] (SystemKey k) { return down.count (k) > 0; };
    e.reported.clear();
    EXPECT_FALSE (e.editor.keyStateChanged (true));   // none of the three is down
    down = { SystemKey::rightWindows };
    // The argument says whether a key went down. On a release nothing is captured although the
    // right Windows key reads as down, and the next call still captures it.
    EXPECT_FALSE (e.editor.keyStateChanged (false));   // a key went up
    EXPECT_TRUE (e.editor.keyStateChanged (true));
    EXPECT_EQ (e.editor.getKeyText(), "WIN");
    // The right key is still held, so only the newly pressed left one is reported.
    down = { SystemKey::leftWindows, SystemKey::rightWindows };
    e.editor.keyStateChanged (true);
    down.insert (SystemKey::capsLock);
    e.editor.keyStateChanged (true);
    EXPECT_EQ (e.reported, (std::vector<std::pair<int, int>> { { 0xE7, 0 }, { 0xE3, 0 }, { 0x39, 0 } }));
    EXPECT_EQ (e.editor.getKeyText(), "CapsLock");
}

TEST (BriselKeyStrokeView, ShowsTheRecordAndStoresCapturesThatTheUploadCarriesBelow128)
{
    Brisel::PadData pad;
    pad.type = Brisel::keyStroke;
    pad.param1 = 0x3E;
    pad.param2 = 3;
    pad.colour = briselPadColours[13];
    // The view works on this record directly, so edits are read back from pad without a save step.
    BriselKeyStrokeSettingsView view (20, &pad);
    std::vector<int> reportedPads;
    view.onPadChanged = [&] (int p, Brisel::PadData* r) { EXPECT_EQ (r, &pad); reportedPads.push_back (p); };
    view.setSize (220, 320);

    auto* editor = view.getKeyEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getKeyText(), "Ctrl+Shift+F5");
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (10, 60, 200, 30));
    EXPECT_EQ (view.getPreferredHeight(), 320);
    EXPECT_TRUE (view.getSwatches()[13]->getToggleState());
    // Showing the stored key must not report a change.
    EXPECT_TRUE (reportedPads.empty());

    // Q is the seventeenth letter, so its id is 0x04 + 16 = 0x14.
    editor->keyPressed (K ('q', M (M::altModifier), 0));
    EXPECT_EQ (pad.param1, 0x14);
    EXPECT_EQ (pad.param2, 4);

    // Ctrl alone is stored as its usage id; the upload sends it as key 0 with the Ctrl bit,
    // the right Windows key as key 0 with the GUI bit.
    editor->modifierKeysChanged (M (M::ctrlModifier));
    EXPECT_EQ (pad.param1, 0xE0);
    EXPECT_EQ (pad.param2, 0);
    EXPECT_EQ (keyBytes (pad), (std::pair<int, int> (0, 1)));
    editor->systemKeyDown = [] (SystemKey k) { return k == SystemKey::rightWindows; };
    editor->keyStateChanged (true);
    EXPECT_EQ (pad.param1, 0xE7);
    // The right Windows key's own modifier bit would be 0x80, which does not fit below 128, so the
    // upload uses the left one's bit, 8.
    EXPECT_EQ (keyBytes (pad), (std::pair<int, int> (0, 8)));
    EXPECT_EQ (reportedPads, (std::vector<int> { 20, 20, 20 }));

    view.getRemoveButton().triggerClick();
    // The click is only posted, so the message loop has to run before the record is cleared.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (pad.type, 0);
    EXPECT_EQ (pad.param1, 0);
}

TEST (BriselKeyStrokeView, OpensForAPlacedKeyStrokeAndSpreadsNothingElse)
{
    BriselCustomMode page { nullptr, nullptr };
    page.setSize (1000, 600);
    // Dropping the tool also selects the pad and opens its settings view, which the cast below
    // relies on.
    page.itemDropped ({ "key_stroke", &page, page.getPadEntry (9).bounds.getCentre() });
    auto* view = dynamic_cast<BriselKeyStrokeSettingsView*> (page.getPadSettingsPanel().getCurrentView());
    ASSERT_NE (view, nullptr);
    view->getKeyEditor()->keyPressed (K (K::F5Key, M (M::ctrlModifier), 0));
    EXPECT_EQ (page.getAdapter()->getPad (9).param1, 0x3E);
    EXPECT_EQ (page.getAdapter()->getPad (9).param2, 1);
    // A key stroke covers one pad, so its neighbour keeps its empty values.
    EXPECT_EQ (page.getAdapter()->getPad (10).param1, 0);
}
