#include "DriverRepairEntryPoints.h"
#include "DriverRepairEngine.h"
#include "platform/DialogLayer.h"
#include "platform/driverrepair/ElevatedRelaunch.h"
#include <atomic>

namespace Lumenstation
{

namespace
{
    // Shared between the message thread and the worker that waits for the elevated copy.
    std::atomic<bool> driverRepairRunning { false };

    const char* const repairTitle = "Repair Driver";
    const char* const noQuentaText = "No Quenta was found. Please connect it and try again.";
    const char* const notNeededText = "Your Quenta does not need a driver repair on this computer.";

    void* ownerWindowOf (juce::Component* component)
    {
        if (component == nullptr)
            return nullptr;

        // The peer is that of the component's window on the desktop, if it has one.
        if (auto* peer = component->getPeer())
            return peer->getNativeHandle();

        return nullptr;
    }
}

bool runDriverRepairFromCommandLine (const juce::String& commandLine, int& result)
{
    if (! commandLine.contains (driverRepairSwitch))
        return false;

    result = (int) runDriverRepair();
    return true;
}

bool isDriverRepairRunning()
{
    return driverRepairRunning.load();
}

void offerDriverRepair (juce::Component* parent)
{
    if (driverRepairRunning.load())
        return;

    if (isDriverRepairNeeded())
    {
        juce::Component::SafePointer<juce::Component> owner (parent);

        DialogLayer::get().showOkCancelBoxAsync (
            DialogLayer::Icon::question,
            TRANS ("Your Quenta needs a quick setup on this version of Windows."),
            TRANS ("Windows 11 is using a driver that can't start the Quenta. We can switch it to the Windows MIDI driver.")
                + "\n\n" + TRANS ("Windows will ask for permission. This takes a few seconds."),
            TRANS ("Fix now"), TRANS ("Not now"), parent,
            [owner] (bool fixNow)
            {
                if (fixNow)
                    startElevatedDriverRepair (owner);
            });
        return;
    }

    // Where the system never gets the repair (another system, an older build, no
    // driver package) it is not needed, whether or not a Quenta can be seen:
    // the same answer the command-line switch gives there.
    const bool notNeeded = ! isDriverRepairApplicable() || isQuentaConnected();
    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::info, TRANS (repairTitle),
                                            notNeeded ? TRANS (notNeededText) : TRANS (noQuentaText));
}

void startElevatedDriverRepair (juce::Component::SafePointer<juce::Component> component)
{
    void* const ownerWindow = ownerWindowOf (component.getComponent());
    driverRepairRunning.exchange (true);

    // The worker touches no user interface; the result reaches the message thread
    // through an asynchronous call. The component is not kept beyond this point.
    const bool started = juce::Thread::launch ([ownerWindow]
    {
        const int code = launchElevatedDriverRepair (ownerWindow);

        juce::MessageManager::callAsync ([code]
        {
            driverRepairRunning.exchange (false);
            showDriverRepairResult (code);
        });
    });

    // Without its worker nothing would ever clear the flag and the command would stay disabled.
    if (! started)
    {
        driverRepairRunning.exchange (false);
        showDriverRepairResult (ElevatedRelaunch::launchFailed);
    }
}

int launchElevatedDriverRepair (void* ownerWindow)
{
    return ElevatedRelaunch::get().launchAndWait (ownerWindow, driverRepairSwitch);
}

void showDriverRepairResult (int code)
{
    using Icon = DialogLayer::Icon;
    Icon icon = Icon::warning;
    juce::String text;

    switch (code)
    {
        case 0:  icon = Icon::info; text = TRANS ("Your Quenta is ready."); break;
        case 1:  icon = Icon::info; text = TRANS (notNeededText); break;
        case 2:  text = TRANS (noQuentaText); break;
        case -1: icon = Icon::info; text = TRANS ("Setup was cancelled. You can run it again any time from Help > Repair Driver."); break;
        case -2: text = TRANS ("The driver repair could not be started. Please try again."); break;
        default:
            text = TRANS ("The Quenta could not be set up. Please unplug it, plug it back in, and try again.") + "\n\n"
                 + TRANS ("If the problem continues, contact support and include the file %TEMP%\\Quenta-Fix.log.");
            break;
    }

    DialogLayer::get().showMessageBoxAsync (icon, TRANS (repairTitle), text);
}

} // namespace Lumenstation
