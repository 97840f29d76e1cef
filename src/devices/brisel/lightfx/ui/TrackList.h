#pragma once

#include "EditorButtons.h"
#include "devices/brisel/lightfx/engine/LightProject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** One track's tab: an enable toggle and the track's name. A click selects, a double click
    renames, a right click opens the track menu; the selected tab joins the chain area below. */
class BriselTrackItem : public juce::Component
{
public:
    static constexpr int maxNameLength = 20;

    BriselTrackItem (const juce::String& name, bool enabled);
    ~BriselTrackItem() override;

    std::function<void (bool enabled)> onEnabledChanged;
    std::function<void()> onClicked;
    std::function<void (const juce::String& item)> onMenu;
    std::function<void (const juce::String& name)> onNameEdited;

    void startRename();
    void setSelected (bool shouldBeSelected);

    /** The menu's items by id 1 to 9; Cut and Delete only when canDelete. */
    juce::PopupMenu buildTrackMenu() const;
    void showTrackMenu (juce::Point<int> screenPosition);
    /** The text of a menu result id, empty for a dismissed menu or an unknown id. */
    static juce::String menuItemText (int id);

    /** An edited name as stored: at most 20 characters, trimmed, "New Track" when empty. */
    static juce::String cleanName (const juce::String& edited);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool canDelete = true;
    juce::ToggleButton enabledToggle;
    juce::Label nameLabel;
    bool selected = false;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (BriselTrackItem)
};

/** The strip of track tabs, one per track of the project, followed by a plus button. It changes
    the tracks' enabled flags and names itself and reports selection, menu results and add
    requests to the page. */
class BriselTrackListContent : public juce::Component
{
public:
    BriselTrackListContent();
    ~BriselTrackListContent() override;

    std::function<void()> onAdd;
    std::function<void (int index)> onSelect;
    std::function<void (int index, const juce::String& item)> onMenu;

    /** Recreates all items from the project, keeping the selection inside the tracks. */
    void rebuild();
    /** Marks one item as selected; calls nothing. */
    void setSelectedIndex (int index);
    void startRename (int index);
    int preferredWidth() const;

    void resized() override;

    Brisel::Project* project = nullptr;
    std::vector<std::unique_ptr<BriselTrackItem>> items;
    Brisel::PlusButton addButton;
    int selectedIndex = 0;
};

} // namespace Lumenstation
