#pragma once

#include "devices/core/FamilyDeviceImp.h"

namespace Lumenstation
{
class TaskRunner;

/** What the pad controller's device forwards to its implementation; every operation has a
    neutral default. Its settings live in its own project files, not in project trees. */
class BriselDeviceImp : public FamilyDeviceImp
{
public:
    explicit BriselDeviceImp (AppEnvironment* s) : FamilyDeviceImp (s) {}

    AppEnvironment* getSender() const noexcept { return sender; }

    bool loadState (const juce::ValueTree&) override { return false; }
    virtual bool saveProject (const juce::File&) { return false; }
    virtual bool loadProject (const juce::File&) { return false; }
    /** The runner the bootloader request starts on. */
    virtual void setTaskRunner (TaskRunner&) {}
};

} // namespace Lumenstation
