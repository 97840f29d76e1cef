#pragma once

#include "devices/core/FamilyDeviceImp.h"

namespace Lumenstation
{

/** The operations the keyboard's device forwards to its implementation; each has a neutral
    default (a page without a name is "NoName", a tree is not loaded). */
class YstrelDeviceImp : public FamilyDeviceImp
{
public:
    using FamilyDeviceImp::FamilyDeviceImp;

    juce::String getPageName (int /*index*/) override         { return "NoName"; }
    bool loadState (const juce::ValueTree& /*tree*/) override { return false; }
};

} // namespace Lumenstation
