/*
 * Captures one key combination as a HID usage id plus modifier bits and turns it back into text.
 * Three framework callbacks feed the same two fields: keyPressed for ordinary keys,
 * keyStateChanged for Caps Lock and the Windows keys, and modifierKeysChanged for Ctrl, Shift and
 * Alt going down. Each capture overwrites the one before and is reported through notifyKeyChanged.
 * The namedKeys table serves both directions, code to usage and usage to name, beside the letter
 * and digit ranges that are computed directly.
 */
#include "BriselKeyEditor.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace Lumenstation
{

namespace
{
    struct NamedKey { int keyCode; int usage; const char* name; };

    /** Keys other than letters and digits; a name of null is the character itself. */
    const std::vector<NamedKey>& namedKeys()
    {
        using K = juce::KeyPress;
        // Searched by key code and by usage, so both must stay unique here. The Caps Lock entry
        // also supplies the name of usage 0x39, which keyStateChanged stores directly.
        static const std::vector<NamedKey> keys {
            { K::returnKey, 0x28, "Enter" }, { K::escapeKey, 0x29, "Esc" }, { K::backspaceKey, 0x2A, "Backspace" },
            { K::tabKey, 0x2B, "Tab" }, { ' ', 0x2C, "Space" },
            { '-', 0x2D, nullptr }, { '=', 0x2E, nullptr }, { '[', 0x2F, nullptr }, { ']', 0x30, nullptr }, { '\\', 0x31, nullptr },
            { ';', 0x33, nullptr }, { '\'', 0x34, nullptr }, { '`', 0x35, nullptr }, { ',', 0x36, nullptr }, { '.', 0x37, nullptr },
            { '/', 0x38, nullptr },
            { 20, 0x39, "CapsLock" },
            { K::F1Key, 0x3A, "F1" }, { K::F2Key, 0x3B, "F2" }, { K::F3Key, 0x3C, "F3" }, { K::F4Key, 0x3D, "F4" },
            { K::F5Key, 0x3E, "F5" }, { K::F6Key, 0x3F, "F6" }, { K::F7Key, 0x40, "F7" }, { K::F8Key, 0x41, "F8" },
            { K::F9Key, 0x42, "F9" }, { K::F10Key, 0x43, "F10" }, { K::F11Key, 0x44, "F11" }, { K::F12Key, 0x45, "F12" },
            { K::insertKey, 0x49, "Insert" }, { K::homeKey, 0x4A, "Home" }, { K::pageUpKey, 0x4B, "PgUp" },
            { K::deleteKey, 0x4C, "Delete" }, { K::endKey, 0x4D, "End" }, { K::pageDownKey, 0x4E, "PgDn" },
            { K::rightKey, 0x4F, "\xe2\x86\x92" }, { K::leftKey, 0x50, "\xe2\x86\x90" },
            { K::downKey, 0x51, "\xe2\x86\x93" }, { K::upKey, 0x52, "\xe2\x86\x91" } };
        return keys;
    }

    // Raw modifier flags also carry mouse-button bits, which this mask drops.
    constexpr int frameworkModifierMask = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                        | juce::ModifierKeys::altModifier;
}

int keyUsageFromKeyCode (int keyCode)
{
    // Letter usages run alphabetically from 0x04 and both cases share one: 'C' and 'c' give 0x06.
    if (keyCode >= 'A' && keyCode <= 'Z') return 0x04 + keyCode - 'A';
    if (keyCode >= 'a' && keyCode <= 'z') return 0x04 + keyCode - 'a';
    // HID numbers the digit keys 1 to 9 and then 0, so '5' gives 0x22 while '0' needs its own
    // line.
    if (keyCode >= '1' && keyCode <= '9') return 0x1E + keyCode - '1';
    if (keyCode == '0')                   return 0x27;

    for (const auto& k : namedKeys())
        if (k.keyCode == keyCode)
            return k.usage;
    return 0;
}

juce::String keyUsageName (int usage)
{
    if (usage >= 0x04 && usage <= 0x1D) return juce::String::charToString ((juce::juce_wchar) ('A' + usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return juce::String (usage - 0x1E + 1);
    if (usage == 0x27)                  return "0";

    switch (usage)
    {
        // Left and right variants share a name, so the text does not tell them apart.
        case 0xE0: case 0xE4: return "Ctrl";
        case 0xE1: case 0xE5: return "Shift";
        case 0xE2: case 0xE6: return "Alt";
        case 0xE3: case 0xE7: return "WIN";
        default: break;
    }

    // The reverse search: 0x3E gives "F5", while 0x2D has a null name and shows its key code, "-".
    // Names are read as UTF-8 because the arrows take several bytes.
    for (const auto& k : namedKeys())
        if (k.usage == usage)
            return k.name != nullptr ? juce::String (juce::CharPointer_UTF8 (k.name))
                                     : juce::String::charToString ((juce::juce_wchar) k.keyCode);
    // The prefix stays lower case because toUpperCase applies to the digits alone: 0x5A gives
    // "0x5A".
    return "0x" + juce::String::toHexString (usage).toUpperCase();
}

bool isSystemKeyDown (SystemKey key)
{
   #if JUCE_WINDOWS
    const int vk = key == SystemKey::capsLock ? VK_CAPITAL : key == SystemKey::leftWindows ? VK_LWIN : VK_RWIN;
    // The top bit of the returned SHORT means the key is down now and makes the value negative;
    // the low bit is ignored.
    return GetAsyncKeyState (vk) < 0;
   #elif JUCE_LINUX
    // The framework's X11 key codes carry the low byte of the key symbol plus its extended-key
    // flag (the one F1 carries): Caps_Lock 0xFFE5, Super_L 0xFFEB, Super_R 0xFFEC.
    const int extended = juce::KeyPress::F1Key & ~0xff;
    const int low = key == SystemKey::capsLock ? 0xE5 : key == SystemKey::leftWindows ? 0xEB : 0xEC;
    return juce::KeyPress::isKeyCurrentlyDown (extended | low);
   #else
    juce::ignoreUnused (key);
    return false;
   #endif
}

//==============================================================================
KeyEditor::KeyEditor()
{
    setWantsKeyboardFocus (true);
}

void KeyEditor::setKey (int usage, juce::uint8 modifierBits)
{
    keyCode = usage;
    modifiers = modifierBits;
    repaint();
}

void KeyEditor::notifyKeyChanged()
{
    if (onKeyChanged)
        onKeyChanged (keyCode, modifiers);
}

juce::String KeyEditor::getKeyText() const
{
    // Usage 0 means no key; keyUsageName would turn it into "0x0".
    if (keyCode == 0)
        return {};

    juce::String text;
    // Bits 3 and 7, the Windows keys in a HID boot report, get no prefix. Modifiers 3 with usage
    // 0x3E read "Ctrl+Shift+F5".
    const std::pair<int, const char*> prefixes[] {
        { 0, "Ctrl+" }, { 1, "Shift+" }, { 2, "Alt+" }, { 4, "Ctrl+" }, { 5, "Shift+" }, { 6, "Alt+" } };
    for (auto [bit, prefix] : prefixes)
        if ((modifiers >> bit) & 1)
            text << prefix;
    return text + keyUsageName (keyCode);
}

void KeyEditor::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
    repaint();
}

void KeyEditor::focusGained (FocusChangeType) { repaint(); }
void KeyEditor::focusLost (FocusChangeType)   { repaint(); }

bool KeyEditor::keyPressed (const juce::KeyPress& key)
{
    // Every key is consumed, Tab and Escape included, so neither leaves the field.
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() && code >= 1 && code <= 26)
    {
        // A control character: the letter it was typed with.
        keyCode = code + 3;
        modifiers = mods.isShiftDown() ? 3 : 1;
    }
    else
    {
        const int usage = keyUsageFromKeyCode (code);
        // A key without a usage is swallowed: the earlier combination stays and nothing is
        // reported.
        if (usage == 0)
            return true;
        keyCode = usage;
        modifiers = (juce::uint8) ((mods.isCtrlDown() ? 1 : 0) | (mods.isShiftDown() ? 2 : 0));
    }
    // Bit 2 is added here for both branches above.
    if (mods.isAltDown())
        modifiers |= 4;

    notifyKeyChanged();
    repaint();
    return true;
}

bool KeyEditor::keyStateChanged (bool isKeyDown)
{
    // Caps Lock and the Windows keys come with no key press: ask the system when a key goes down.
    if (! isKeyDown || ! systemKeyDown)
        return false;

    // The query tells which keys are held, not which one caused this call, so the first one found
    // down wins, in this order.
    if (systemKeyDown (SystemKey::capsLock))
        keyCode = 0x39;
    else if (systemKeyDown (SystemKey::leftWindows))
        keyCode = 0xE3;
    else if (systemKeyDown (SystemKey::rightWindows))
        keyCode = 0xE7;
    else
        return false;

    // Such a key is stored alone, whatever modifiers are held with it.
    modifiers = 0;
    notifyKeyChanged();
    repaint();
    return true;
}

void KeyEditor::modifierKeysChanged (const juce::ModifierKeys& m)
{
    const int flags = m.getRawFlags() & frameworkModifierMask;
    const std::pair<int, int> keys[] { { juce::ModifierKeys::ctrlModifier, 0xE0 },
                                       { juce::ModifierKeys::shiftModifier, 0xE1 },
                                       { juce::ModifierKeys::altModifier, 0xE2 } };
    for (auto [flag, usage] : keys)
    {
        // Only a flag that was up before counts, so holding or releasing a modifier captures
        // nothing. Pressing Ctrl and then C first reports 0xE0 with no bits; keyPressed then
        // replaces it with C and bit 0.
        if ((flags & flag) != 0 && (lastModifierFlags & flag) == 0)
        {
            keyCode = usage;
            modifiers = 0;
            notifyKeyChanged();
        }
    }
    // Stored after releases too, so the next press of the same modifier is seen as new.
    lastModifierFlags = flags;
    repaint();
}

void KeyEditor::paint (juce::Graphics& g)
{
    const bool focused = hasKeyboardFocus (false);
    g.fillAll (juce::Colour (0xFF2A2A2A));
    g.setColour (juce::Colour (focused ? 0xFFFFB608 : 0xFF585858));
    g.drawRect (getLocalBounds(), 1);

    g.setFont (13.0f);
    const auto area = getLocalBounds().withTrimmedLeft (5).withTrimmedRight (5);
    const auto text = getKeyText();
    if (text.isNotEmpty())
    {
        g.setColour (focused ? juce::Colour (0xFFFFB608) : juce::Colours::white);
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour (juce::Colour (0x60FFFFFF));
        g.drawText (focused ? "Press a key..." : "--", area, juce::Justification::centredLeft, true);
    }
}

} // namespace Lumenstation
