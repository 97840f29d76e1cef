#pragma once

#include "devices/versioned/VersionedParameterModel.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** What a device implementation of the versioned family needs of a settings page.

    Every settings page of the family (Tarvik, Dovrin, Orvane, Zorvin settings and favourites)
    derives from this. The values a page shows live in a VersionedParameterModel that the device
    implementation holds; the page binds its controls to it (bindTo) and answers the model's
    operations by forwarding them, so code that holds a page reaches the same values. */
class VersionedSettingsPage : public juce::Component,
                              public VersionedParameterModel
{
public:
    ~VersionedSettingsPage() override = default;

    /** Shows and edits the values of the implementation's model from now on; a page that cannot
        use that model keeps its own. */
    virtual void bindTo (VersionedParameterModel& /*model*/) {}
};

} // namespace Lumenstation
