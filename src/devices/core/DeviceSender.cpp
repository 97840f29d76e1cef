/*
 * Stands between one device's work and the manager, letting a message through only while the
 * attached device is the current one. Until attach has been called no device counts as current, so
 * messages are dropped and new watches start lost. Dropped messages are logged by run, and watches
 * are told either on registration or when the device is lost.
 */
#include "DeviceSender.h"
#include "Device.h"
#include "DeviceLossWatch.h"

namespace Lumenstation
{

namespace
{
    // Messages of one operation share the text of their description before any number
    // ("FW UPDATE 3/120", "Light FX", ""): that text tells one run of dropped messages from the next.
    juce::String kindOf (const juce::String& description)
    {
        // "FW UPDATE 3/120" and "FW UPDATE 4/120" both give "FW UPDATE", so they count as one run.
        return description.initialSectionNotContaining ("0123456789").trimEnd();
    }
}

DeviceSender::DeviceSender (AppEnvironment& managerToUse)
    : manager (managerToUse)
{
}

bool DeviceSender::isDeviceCurrent() const
{
    const auto record = manager.getCurrentDevice();
    // Compares the device objects, since two registry entries can share a model name.
    return device != nullptr && record != nullptr && record->device == device;
}

void DeviceSender::sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description)
{
    // Checked first because the current device and the dropping state below are used under the
    // message-manager lock.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->currentThreadHasLockedMessageManager())
    {
        manager.sendToMidiOutputs (message, description);   // refused there, with its log line
        return;
    }

    if (isDeviceCurrent())
    {
        // A message that goes out ends the run, so the next drop is logged even if its kind is the
        // same.
        dropping = false;
        manager.sendToMidiOutputs (message, description);
        return;
    }

    const auto kind = kindOf (description);
    // The flag is needed beside the kind: an empty description equals the initial droppedKind and
    // would otherwise never be logged.
    if (dropping && kind == droppedKind)
        return;

    dropping = true;
    droppedKind = kind;
    logNotCurrent ("DeviceSender::sendToMidiOutputs",
                   "its " + (description.isNotEmpty() ? "\"" + description + "\" " : juce::String())
                       + "message and the rest of that operation are not sent");
}

void DeviceSender::addLossWatch (DeviceLossWatch& watch)
{
    watches.add (&watch);
    if (! isDeviceCurrent())
    {
        logNotCurrent (watch.getWork(), "it does not start");
        // False keeps the callback from running while the watch is still being constructed.
        watch.deviceLost (false);
    }
}

void DeviceSender::deviceLost()
{
    dropping = false;
    watches.call ([this] (DeviceLossWatch& watch)
    {
        // A watch that was lost from the start gets no second log line.
        if (watch.isLost())
            return;
        logNotCurrent (watch.getWork(), "it ends as cancelled");
        watch.deviceLost (true);
    });
}

juce::String DeviceSender::getName() const
{
    return device != nullptr ? device->getModelName() : juce::String ("the device");
}

void DeviceSender::logNotCurrent (const juce::String& caller, const juce::String& what) const
{
    juce::Logger::writeToLog (caller + " : " + getName() + " is no longer the connected, current device; " + what);
}

} // namespace Lumenstation
