#pragma once

#include "devices/versioned/VersionedSettingsPage.h"
#include "devices/versioned/pages/SettingsPanel.h"
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/core/params/ParameterBinder.h"
#include "widgets/PanelViewport.h"
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;
class SettingsCallbacks;

/** The shared part of every generated settings page of the versioned family.

    A page shows its generated panel in a PanelViewport and binds every control to its row of a
    SettingsModel (ParameterBinder): a control change is stored in the model's state and sent as
    the control's set message (when the callbacks allow it); a value the device reports, a loaded
    project or the defaults reach the state and are shown without being sent back. The model is
    the device implementation's (bindTo); a page made on its own holds one of its own. The value
    operations of VersionedSettingsPage forward to the model.

    Nothing is sent while the model is not ready: from construction until the first defaults
    restore or tree load has finished, and while either runs. So restoring the defaults when a
    device (re)connects only changes what is shown, and never overwrites the settings the device
    holds. The monitor values of showMonitorValue are echoed, as the monitor devices expect. */
class SettingsPage : public VersionedSettingsPage
{
public:
    ~SettingsPage() override;

    juce::var convertDeviceValueToWidget (const juce::var& value, const juce::String& kind,
                                          const juce::String& texts, const juce::String& values) const;
    int convertWidgetValueToDevice (const juce::var& value, const juce::String& kind,
                                    const juce::String& texts, const juce::String& values) const;

    int getParameterValue (int number) override;
    void updateParameter (int number, int value, juce::NotificationType notification) override;
    void getValueTree (juce::ValueTree& tree, bool defaults) override;
    void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification) override;
    void setDefaults (int scope = 0) override;
    bool isReady() const override;
    bool holdsSettings() const override;
    void sendAll() override;
    void bindTo (VersionedParameterModel& model) override;

    /** The model the controls are bound to. */
    SettingsModel& getModel() const noexcept { return *model; }

    /** The value of the control with that 1-based catalogue index, or its default; void outside. */
    juce::var getWidgetValue (int index, bool wantDefault);

    /** Selects a combo box's item from a value of the given kind: an item id for "combo_numlist",
        the first item with that text for "combo_stringlist"; other kinds do nothing. */
    void setComboFromValue (juce::ComboBox& combo, const juce::String& kind, const juce::var& value,
                            juce::NotificationType notification);

    /** Shows a value of a monitor slider that the device reports (an output voltage). The slider
        is set with an asynchronous notification, so when the value changed, the slider listener
        sends it back with the control's set message after the report has been handled. */
    void showMonitorValue (int number, double value);

    /** Shows a note the device reports playing on the panel's keyboard: the MIDI status byte less
        0x80 (0x10 presses, 0x00 releases a key of channel 1) and the note number; velocity 127.
        A status that is not a note-on or note-off is ignored. */
    void showPlayedNote (int statusLessHighBit, int noteNumber);

    /** Stores the control's value in the model; with send, also sends its set message. */
    void applyControl (const SettingsPanel::Control& control, bool send);
    /** Stores the control's value and sends its set message with its description. */
    void sendControl (const SettingsPanel::Control& control) { applyControl (control, true); }

    AppEnvironment* getSender() const noexcept { return sender; }
    Device* getDevice() const noexcept { return device; }
    SettingsPanel& getPanel() const noexcept { return *panel; }
    const PageRules& getRules() const noexcept { return panel->getCatalogue().rules; }

    void paint (juce::Graphics&) override {}
    void resized() override;

protected:
    SettingsPage (AppEnvironment* sender, Device* device);

    /** Called by the page class once its members exist: hooks the callbacks to the controls, shows
        the panel in the viewport, adds the viewport and sizes the page 600 x 400. */
    void attach (SettingsPanel& panel, finchwork::widgets::PanelViewport& viewport, SettingsCallbacks& callbacks);
    /** Called by the page class before its members go: the binder lets go of the controls. */
    void detach();

    AppEnvironment* sender;
    Device* device;

private:
    juce::var widgetValue (const SettingsPanel::Control& control) const;
    int indexOf (const SettingsPanel::Control& control) const;
    void controlChanged (juce::Component& component);

    SettingsPanel* panel = nullptr;
    finchwork::widgets::PanelViewport* viewport = nullptr;
    SettingsCallbacks* callbacks = nullptr;
    std::unique_ptr<SettingsModel> ownModel;
    SettingsModel* model = nullptr;
    std::unique_ptr<ParameterBinder> binder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPage)
};

/** A settings page holding its family's panel, viewport and callbacks by value. They are destroyed
    in the order callbacks, viewport, panel. */
template <class PanelType, class CallbacksType>
class GeneratedSettingsPage : public SettingsPage
{
public:
    GeneratedSettingsPage (AppEnvironment* senderToUse, Device* deviceToUse)
        : SettingsPage (senderToUse, deviceToUse),
          panel (this),
          viewport (&panel, juce::String()),
          callbacks (this)
    {
        attach (panel, viewport, callbacks);
    }

    ~GeneratedSettingsPage() override { detach(); }

protected:
    PanelType panel;
    finchwork::widgets::PanelViewport viewport;
    CallbacksType callbacks;
};

} // namespace Lumenstation
