/*
 * Builds the menus for devices and inner chains and carries out the items chosen from them. A
 * choice travels from the presenter as an id, is turned into the item's text by menuItemText(),
 * and that text selects the edit, so the texts in the menu builders and in the comparisons must
 * match exactly. Copied devices are kept as clones and copied chains as JSON, in two clipboards
 * shared by the whole process. Edits that delete or replace a chain first call back to the editor,
 * so that it can let go of what it shows.
 */
#include "DeviceMenus.h"
#include "DeviceControl.h"

#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/brisel/lightfx/engine/LightEffectJson.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"

namespace Lumenstation
{
namespace Brisel
{

std::unique_ptr<Device>& deviceClipboard()
{
    // Created on the first call. The reference lets callers replace the content by assignment,
    // which deletes the clone held before.
    static std::unique_ptr<Device> clipboard;
    return clipboard;
}

juce::var& chainClipboard()
{
    static juce::var clipboard;
    return clipboard;
}

namespace
{
    bool holdsDevice (const Chain* chain, int index)
    {
        // Rejects negative indexes too, and any index at all for an empty chain.
        return chain != nullptr && juce::isPositiveAndBelow (index, (int) chain->devices.size());
    }

    /** A fresh chain from a chain's JSON form; null unless the value is an array. */
    std::unique_ptr<Chain> chainFromJson (const juce::var& value)
    {
        return value.isArray() ? readChain (value) : nullptr;
    }

    void insertAfter (Chain& chain, int index, std::unique_ptr<Device> device)
    {
        // The position is limited to the end: in a chain of three devices, index 1 inserts at 2,
        // while index 9 inserts at 3.
        chain.insert (std::min ((int) chain.devices.size(), index + 1), std::move (device));
    }

    /** Builds a menu from item texts; a null text is a separator. Ids count the items from 1. */
    juce::PopupMenu textMenu (std::initializer_list<const char*> texts, std::initializer_list<const char*> disabled = {})
    {
        juce::PopupMenu menu;
        int id = 0;
        for (const char* text : texts)
        {
            if (text == nullptr)
            {
                menu.addSeparator();
                continue;
            }
            // Compares the characters through juce::String, since two equal literals need not have
            // the same address.
            const bool off = std::any_of (disabled.begin(), disabled.end(), [text] (const char* d) { return juce::String (d) == text; });
            // Separators use up no id, but disabled items do. In the device menu "Replace" is 5
            // and the mute item after the separator is 6.
            menu.addItem (++id, text, ! off);
        }
        return menu;
    }

    const char* muteText (bool muted) { return muted ? "Unmute" : "Mute"; }

    /** Copy, Export, Mute and Unmute, which work alike on every inner chain: true when the item
        was one of them, with rebuild set when the chain's look changed. */
    bool applySharedChainItem (Chain& chain, const juce::String& item, bool& rebuild)
    {
        // Set on each call, so the caller can read it whenever the function returns true. Copy and
        // Export leave it false, as they change nothing that is displayed.
        rebuild = false;
        if (item == "Copy")
            chainClipboard() = writeChain (&chain);
        else if (item == "Export")
            exportChain (&chain);
        else if (item == "Mute" || item == "Unmute")
        {
            chain.enabled = item == "Unmute";
            rebuild = true;
        }
        else
            return false;
        return true;
    }
}

void cutDevice (Chain* chain, int index)
{
    if (! holdsDevice (chain, index))
        return;
    // The clone has to be taken first: after remove() the index means the next device, or none.
    deviceClipboard() = chain->devices[(size_t) index]->clone();
    chain->remove (index);
}

void pasteDeviceAfter (Chain* chain, int index)
{
    // Only a negative index is refused here, because insertAfter() limits one that is too large.
    if (chain == nullptr || index < 0 || deviceClipboard() == nullptr)
        return;
    insertAfter (*chain, index, deviceClipboard()->clone());
}

void replaceDeviceWithClipboard (Chain* chain, int index)
{
    if (! holdsDevice (chain, index) || deviceClipboard() == nullptr)
        return;
    chain->devices[(size_t) index] = deviceClipboard()->clone();
    // The slot was assigned directly and not through the chain's insert(), so the new device is
    // given the chain's params here, before the chain is rewired.
    chain->devices[(size_t) index]->params = chain->params;
    chain->rewire();
}

void duplicateChainDevice (Chain* chain, int index)
{
    if (! holdsDevice (chain, index))
        return;
    insertAfter (*chain, index, chain->devices[(size_t) index]->clone());
}

void wrapDeviceInContainer (Chain* chain, int index, const juce::String& typeId)
{
    if (! holdsDevice (chain, index))
        return;

    auto device = std::move (chain->devices[(size_t) index]);
    // The move left an empty slot, which goes before anything else uses the chain. Wrapping B in
    // A, B, C leaves A, C for a moment, and the container then goes in at the same index, between
    // them. The device itself is moved and not cloned.
    chain->devices.erase (chain->devices.begin() + index);

    auto inner = std::make_unique<Chain>();
    inner->add (std::move (device));

    std::unique_ptr<Device> container;
    if (typeId == "choke")
    {
        container = std::make_unique<Choke> (1, std::move (inner));
    }
    else
    {
        // Both branches end up as a pointer to Group, so the chain with the device is added in the
        // same way for either. A Choke takes its chain in the constructor instead.
        auto group = typeId == "multi" ? std::make_unique<Multi> (std::make_unique<Chain>(), std::vector<std::unique_ptr<Chain>> {}, Multi::forward)
                                       : std::make_unique<Group>();
        group->add (std::move (inner));
        container = std::move (group);
    }
    chain->insert (index, std::move (container));
}

bool applyDeviceMenuItemAtOnce (Chain* chain, int index, const juce::String& item, DeviceControl* control)
{
    const bool mute = item == "Mute", unmute = item == "Unmute";
    if (item != "Copy" && item != "Export" && ! mute && ! unmute)
        return false;
    // The item is still reported as handled, so the caller does not go on to try it as a
    // structural one.
    if (! holdsDevice (chain, index))
        return true;

    auto& device = *chain->devices[(size_t) index];
    if (item == "Copy")
        deviceClipboard() = device.clone();
    else if (item == "Export")
        exportDevice (&device);
    else
    {
        // Exactly one of the two flags is true here: "Mute" gives enabled = false and setMuted
        // (true), "Unmute" the reverse.
        device.enabled = unmute;
        if (control != nullptr)
            control->setMuted (mute);
    }
    return true;
}

bool isStructuralDeviceMenuItem (const juce::String& item)
{
    return juce::StringArray { "Import", "Cut", "Duplicate", "Paste", "Replace", "Group", "Multi", "Choke" }.contains (item);
}

bool importDeviceAfter (int index, const std::function<Chain*()>& chainAfterwards)
{
    // Checked before the import, so that no file is asked for when it could not be inserted.
    if (index < 0)
        return false;
    auto imported = importDevice();
    if (imported == nullptr)
        return false;
    auto* chain = chainAfterwards();
    if (chain == nullptr)
        return false;
    insertAfter (*chain, index, std::move (imported));
    return true;
}

bool applyStructuralDeviceMenuItem (Chain* chain, int index, const juce::String& item)
{
    // "Import" is not among these items and gives false; importDeviceAfter() does that work. The
    // wrap items double as type ids once in lower case, so "Multi" becomes "multi".
    if (item == "Cut")
        cutDevice (chain, index);
    else if (item == "Duplicate")
        duplicateChainDevice (chain, index);
    else if (item == "Paste")
        pasteDeviceAfter (chain, index);
    else if (item == "Replace")
        replaceDeviceWithClipboard (chain, index);
    else if (item == "Group" || item == "Multi" || item == "Choke")
        wrapDeviceInContainer (chain, index, item.toLowerCase());
    else
        return false;
    return true;
}

juce::var chainFileFor (const juce::String& item)
{
    return item == "Import" ? importChain() : juce::var();
}

bool performChainMenuAction (Group* container, int index, const juce::String& item, const juce::var& imported,
                             const std::function<void()>& beforeChainGoes)
{
    if (container == nullptr || ! juce::isPositiveAndBelow (index, (int) container->chains.size()))
        return false;
    auto& chain = *container->chains[(size_t) index];

    bool rebuild = false;
    if (applySharedChainItem (chain, item, rebuild))
        return rebuild;
    if (item == "Cut")
    {
        // Written before the callback and the removal, because the chain reference must not be
        // used once the container has let the chain go.
        chainClipboard() = writeChain (&chain);
        if (beforeChainGoes)
            beforeChainGoes();
        container->remove (index);
        return true;
    }
    else if (item == "Duplicate")
    {
        // Writing and reading back gives an independent chain, and leaves the chain clipboard as
        // it was.
        container->insert (index + 1, readChain (writeChain (&chain)));
        return true;
    }
    else if (item == "Paste" || item == "Import")
    {
        // An empty clipboard and a cancelled import both arrive as a value that is not an array,
        // so they give null and the container stays unchanged.
        auto pasted = chainFromJson (item == "Paste" ? chainClipboard() : imported);
        if (pasted == nullptr)
            return false;
        container->insert (index + 1, std::move (pasted));
        return true;
    }
    else if (item == "Replace")
    {
        // Read before the editor is told to let go, so an unusable clipboard leaves the editor and
        // its rows alone.
        auto pasted = chainFromJson (chainClipboard());
        if (pasted == nullptr)
            return false;
        if (beforeChainGoes)
            beforeChainGoes();
        container->chains[(size_t) index] = std::move (pasted);
        // The slot was assigned directly, so the container is rewired here, with its own index
        // unchanged.
        container->rewired (container->index);
        return true;
    }
    return false;
}

bool performSingleChainMenuAction (Choke* container, const juce::String& item, const juce::var& imported,
                                   const std::function<void()>& beforeChainGoes)
{
    if (container == nullptr)
        return false;
    auto& chain = *container->innerChain;

    bool rebuild = false;
    if (applySharedChainItem (chain, item, rebuild))
        return rebuild;
    // There is only one slot, so all three items replace its chain and differ only in where the
    // JSON comes from.
    if (item == "Paste" || item == "Replace" || item == "Import")
    {
        auto pasted = chainFromJson (item == "Import" ? imported : chainClipboard());
        if (pasted == nullptr)
            return false;
        if (beforeChainGoes)
            beforeChainGoes();
        container->innerChain = std::move (pasted);
        container->rewired (container->index);
        return true;
    }
    return false;
}

juce::PopupMenu buildDeviceMenu (bool muted)
{
    return textMenu ({ "Cut", "Copy", "Duplicate", "Paste", "Replace", nullptr, muteText (muted), nullptr,
                       "Group", "Multi", "Choke", nullptr, "Import", "Export" });
}

juce::PopupMenu buildChainMenu (bool muted, bool singleChain)
{
    // Named lists, because a braced list cannot stand inside a conditional expression. Their
    // arrays live until the function returns, which covers the call below.
    std::initializer_list<const char*> none {}, single { "Cut", "Duplicate" };
    return textMenu ({ "Cut", "Copy", "Duplicate", "Paste", "Replace", nullptr, muteText (muted), nullptr, "Import", "Export" },
                     singleChain ? single : none);
}

juce::PopupMenu buildAddDeviceMenu()
{
    juce::PopupMenu menu;
    juce::PopupMenu sub;
    juce::String category;
    int id = 0;
    for (const auto& kind : operationKinds())
    {
        if (juce::String (kind.category).isEmpty())
            continue;
        // A submenu is closed when the category changes, so kinds of one category must be
        // neighbours in operationKinds(); otherwise the category would appear twice. The ids run
        // on across submenus: two kinds in the first and one in the second get 1, 2 and 3.
        if (category != kind.category)
        {
            if (category.isNotEmpty())
                menu.addSubMenu (category, sub);
            sub = {};
            category = kind.category;
        }
        sub.addItem (++id, kind.displayName);
    }
    // The loop adds a submenu only when the next category begins, so the last one is added here.
    if (category.isNotEmpty())
        menu.addSubMenu (category, sub);
    return menu;
}

juce::String menuItemText (const juce::PopupMenu& menu, int id)
{
    if (id == 0)
        return {};
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // Entries that open a submenu are passed over, while the items inside are visited by the
        // recursive iterator. A disabled match gives an empty text, which showTextMenu() treats
        // like no choice.
        if (item.itemID == id && item.subMenu == nullptr && ! item.isSeparator)
            return item.isEnabled ? item.text : juce::String();
    }
    return {};
}

MenuPresenter& menuPresenter()
{
    static MenuPresenter presenter = [] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> done)
    {
        // A copy, because showMenuAsync() is not const and the presenter receives a const menu.
        auto shown = menu;
        shown.showMenuAsync (options, std::move (done));
    };
    return presenter;
}

void showTextMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, juce::Component& owner,
                   std::function<void (const juce::String&)> chosen)
{
    juce::Component::SafePointer<juce::Component> safe (&owner);
    // The callback keeps its own copy of the menu, so the id is looked up in the same items that
    // were shown, even if the caller's menu is gone by then.
    menuPresenter() (menu, options, [safe, menu, chosen] (int id)
    {
        const auto text = menuItemText (menu, id);
        if (safe != nullptr && text.isNotEmpty() && chosen)
            chosen (text);
    });
}

juce::PopupMenu::Options contextMenuOptionsAt (juce::Point<int> p)
{
    return juce::PopupMenu::Options().withTargetScreenArea ({ p.x, p.y, 1, 1 });
}

} // namespace Brisel
} // namespace Lumenstation
