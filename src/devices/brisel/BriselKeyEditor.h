#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** USB HID keyboard usage id of a framework key code (letters, digits, punctuation, editing and
    navigation keys, F1-F12, Caps Lock as code 20); 0 for a key without one. */
int keyUsageFromKeyCode (int keyCode);

/** Display name of a usage id: the key's name, "Ctrl"/"Shift"/"Alt" for the left and right
    modifiers, "WIN" for both Windows keys, otherwise "0x" and the id in upper-case hex. */
juce::String keyUsageName (int usage);

/** Keys the framework reports no key press for; the editor asks the system for their state. */
enum class SystemKey { capsLock, leftWindows, rightWindows };

/** Whether the key is down at this moment, as the operating system sees it. */
bool isSystemKeyDown (SystemKey key);

/** The field of a key-stroke pad in which the user presses the key combination the pad sends.
    It keeps a HID usage id and the boot-keyboard modifier bits (bit 0 Ctrl, 1 Shift, 2 Alt;
    4-6 the right-hand ones, shown but never set here) and reports every capture. A modifier
    pressed alone is captured as the modifier key itself (usage 0xE0-0xE2, no bits); how such a
    key travels to the device is the preset upload's business. */
class KeyEditor : public juce::Component
{
public:
    KeyEditor();

    /** Called with (usage id, modifier bits) after every capture. */
    std::function<void (int, juce::uint8)> onKeyChanged;

    /** Asks whether Caps Lock or a Windows key is down; the system by default, a test may
        replace it. */
    std::function<bool (SystemKey)> systemKeyDown = isSystemKeyDown;

    /** Shows a stored combination without reporting it. */
    void setKey (int usage, juce::uint8 modifierBits);
    void notifyKeyChanged();

    int getKeyCode() const noexcept            { return keyCode; }
    juce::uint8 getModifiers() const noexcept  { return modifiers; }
    /** "Ctrl+Shift+F5" and the like; empty with no key. */
    juce::String getKeyText() const;

    void mouseDown (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void paint (juce::Graphics&) override;

private:
    int keyCode = 0;
    juce::uint8 modifiers = 0;
    int lastModifierFlags = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyEditor)
};

} // namespace Lumenstation
