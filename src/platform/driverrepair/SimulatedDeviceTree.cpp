/*
 * Plays a Windows device tree in memory: a JSON scenario supplies nodes, files, ports and
 * failures, and the calls answer from them. Configuration Manager queries pass through cmCall and
 * operations on an existing set through setupCall, which log the call and let a scripted failure
 * answer before any state changes. A driver switch is a chain on one set: open, set parameters,
 * build the list, enumerate, select, install, then restart by a property change. After the
 * restart, reads of the MIDI input count bring the new ports into view.
 */
#include "SimulatedDeviceTree.h"
#include "SafeFileAppender.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"
#include <cmath>

namespace Lumenstation
{

namespace
{
    // Error numbers the simulated system answers with when a call cannot succeed.
    constexpr std::uint32_t errorInvalidHandle = 6;
    constexpr std::uint32_t errorInvalidData = 13;
    constexpr std::uint32_t errorNoMoreItems = 259;
    constexpr std::uint32_t errorNoSuchDevinst = 0xE000020B;
    // These two are CONFIGRET codes, a number space of their own: 13 here has nothing to do with
    // the 13 of errorInvalidData, so one kind must not be returned where the other is expected.
    constexpr std::uint32_t crNoSuchDevnode = 13;
    constexpr std::uint32_t crNoSuchValue = 37;
    constexpr std::uint32_t statusStarted = 0x8, statusDriverLoaded = 0x2;

    juce::StringArray stringsFrom (const juce::var& list)
    {
        juce::StringArray result;

        if (auto* array = list.getArray())
            for (const auto& item : *array)
                if (item.isString())
                    result.add (item.toString());

        return result;
    }

    // Gives the fallback for anything that is not a number from 0 to 0xffffffff: a missing value,
    // text, -1 or 4294967296. A fraction is cut off, so 7.9 gives 7. The negated comparison below
    // also catches NaN, for which every ordinary comparison is false.
    std::uint32_t unsignedFrom (const juce::var& value, std::uint32_t fallback)
    {
        if (! (value.isInt() || value.isInt64() || value.isDouble()))
            return fallback;

        // a double is range-checked before it is converted, which would be undefined past int64
        if (value.isDouble() && ! (std::abs ((double) value) < 1.0e18))
            return fallback;

        const auto v = (juce::int64) value;
        return (v >= 0 && v <= 0xffffffffLL) ? (std::uint32_t) v : fallback;
    }

    // Nodes without a container pass through here too, so hasContainer, not these bytes, tells
    // whether a node has one.
    DriverRepairPlatform::ContainerId containerFrom (const juce::String& text)
    {
        DriverRepairPlatform::ContainerId id {};
        const juce::Uuid uuid (text);
        std::copy (uuid.getRawData(), uuid.getRawData() + id.size(), id.begin());
        return id;
    }
}

//==============================================================================
std::unique_ptr<SimulatedDeviceTree> SimulatedDeviceTree::loadFromFile (const juce::File& file)
{
    // A scenario file is small; anything larger is not one.
    juce::MemoryBlock contents;
    juce::var json;
    auto result = loadBoundedFile (file, 1024 * 1024, contents);

    // Parsing runs only after a good read and reuses the same result, so the one check below
    // covers both failures.
    if (result.wasOk())
        result = SafeText::parseJson (contents, json);

    if (result.failed())
    {
        juce::Logger::writeToLog ("SimulatedDeviceTree::loadFromFile : " + result.getErrorMessage());
        return nullptr;
    }

    return fromJson (json);
}

std::unique_ptr<SimulatedDeviceTree> SimulatedDeviceTree::fromJson (const juce::var& json)
{
    // Only a JSON object is accepted. An empty object is enough and gives a tree with the default
    // settings.
    auto* object = json.getDynamicObject();

    if (object == nullptr)
        return nullptr;

    auto tree = std::make_unique<SimulatedDeviceTree>();
    const auto& p = object->getProperties();

    if (p.contains ("build"))
    {
        // Without "build" the defaults stay. With a value that is not a string, such as null or a
        // bare number, reading the build number fails, which lets a scenario play an unreadable
        // registry value.
        tree->buildReadable = p["build"].isString();
        tree->buildNumber = p["build"].toString();
    }

    // A missing property reads as a void value, which is no string, so the default folder stays.
    if (p["windowsDirectory"].isString()) tree->windowsDirectory = p["windowsDirectory"].toString();
    if (p["tempPath"].isString())         tree->tempPath = p["tempPath"].toString();

    tree->files = stringsFrom (p["files"]);
    tree->midiInputs = stringsFrom (p["midiInputs"]);
    tree->midiOutputs = stringsFrom (p["midiOutputs"]);
    tree->needReboot = (bool) p["needReboot"];
    // The caps bound the retries a scenario can cause and keep the casts to int in range:
    // listGrows 250 becomes 100, while 5000000000 does not fit the unsigned type and falls back to
    // 0.
    tree->listGrows = (int) juce::jmin (100u, unsignedFrom (p["listGrows"], 0));
    tree->pollsUntilPorts = (int) juce::jmin (100000u, unsignedFrom (p["pollsUntilPorts"], 1));

    const auto ports = p["ports"].toString();
    // Any other text, a missing entry included, means that both kinds of port appear after the
    // polls.
    tree->portsAppear = ports == "never"     ? PortsAppear::never
                      : ports == "inputOnly" ? PortsAppear::inputOnly
                                             : PortsAppear::afterPolls;

    if (auto* list = p["nodes"].getArray())
    {
        for (const auto& item : *list)
        {
            // Reading a property of something that is not an object gives a void value, so this
            // may come before the type check. Entries without an id are dropped because findNode
            // and the device list work by id.
            const auto id = item["id"].toString();

            if (! item.isObject() || id.isEmpty())
                continue;

            Node node;
            node.instanceId = id;
            node.status = unsignedFrom (item["status"], 0);
            node.problem = unsignedFrom (item["problem"], 0);
            node.service = item["service"].toString();
            node.friendlyName = item["name"].toString();
            node.hasContainer = item["container"].isString();
            node.container = containerFrom (item["container"].toString());
            tree->nodes.push_back (node);
        }
    }

    if (auto* paths = p["interfaces"].getDynamicObject())
        for (const auto& entry : paths->getProperties())
            tree->interfaces[entry.name.toString()] = entry.value.toString();

    // An entry needs a call name; without an id it applies to every device, and without an error
    // its number is 0.
    if (auto* list = p["failures"].getArray())
        for (const auto& item : *list)
            if (item.isObject() && item["call"].toString().isNotEmpty())
                tree->failures.push_back ({ item["call"].toString(), item["id"].toString(),
                                            unsignedFrom (item["error"], 0) });

    return tree;
}

//==============================================================================
void SimulatedDeviceTree::record (const juce::String& call, const juce::String& instanceId)
{
    calls.add (instanceId.isEmpty() ? call : call + " " + instanceId);
}

// Keeps the order in which the calls were made, not that of the prefixes. The break stops a call
// from being listed twice when two prefixes fit, as "SetupDi" and "SetupDiSet" both do for
// SetupDiSetSelectedDriverW.
juce::StringArray SimulatedDeviceTree::callsStartingWith (const juce::StringArray& prefixes) const
{
    juce::StringArray result;

    for (const auto& call : calls)
        for (const auto& prefix : prefixes)
            if (call.startsWith (prefix))
            {
                result.add (call);
                break;
            }

    return result;
}

bool SimulatedDeviceTree::scriptedFailure (const juce::String& call, const juce::String& instanceId,
                                           std::uint32_t& error) const
{
    // The first fitting entry decides, so one for a single device must stand before a general one
    // for the same call. Entries are not used up: a call that fails once fails again each time it
    // is repeated.
    for (const auto& f : failures)
        if (f.call == call && (f.instanceId.isEmpty() || f.instanceId.equalsIgnoreCase (instanceId)))
        {
            error = f.error;
            return true;
        }

    return false;
}

// Common start of the calls on a set: finds its state, logs the call, then tests the handle and
// the scripted failures, in that order. An unknown or destroyed handle is therefore logged too.
// Callers may use state only after true. Before openDeviceInfo the set's id is empty, so only
// failures without an id can fit.
bool SimulatedDeviceTree::setupCall (const juce::String& call, DeviceInfoSet set, SetState*& state)
{
    const auto found = sets.find (set);
    state = found != sets.end() ? found->second.get() : nullptr;
    record (call, state != nullptr ? state->instanceId : juce::String());

    if (state == nullptr)
    {
        lastError = errorInvalidHandle;
        return false;
    }

    std::uint32_t error = 0;

    if (scriptedFailure (call, state->instanceId, error))
    {
        lastError = error;
        return false;
    }

    return true;
}

// Logs the query and answers the scripted code, or crSuccess when none fits. Since crSuccess is 0,
// an entry whose error is 0 lets the call go on; placed before a general failure, it exempts one
// device from it.
std::uint32_t SimulatedDeviceTree::cmCall (const juce::String& call, const juce::String& instanceId)
{
    record (call, instanceId);
    std::uint32_t error = 0;
    return scriptedFailure (call, instanceId, error) ? error : crSuccess;
}

// Compares ids without regard to case. The result points into the vector, so adding or removing
// nodes would invalidate it.
SimulatedDeviceTree::Node* SimulatedDeviceTree::findNode (const juce::String& instanceId)
{
    for (auto& node : nodes)
        if (node.instanceId.equalsIgnoreCase (instanceId))
            return &node;

    return nullptr;
}

// A device number is the node's position plus one, as locateDevNode hands it out, which leaves 0
// invalid. With three nodes, 1 to 3 are found, and 0 and 4 give null. Reordering nodes would make
// numbers already handed out point to other devices.
SimulatedDeviceTree::Node* SimulatedDeviceTree::nodeForDevInst (std::uint32_t devInst)
{
    return devInst >= 1 && devInst <= nodes.size() ? &nodes[devInst - 1] : nullptr;
}

//==============================================================================
bool SimulatedDeviceTree::readCurrentBuildNumber (juce::String& text)
{
    record ("RegGetValueW");
    std::uint32_t error = 0;

    if (! buildReadable || scriptedFailure ("RegGetValueW", {}, error))
        return false;

    text = buildNumber;
    return true;
}

std::uint32_t SimulatedDeviceTree::getWindowsDirectory (juce::String& path)
{
    record ("GetWindowsDirectoryW");
    std::uint32_t error = 0;

    if (scriptedFailure ("GetWindowsDirectoryW", {}, error))
        return 0;

    // Plays a buffer of 260 characters including the closing zero: 259 characters fit, while a
    // longer path is left unwritten and only its length is returned. The caller must therefore
    // compare the length before using the path.
    if (windowsDirectory.length() < 260)
        path = windowsDirectory;

    return (std::uint32_t) windowsDirectory.length();
}

bool SimulatedDeviceTree::fileExists (const juce::String& path)
{
    // The path takes the place of an instance id in the log. The lookup covers only the scenario's
    // file list, ignoring case, and not the disk.
    record ("GetFileAttributesW", path);
    return path.isNotEmpty() && files.contains (path, true);
}

std::uint32_t SimulatedDeviceTree::getTempPath (juce::String& path)
{
    // Neither logged nor open to scripted failures, unlike getWindowsDirectory.
    path = tempPath;
    return (std::uint32_t) tempPath.length();
}

bool SimulatedDeviceTree::appendToFile (const juce::String& path, const void* data, size_t size)
{
    // Writes to the real file system, so the repair's log can be read after a simulated run; the
    // scenario's file list does not change.
    return SafeFileAppender::append (path, data, size);
}

//==============================================================================
std::uint32_t SimulatedDeviceTree::getDeviceIdListSize (std::uint32_t& length, const juce::String& enumerator,
                                                        std::uint32_t flags)
{
    const auto cr = cmCall ("CM_Get_Device_ID_List_SizeW", {});

    if (cr != crSuccess)
        return cr;

    // Counts one closing zero, plus each id with its own zero: ids of 3 and 5 characters give 1 +
    // 4 + 6 = 11. Another enumerator or filter gives 1, the size of an empty list.
    length = 1;

    if (enumerator == "USB" && flags == idListFilterPresentEnumerator)
        for (const auto& node : nodes)
            length += (std::uint32_t) node.instanceId.length() + 1;

    return crSuccess;
}

std::uint32_t SimulatedDeviceTree::getDeviceIdList (const juce::String& enumerator, std::vector<wchar_t>& buffer,
                                                    std::uint32_t flags)
{
    const auto cr = cmCall ("CM_Get_Device_ID_ListW", {});

    if (cr != crSuccess)
        return cr;

    // A negative count means that it has not been loaded from the scenario yet. With listGrows 2,
    // the first two reads answer crBufferSmall and the third delivers the list, so the caller has
    // to repeat the size query and the read. Reads ended by a scripted failure do not count.
    if (listGrowsLeft < 0)
        listGrowsLeft = listGrows;

    // The race: a device arrived between the size query and this read.
    if (listGrowsLeft > 0)
    {
        --listGrowsLeft;
        return crBufferSmall;
    }

    std::vector<wchar_t> list;

    if (enumerator == "USB" && flags == idListFilterPresentEnumerator)
    {
        for (const auto& node : nodes)
        {
            for (auto c = node.instanceId.toWideCharPointer(); *c != 0; ++c)
                list.push_back (*c);

            list.push_back (0);
        }
    }

    // The empty id that ends the list; without nodes it is the whole list.
    list.push_back (0);

    // The list is built aside and checked first, so a buffer that is too small stays untouched. In
    // a larger one the rest is not written, which is why it must arrive zeroed.
    if (list.size() > buffer.size())
        return crBufferSmall;

    std::copy (list.begin(), list.end(), buffer.begin());
    return crSuccess;
}

std::uint32_t SimulatedDeviceTree::locateDevNode (std::uint32_t& devInst, const juce::String& instanceId)
{
    const auto cr = cmCall ("CM_Locate_DevNodeW", instanceId);

    if (cr != crSuccess)
        return cr;

    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].instanceId.equalsIgnoreCase (instanceId))
        {
            devInst = (std::uint32_t) i + 1;
            return crSuccess;
        }

    return crNoSuchDevnode;
}

std::uint32_t SimulatedDeviceTree::getDevNodeStatus (std::uint32_t& status, std::uint32_t& problem,
                                                     std::uint32_t devInst)
{
    auto* node = nodeForDevInst (devInst);
    // An unknown device number is logged without an id, and a scripted failure for all devices is
    // answered before crNoSuchDevnode.
    const auto cr = cmCall ("CM_Get_DevNode_Status", node != nullptr ? node->instanceId : juce::String());

    if (cr != crSuccess)
        return cr;
    if (node == nullptr)
        return crNoSuchDevnode;

    status = node->status;
    problem = node->problem;
    return crSuccess;
}

std::uint32_t SimulatedDeviceTree::getDevNodeService (juce::String& service, std::uint32_t devInst)
{
    auto* node = nodeForDevInst (devInst);
    const auto cr = cmCall ("CM_Get_DevNode_Registry_PropertyW", node != nullptr ? node->instanceId : juce::String());

    if (cr != crSuccess)
        return cr;
    if (node == nullptr)
        return crNoSuchDevnode;
    // An empty service stands for a device with no service value, which differs from a device that
    // does not exist.
    if (node->service.isEmpty())
        return crNoSuchValue;

    service = node->service;
    return crSuccess;
}

std::uint32_t SimulatedDeviceTree::getInterfaceInstanceId (juce::String& instanceId, const juce::String& interfacePath)
{
    // Here the interface path takes the place of the instance id, so a scripted failure for this
    // call must name the path.
    const auto cr = cmCall ("CM_Get_Device_Interface_PropertyW", interfacePath);

    if (cr != crSuccess)
        return cr;

    const auto found = interfaces.find (interfacePath);

    if (found == interfaces.end())
        return crNoSuchValue;

    instanceId = found->second;
    return crSuccess;
}

std::uint32_t SimulatedDeviceTree::getDevNodeContainerId (ContainerId& id, std::uint32_t& propertyType,
                                                          std::uint32_t devInst)
{
    auto* node = nodeForDevInst (devInst);
    const auto cr = cmCall ("CM_Get_DevNode_PropertyW", node != nullptr ? node->instanceId : juce::String());

    if (cr != crSuccess)
        return cr;
    if (node == nullptr)
        return crNoSuchDevnode;
    if (! node->hasContainer)
        return crNoSuchValue;

    id = node->container;
    propertyType = devPropTypeGuid;
    return crSuccess;
}

//==============================================================================
DriverRepairPlatform::DeviceInfoSet SimulatedDeviceTree::createDeviceInfoList()
{
    record ("SetupDiCreateDeviceInfoList");
    std::uint32_t error = 0;

    if (scriptedFailure ("SetupDiCreateDeviceInfoList", {}, error))
    {
        lastError = error;
        return nullptr;
    }

    auto state = std::make_unique<SetState>();
    // The state's own address serves as the handle. It is taken before the move, which empties the
    // local pointer but leaves the object where it is; the map then owns it until
    // destroyDeviceInfoList.
    DeviceInfoSet handle = state.get();
    sets[handle] = std::move (state);
    return handle;
}

bool SimulatedDeviceTree::openDeviceInfo (DeviceInfoSet set, const juce::String& instanceId)
{
    // Does not use setupCall, which would log and match failures by the id stored in the set; that
    // id is only filled in below, so the requested one is used.
    const auto found = sets.find (set);
    record ("SetupDiOpenDeviceInfoW", instanceId);

    if (found == sets.end())
    {
        lastError = errorInvalidHandle;
        return false;
    }

    std::uint32_t error = 0;

    if (scriptedFailure ("SetupDiOpenDeviceInfoW", instanceId, error))
    {
        lastError = error;
        return false;
    }

    if (findNode (instanceId) == nullptr)
    {
        lastError = errorNoSuchDevinst;
        return false;
    }

    // Stores the scenario's spelling of the id, so later log entries on this set do not depend on
    // the upper or lower case the caller used.
    found->second->instanceId = findNode (instanceId)->instanceId;
    found->second->opened = true;
    return true;
}

void SimulatedDeviceTree::destroyDeviceInfoList (DeviceInfoSet set)
{
    const auto found = sets.find (set);
    // Logged before the erase, which frees the state that holds the id. An unknown handle is
    // logged and otherwise ignored.
    record ("SetupDiDestroyDeviceInfoList", found != sets.end() ? found->second->instanceId : juce::String());

    if (found != sets.end())
        sets.erase (found);
}

bool SimulatedDeviceTree::getDeviceInstallParams (DeviceInfoSet set, InstallParams& params)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiGetDeviceInstallParamsW", set, state))
        return false;

    params = state->params;
    return true;
}

bool SimulatedDeviceTree::setDeviceInstallParams (DeviceInfoSet set, const InstallParams& params)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiSetDeviceInstallParamsW", set, state))
        return false;

    state->params = params;
    return true;
}

bool SimulatedDeviceTree::buildDriverInfoList (DeviceInfoSet set, std::uint32_t driverType)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiBuildDriverInfoList", set, state))
        return false;

    // Another list type is accepted here, but counts as no list, so enumDriverInfo then finds
    // nothing.
    state->driverListBuilt = (driverType == compatibleDriverList);
    return true;
}

// Finds a driver only at index 0 of a built compatible list, with the single-package flag set and
// the driver path among the scenario's files. The result is rewritten on each search: going on to
// index 1 after a find at 0 clears it, and setSelectedDriver then fails.
bool SimulatedDeviceTree::enumDriverInfo (DeviceInfoSet set, std::uint32_t driverType, std::uint32_t index)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiEnumDriverInfoW", set, state))
        return false;

    // Only the package named in the install parameters is searched, and it offers one driver.
    state->driverFound = state->driverListBuilt && driverType == compatibleDriverList && index == 0
                      && (state->params.flags & installFlagEnumSingleInf) != 0
                      && files.contains (state->params.driverPath, true);

    if (! state->driverFound)
        lastError = errorNoMoreItems;

    return state->driverFound;
}

bool SimulatedDeviceTree::setSelectedDriver (DeviceInfoSet set)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiSetSelectedDriverW", set, state))
        return false;

    // Selects what the last enumeration found, so enumDriverInfo must have succeeded just before.
    state->driverSelected = state->driverFound;

    if (! state->driverSelected)
        lastError = errorInvalidData;

    return state->driverSelected;
}

bool SimulatedDeviceTree::installDevice (DeviceInfoSet set, std::uint32_t, bool& rebootNeeded)
{
    SetState* state = nullptr;
    // Cleared before any check, so a failed install does not leave the caller's old value
    // standing.
    rebootNeeded = false;

    if (! setupCall ("DiInstallDevice", set, state))
        return false;

    if (! state->driverSelected)
    {
        lastError = errorInvalidData;
        return false;
    }

    auto* node = findNode (state->instanceId);
    // Installing changes the package and the service but not status or problem; the node still
    // reports its old state until callClassInstaller restarts it.
    node->installedPackage = state->params.driverPath;
    node->service = "usbmidi2";
    rebootNeeded = needReboot;
    return true;
}

bool SimulatedDeviceTree::setFriendlyName (DeviceInfoSet set, const juce::String& name)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiSetDeviceRegistryPropertyW", set, state))
        return false;

    // Needs a set opened by openDeviceInfo, whose stored id leads to the node. The name set here
    // is also the one visiblePorts later shows as the port's name.
    findNode (state->instanceId)->friendlyName = name;
    return true;
}

bool SimulatedDeviceTree::getFriendlyName (DeviceInfoSet set, juce::String& name)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiGetDeviceRegistryPropertyW", set, state))
        return false;

    const auto* node = findNode (state->instanceId);

    // An empty name is answered as a failure with an error number, so the caller can tell that no
    // name is stored.
    if (node->friendlyName.isEmpty())
    {
        lastError = errorInvalidData;
        return false;
    }

    name = node->friendlyName;
    return true;
}

bool SimulatedDeviceTree::setPropertyChangeParams (DeviceInfoSet set, std::uint32_t stateChange, std::uint32_t scope,
                                                   std::uint32_t hardwareProfile)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiSetClassInstallParamsW", set, state))
        return false;

    // Remembers only whether this was a global property change for hardware profile 0. Other
    // values succeed here and make callClassInstaller refuse the restart.
    state->propertyChangeSet = (stateChange == dicsPropChange && scope == dicsFlagGlobal && hardwareProfile == 0);
    return true;
}

bool SimulatedDeviceTree::callClassInstaller (DeviceInfoSet set, std::uint32_t installFunction)
{
    SetState* state = nullptr;

    if (! setupCall ("SetupDiCallClassInstaller", set, state))
        return false;

    // The restart needs setPropertyChangeParams first, as the class installer acts on the
    // parameters stored in the set.
    if (installFunction != difPropertyChange || ! state->propertyChangeSet)
    {
        lastError = errorInvalidData;
        return false;
    }

    // A restart with the new driver starts the node; its ports come later.
    auto* node = findNode (state->instanceId);

    // Without an installed package the node restarts but keeps its old status and problem, so a
    // restart alone repairs nothing.
    if (node->installedPackage.isNotEmpty())
    {
        node->status = statusStarted | statusDriverLoaded;
        node->problem = 0;
    }

    node->restarted = true;
    anyRestarted = true;
    // The count is shared by the whole tree: restarting a second node starts the wait again and
    // can hide the ports of the first until enough new reads have been made.
    inputReadsSinceRestart = 0;
    return true;
}

//==============================================================================
juce::StringArray SimulatedDeviceTree::visiblePorts (bool outputs) const
{
    // The scenario's own ports are listed at all times and come first, so their indexes stay the
    // same when ports of restarted nodes are added behind them.
    auto names = outputs ? midiOutputs : midiInputs;

    const bool shown = anyRestarted && inputReadsSinceRestart >= pollsUntilPorts
                    && (portsAppear == PortsAppear::afterPolls || (portsAppear == PortsAppear::inputOnly && ! outputs));

    if (shown)
        for (const auto& node : nodes)
            if (node.restarted && node.installedPackage.isNotEmpty())
                names.add (node.friendlyName);

    return names;
}

std::uint32_t SimulatedDeviceTree::getMidiInputCount()
{
    record ("midiInGetNumDevs");

    // Only this call moves the wait forward, and it counts before it looks. With pollsUntilPorts
    // 3, the first two counts after a restart leave the new port out and the third includes it;
    // output ports wait for these input reads too.
    if (anyRestarted)
        ++inputReadsSinceRestart;

    return (std::uint32_t) visiblePorts (false).size();
}

bool SimulatedDeviceTree::portName (bool outputs, std::uint32_t index, juce::String& name)
{
    record (outputs ? "midiOutGetDevCapsW" : "midiInGetDevCapsW");
    // The list is built anew for each name, so an index is checked against the ports visible now
    // and not against an earlier count.
    const auto names = visiblePorts (outputs);

    if (index >= (std::uint32_t) names.size())
        return false;

    name = names[(int) index];
    return true;
}

bool SimulatedDeviceTree::getMidiInputName (std::uint32_t index, juce::String& name)
{
    return portName (false, index, name);
}

std::uint32_t SimulatedDeviceTree::getMidiOutputCount()
{
    record ("midiOutGetNumDevs");
    return (std::uint32_t) visiblePorts (true).size();
}

bool SimulatedDeviceTree::getMidiOutputName (std::uint32_t index, juce::String& name)
{
    return portName (true, index, name);
}

DriverRepairPlatform::LocalTime SimulatedDeviceTree::getLocalTime()
{
    record ("GetLocalTime");
    return localTime;
}

// Returns at once and only adds to a simulated clock, so long waits cost a test no time. A
// negative time adds nothing but is logged as given, and getLocalTime does not move with this
// clock.
void SimulatedDeviceTree::sleep (int milliseconds)
{
    record ("Sleep", juce::String (milliseconds));
    clockMs += juce::jmax (0, milliseconds);
}

} // namespace Lumenstation
