#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** What a device implementation of the versioned family needs of a settings page.

    Every settings page of the family (Tarvik, Dovrin, Orvane, Zorvin settings and favourites)
    derives from this. The implementation creates the page with its sender and device, owns it,
    hands device values to it, reads values from it for the sync threads and state files, and
    restores its defaults. Everything here runs on the message thread (worker threads call
    getParameterValue only while they hold the message-manager lock). */
class VersionedSettingsPage : public juce::Component
{
public:
    ~VersionedSettingsPage() override = default;

    /** The device value of the control bound to a command (0 for a command the page lacks).
        A byte for most pages; the Zorvin settings page answers 16-bit values. */
    virtual int getParameterValue (int command) = 0;

    /** Shows a value the device reported for a command; a command the page lacks does nothing. */
    virtual void updateParameter (int command, int value, juce::NotificationType notification) = 0;

    /** Writes one property per parameter id into the tree: current values, or the defaults. */
    virtual void getValueTree (juce::ValueTree& tree, bool defaults) = 0;

    /** Applies the properties of a tree whose names are the page's parameter ids. */
    virtual void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification) = 0;

    /** Puts every control back to its default; nothing is sent while this runs. */
    virtual void setDefaults (int scope) = 0;

    /** False while defaults or a tree are being applied; a page sends nothing while not ready. */
    virtual bool isReady() const = 0;
};

} // namespace Lumenstation
