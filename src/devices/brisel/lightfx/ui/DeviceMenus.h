#pragma once

#include "devices/brisel/lightfx/engine/LightDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Lumenstation
{
namespace Brisel
{

class Group;
class Choke;
class DeviceControl;

/** The process-wide operation clipboard: empty at first, it owns one unwired clone. Pastes always
    take a fresh clone of it, so its content stays until the next Copy or Cut. Message thread only. */
std::unique_ptr<Device>& deviceClipboard();
/** The process-wide chain clipboard: the JSON array of a copied chain, void at first. */
juce::var& chainClipboard();

/** Chain edits with the operation clipboard; a null chain or an index outside the chain is
    ignored. Paste and Replace need a clipboard content; Paste past the end appends. */
void cutDevice (Chain* chain, int index);
void pasteDeviceAfter (Chain* chain, int index);
void replaceDeviceWithClipboard (Chain* chain, int index);
void duplicateChainDevice (Chain* chain, int index);
/** Puts the operation alone into a new enabled chain inside a new "choke" (group 1), "multi"
    (Forward, empty pre-process chain) or, for any other id, "group", which takes its slot. */
void wrapDeviceInContainer (Chain* chain, int index, const juce::String& typeId);

/** The operation-menu items that leave the chain's structure alone, applied at once: "Copy",
    "Mute", "Unmute" (also on the control, when given) and "Export". True when item is one of
    them, whether or not index lay inside the chain. */
bool applyDeviceMenuItemAtOnce (Chain* chain, int index, const juce::String& item, DeviceControl* control);
/** The structural operation-menu items: "Import" and the edits below. Callers run them outside
    the callbacks of the control whose menu chose them. */
bool isStructuralDeviceMenuItem (const juce::String& item);
/** "Cut", "Duplicate", "Paste", "Replace" and the wraps "Group", "Multi", "Choke". They delete or
    move the operation a control shows, so callers empty the row first and rebuild it afterwards.
    True when item is one of them. */
bool applyStructuralDeviceMenuItem (Chain* chain, int index, const juce::String& item);
/** "Import": asks for an operation file and inserts what it gives after index (limited to the
    end). The chooser runs the message loop, during which the caller's editor or its chain may
    go; the chain is therefore taken from chainAfterwards once the chooser has closed, which
    gives null when the editor or its chain is gone (nothing is inserted then). The caller's row
    stays as it is while the chooser is open: insertion deletes nothing it shows. True when an
    operation was inserted. */
bool importDeviceAfter (int index, const std::function<Chain*()>& chainAfterwards);

/** For an inner-chain "Import": the chosen chain file's JSON form (void when cancelled or
    refused); void for every other item. The chooser runs the message loop, so callers ask for it
    before they touch a container and check afterwards that their editor is still there. */
juce::var chainFileFor (const juce::String& item);
/** An inner-chain menu item on chain index of a Group or Multi; true when the container's
    chains changed so that its editor must rebuild. Copies go through the chain's JSON form;
    Import inserts imported (from chainFileFor). beforeChainGoes is called right before a chain
    is deleted or replaced (Cut, Replace), so that the editor showing it lets go of it and
    empties its rows first. */
bool performChainMenuAction (Group* container, int index, const juce::String& item, const juce::var& imported = {},
                             const std::function<void()>& beforeChainGoes = {});
/** The same for the only inner chain of a Choke: Paste, Replace and Import replace it (calling
    beforeChainGoes first), Cut and Duplicate do nothing. */
bool performSingleChainMenuAction (Choke* container, const juce::String& item, const juce::var& imported = {},
                                   const std::function<void()>& beforeChainGoes = {});

/** The operation context menu, ids 1 to 11, the middle item "Unmute" while muted. */
juce::PopupMenu buildDeviceMenu (bool muted);
/** The inner-chain context menu, ids 1 to 8; with singleChain (a Choke) Cut and Duplicate are
    disabled. */
juce::PopupMenu buildChainMenu (bool muted, bool singleChain = false);
/** The categorised add menu: seven submenus of the operation kinds, ids 1 to 23, no Output. */
juce::PopupMenu buildAddDeviceMenu();

/** The text of the enabled item with this id, submenus included; empty when there is none (a
    dismissed menu reports 0). Menu results are always handled by text. */
juce::String menuItemText (const juce::PopupMenu& menu, int id);

/** Shows a popup menu asynchronously and hands the chosen id (0 when dismissed) to the callback
    later. Tests replace it to pick an item without a display. */
using MenuPresenter = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)>;
MenuPresenter& menuPresenter();

/** Shows the menu through the presenter; the chosen item's text goes to chosen, unless owner was
    deleted meanwhile or the menu was dismissed. */
void showTextMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                   std::function<void (const juce::String&)> chosen);
/** The screen rectangle a context menu opens on. */
juce::PopupMenu::Options contextMenuOptionsAt (juce::Point<int> screenPosition);

} // namespace Brisel
} // namespace Lumenstation
