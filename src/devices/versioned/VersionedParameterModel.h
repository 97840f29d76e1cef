#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace Lumenstation
{

/** The parameter values of one page of a versioned device, without any window.

    The device implementation holds one per page (settings; the Zorvin's favourites too): the reply
    parser stores what the device reports, the sync threads read the values to send, project files
    and the JSON export read and write them, and a page that is open shows them. Everything here
    runs on the message thread (worker threads call getParameterValue only while they hold the
    message-manager lock). */
class VersionedParameterModel
{
public:
    virtual ~VersionedParameterModel() = default;

    /** The device value of the parameter of a command (0 for a command the model lacks). A byte
        for most families; the Zorvin settings answer 16-bit values. */
    virtual int getParameterValue (int command) = 0;

    /** Stores a value the device reported for a command; a command the model lacks does nothing. */
    virtual void updateParameter (int command, int value, juce::NotificationType notification) = 0;

    /** Writes one property per parameter id into the tree: current values, or the defaults. */
    virtual void getValueTree (juce::ValueTree& tree, bool defaults) = 0;

    /** Applies the properties of a tree whose names are the model's parameter ids. */
    virtual void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification) = 0;

    /** Puts every parameter back to its default; nothing is sent while this runs. */
    virtual void setDefaults (int scope) = 0;

    /** False until defaults or a tree were applied, and while either runs; nothing is sent then. */
    virtual bool isReady() const = 0;

    /** Whether the values are settings worth saving: something filled them (the defaults, a
        project, a device report or the user). A fresh model only holds the table's defaults. */
    virtual bool holdsSettings() const { return true; }

    /** Sends every parameter's set message in table order (New Project puts the device in line
        with the defaults the editor shows). */
    virtual void sendAll() {}
};

} // namespace Lumenstation
