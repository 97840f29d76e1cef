/*
 * Keeps a graph of plug-in instances as an XML document, together with the windows opened on its
 * nodes. Nodes arrive one at a time through an asynchronous creation that ends in
 * finishAddingPlugin, or together from restoreFromGraphXml, which makes and checks each instance
 * before it touches the current graph. Graph broadcasts and direct calls to changed() mark the
 * document as edited; starting or loading one stops listening and posts a function that clears the
 * mark and listens again. The free functions at the end keep a separate list of scaling choices in
 * the user settings.
 */
#include "PluginGraph.h"
#include "InternalPluginFormat.h"
#include "platform/DialogLayer.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"

namespace Lumenstation::PluginHost
{

namespace
{
    constexpr const char* recentFilesKey = "recentFilterGraphFiles";
    constexpr const char* autoScaleKey = "autoScalePlugins";
    constexpr int maxRecentFiles = 10;
    const juce::String notAGraphFile { "Not a valid mainProcessor file" };

    // Rebuilds the list from the settings on each call, so nothing is cached between calls. Null
    // settings give an empty list with the same limit.
    juce::RecentlyOpenedFilesList readRecentFiles (const juce::PropertySet* settings)
    {
        juce::RecentlyOpenedFilesList list;
        list.setMaxNumberOfItems (maxRecentFiles);

        if (settings != nullptr)
            list.restoreFromString (settings->getValue (recentFilesKey));

        return list;
    }
}

juce::File PluginGraph::defaultGraphFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("state.filtergraph");
}

// These names are also the endings of node property keys and file attributes, such as
// "uiopen_Normal". Changing one means that the window state saved under the old name is no longer
// found.
const juce::StringArray& PluginGraph::windowKindNames()
{
    static const juce::StringArray names { "Normal", "Generic", "Programs", "IO", "Debug" };
    return names;
}

PluginGraph::PluginGraph (juce::AudioPluginFormatManager& manager, juce::PropertySet* userSettings,
                          const juce::KnownPluginList* known)
    : juce::FileBasedDocument (fileExtension, fileWildcard, "Load a preset", "Save a preset"),
      processorGraph (std::make_unique<juce::AudioProcessorGraph>()),
      formatManager (manager), settings (userSettings), knownPlugins (known)
{
    // Member initialisers have run by now, so the graph and self exist for the creation requests
    // made here. The default nodes themselves arrive later, when the message loop delivers the
    // callbacks.
    startNewGraph();
    processorGraph->addListener (this);
}

PluginGraph::~PluginGraph()
{
    // Goes first: from here on, each posted function or creation callback still waiting fails to
    // lock its weak pointer and does nothing.
    self.reset();
    // Both registrations end before the clear, so that removing the nodes cannot call back into a
    // document that is being destroyed.
    processorGraph->removeListener (this);
    processorGraph->removeChangeListener (this);
    processorGraph->clear();
    // The windows were given openWindows and this document when they were made, so they are
    // deleted while both still exist.
    while (! openWindows.isEmpty())
        openWindows.removeLast();
    processorGraph.reset();
}

//==============================================================================
void PluginGraph::addPluginAt (const juce::PluginDescription& description, juce::Point<double> position)
{
    // Sample rate and block size are those at the time of the request. The callback holds only a
    // weak pointer, so an instance that arrives after the document has gone is simply destroyed
    // with the callback's argument.
    formatManager.createPluginInstanceAsync (
        description, processorGraph->getSampleRate(), processorGraph->getBlockSize(),
        [alive = std::weak_ptr<PluginGraph*> (self), position] (std::unique_ptr<juce::AudioPluginInstance> instance,
                                                                const juce::String& error)
        {
            if (auto document = alive.lock())
                (*document)->finishAddingPlugin (std::move (instance), error, position);
        });
}

void PluginGraph::finishAddingPlugin (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                                      juce::Point<double> position)
{
    if (instance == nullptr)
    {
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Couldn't create plugin"), error);
        return;
    }

    // Done while the instance is still outside the graph, so the node joins with the buses it will
    // use.
    instance->enableAllBuses();

    // The empty ID lets the graph number the node itself, unlike loading, which has to bring back
    // the saved IDs.
    if (auto node = processorGraph->addNode (std::move (instance), {}, juce::AudioProcessorGraph::UpdateKind::sync))
    {
        node->properties.set ("x", position.x);
        node->properties.set ("y", position.y);
        changed();
    }
}

void PluginGraph::storeNodePosition (NodeID id, juce::Point<double> position)
{
    if (auto* node = processorGraph->getNodeForId (id))
    {
        // Positions are fractions of the panel, so a drag to (1.2, -0.1) is stored as (1.0, 0.0).
        node->properties.set ("x", juce::jlimit (0.0, 1.0, position.x));
        node->properties.set ("y", juce::jlimit (0.0, 1.0, position.y));
    }
}

juce::Point<double> PluginGraph::readNodePosition (NodeID id) const
{
    // A node without stored coordinates reads as (0, 0), the same as an unknown node, so the
    // result cannot tell the two apart.
    if (auto* node = processorGraph->getNodeForId (id))
        return { (double) node->properties.getWithDefault ("x", 0.0), (double) node->properties.getWithDefault ("y", 0.0) };

    return {};
}

juce::AudioProcessorGraph::Node::Ptr PluginGraph::findNodeByName (const juce::String& name) const
{
    for (auto* node : processorGraph->getNodes())
        if (auto* processor = node->getProcessor(); processor != nullptr && processor->getName().equalsIgnoreCase (name))
            return node;

    return nullptr;
}

PluginWindow* PluginGraph::openWindowFor (juce::AudioProcessorGraph::Node::Ptr node, PluginWindow::Kind kind)
{
    if (node == nullptr)
        return nullptr;

    // The match is on node and kind together, so one node can have a "Normal" and a "Generic"
    // window at once, but not two of the same kind.
    for (auto* window : openWindows)
        if (window->node == node && window->kind == kind)
            return window;

    auto* plugin = dynamic_cast<juce::AudioPluginInstance*> (node->getProcessor());
    if (plugin == nullptr)
        return nullptr;

    const auto description = plugin->getPluginDescription();
    // Only internal plug-ins are turned away for lack of an editor; one of another format still
    // gets its window.
    if (! plugin->hasEditor() && description.pluginFormatName == "Internal")
    {
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "No GUI detected",
                                                "No GUI detected for plugin : " + description.name);
        return nullptr;
    }

    // Kept in a local until the function returns, so that it is alive while the window is
    // constructed on the next line.
    const auto disabler = makeDpiDisablerFor (description, settings);
    return openWindows.add (new PluginWindow (node, kind, openWindows, this));
}

bool PluginGraph::closeAllWindows()
{
    // Read before the clear, after which the array is empty whatever it held.
    const auto any = ! openWindows.isEmpty();
    openWindows.clear();
    return any;
}

void PluginGraph::clearGraph()
{
    closeAllWindows();
    processorGraph->clear();
    changed();
}

// Order matters here. The clear marks the document changed and may queue a broadcast, the listener
// then comes off so that neither this broadcast nor those of the two default nodes are heard, and
// the posted function clears the mark last.
void PluginGraph::startNewGraph()
{
    clearGraph();
    setFile ({});
    processorGraph->removeChangeListener (this);

    // Relies on the format listing the two default types first, in this order. The positions put
    // the first near the top of the panel and the second near the bottom, both centred.
    InternalPluginFormat internalFormat;
    const auto& types = internalFormat.getInternalTypes();
    addPluginAt (types[0], { 0.5, 0.025 });
    addPluginAt (types[1], { 0.5, 0.975 });

    resumeListeningWhenSettled();
}

void PluginGraph::detachUntilSettled()
{
    processorGraph->removeChangeListener (this);
    resumeListeningWhenSettled();
}

void PluginGraph::resumeListeningWhenSettled()
{
    // Posted after the requests and changes already queued, so the document ends up unchanged.
    juce::MessageManager::callAsync ([alive = std::weak_ptr<PluginGraph*> (self)]
    {
        // A document restarted or loaded twice in a row has two of these waiting. Adding a
        // listener that is already registered has no effect, so changes are still heard once.
        if (auto document = alive.lock())
        {
            (*document)->setChangedFlag (false);
            (*document)->processorGraph->addChangeListener (*document);
        }
    });
}

void PluginGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    changed();

    // Runs backwards because removing an entry shifts the ones after it. Comparing the node
    // itself, not just looking up its ID, also closes a window whose ID now belongs to another
    // node.
    for (int i = openWindows.size(); --i >= 0;)
        if (processorGraph->getNodeForId (openWindows.getUnchecked (i)->node->nodeID) != openWindows.getUnchecked (i)->node)
            openWindows.remove (i);
}

//==============================================================================
juce::String PluginGraph::getDocumentTitle()
{
    // Asks the disk, not just the path: a document whose file has been deleted since is titled
    // "Unnamed" again.
    return getFile().exists() ? getFile().getFileNameWithoutExtension() : juce::String ("Unnamed");
}

juce::Result PluginGraph::saveDocument (const juce::File& file)
{
    auto xml = createGraphXml();

    // writeTo goes through a temporary sibling that replaces the file only when complete.
    return xml->writeTo (file, {}) ? juce::Result::ok() : juce::Result::fail ("Couldn't write to the file");
}

// Reads under a size limit, parses, and checks the root tag before handing over to
// restoreFromGraphXml. A failure in any of these steps returns before the graph is touched.
juce::Result PluginGraph::loadDocument (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // A file that is there but refused unread (too large, not a regular file) says why.
    if (auto loaded = loadBoundedFile (file, (juce::int64) SafeText::defaultMaxBytes, bytes); loaded.failed())
        return juce::Result::fail (file.existsAsFile() ? notAGraphFile + ": " + loaded.getErrorMessage() : notAGraphFile);

    const auto xml = SafeText::parseXml (bytes.getData(), bytes.getSize());

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("FILTERGRAPH"))
        return juce::Result::fail (notAGraphFile);

    return restoreFromGraphXml (*xml);
}

juce::File PluginGraph::getLastDocumentOpened()
{
    auto list = readRecentFiles (settings);
    return list.getNumFiles() > 0 ? list.getFile (0) : juce::File();
}

void PluginGraph::setLastDocumentOpened (const juce::File& file)
{
    if (settings == nullptr)
        return;

    // Reads the stored list again, so entries written there by others are kept. Adding a file that
    // is already listed moves it to the front, and the oldest entry drops out beyond the limit.
    auto list = readRecentFiles (settings);
    list.addFile (file);
    settings->setValue (recentFilesKey, list.toString());
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PluginGraph::createBusLayoutXml (const juce::AudioProcessor::BusesLayout& layout,
                                                                 bool isInput)
{
    // Writes one BUS per bus, in order. An empty channel set becomes the word "disabled", because
    // readBusLayout refuses any other text that gives no channels. A stereo bus followed by a
    // disabled one is written as index 0 "L R" and index 1 "disabled".
    auto xml = std::make_unique<juce::XmlElement> (isInput ? "INPUTS" : "OUTPUTS");
    const auto& sets = isInput ? layout.inputBuses : layout.outputBuses;

    for (int i = 0; i < sets.size(); ++i)
    {
        auto* bus = xml->createNewChildElement ("BUS");
        bus->setAttribute ("index", i);
        bus->setAttribute ("layout", sets[i].size() > 0 ? sets[i].getSpeakerArrangementAsString() : juce::String ("disabled"));
    }

    return xml;
}

// Returns null for a node whose processor is not a plug-in instance, and createGraphXml then
// leaves it out.
std::unique_ptr<juce::XmlElement> PluginGraph::createNodeXml (juce::AudioProcessorGraph::Node& node) const
{
    auto* plugin = dynamic_cast<juce::AudioPluginInstance*> (node.getProcessor());
    if (plugin == nullptr)
        return {};

    auto xml = std::make_unique<juce::XmlElement> ("FILTER");
    // Written as text to keep the full unsigned 32-bit range. As a signed int, an ID above
    // 2147483647 would turn negative and fail the range check on loading.
    xml->setAttribute ("uid", juce::String (node.nodeID.uid));
    xml->setAttribute ("x", node.properties["x"].toString());
    xml->setAttribute ("y", node.properties["y"].toString());

    for (const auto& kind : windowKindNames())
    {
        // The open flag decides for all three keys: a kind without it writes no position either,
        // and loading applies the same rule.
        if (node.properties.contains ("uiopen_" + kind))
        {
            for (const auto& key : { "uiLastX_" + kind, "uiLastY_" + kind, "uiopen_" + kind })
                xml->setAttribute (key, node.properties[juce::Identifier (key)].toString());
        }
    }

    // The parent element takes ownership of the released child, here and in the calls below.
    xml->addChildElement (plugin->getPluginDescription().createXml().release());

    // The state is stored as a byte count, a dot and the encoded characters, the form
    // decodeStateText checks. An empty state becomes "0.", which loads as zero bytes.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    xml->createNewChildElement ("STATE")->addTextElement (state.toBase64Encoding());

    const auto layout = plugin->getBusesLayout();
    auto* layoutXml = xml->createNewChildElement ("LAYOUT");
    layoutXml->addChildElement (createBusLayoutXml (layout, true).release());
    layoutXml->addChildElement (createBusLayoutXml (layout, false).release());
    return xml;
}

std::unique_ptr<juce::XmlElement> PluginGraph::createGraphXml() const
{
    auto xml = std::make_unique<juce::XmlElement> ("FILTERGRAPH");

    for (auto* node : processorGraph->getNodes())
        if (auto nodeXml = createNodeXml (*node))
            xml->addChildElement (nodeXml.release());

    // The uids are the only link between a connection and its nodes, so they have to match those
    // written in the FILTER elements. A MIDI connection carries midiChannelIndex as its channel on
    // both ends.
    for (const auto& connection : processorGraph->getConnections())
    {
        auto* e = xml->createNewChildElement ("CONNECTION");
        e->setAttribute ("srcFilter", juce::String (connection.source.nodeID.uid));
        e->setAttribute ("srcChannel", connection.source.channelIndex);
        e->setAttribute ("dstFilter", juce::String (connection.destination.nodeID.uid));
        e->setAttribute ("dstChannel", connection.destination.channelIndex);
    }

    return xml;
}

//==============================================================================
namespace
{
    /** A whole decimal number of the text, within the range, or nothing. */
    std::optional<juce::int64> wholeNumber (const juce::XmlElement& e, const char* attribute, juce::int64 min, juce::int64 max)
    {
        const auto text = e.getStringAttribute (attribute).trim();
        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        // A missing attribute reads as empty text and gives nothing, as do "-", "+7" and "4.0"; "
        // 42 " gives 42. Twelve digits at most keep the conversion below far from overflowing 64
        // bits.
        if (digits.isEmpty() || digits.length() > 12 || ! digits.containsOnly ("0123456789"))
            return {};

        const auto value = text.getLargeIntValue();
        return value >= min && value <= max ? std::optional<juce::int64> (value) : std::nullopt;
    }

    /** The memory-block text form: a byte count, '.', then exactly the characters of the
        framework's six-bit alphabet that the count needs. The framework's own reader takes any
        count, so a file could make it allocate gigabytes or a negative size. */
    bool decodeStateText (const juce::String& text, juce::MemoryBlock& block)
    {
        static const juce::String alphabet (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
        // The first dot is the separator. The alphabet contains a dot too, so later ones are data.
        const auto dot = text.indexOfChar ('.');
        const auto count = text.substring (0, dot);
        const auto chars = text.substring (dot + 1);

        // Refuses text with no dot or no count, and limits the count to eight digits, so the
        // multiplication by 8 below cannot overflow.
        if (dot <= 0 || dot > 8 || ! count.containsOnly ("0123456789") || ! chars.containsOnly (alphabet))
            return false;

        const auto bytes = count.getLargeIntValue();
        // Six bits per character, rounded up: 4 bytes are 32 bits and need (32 + 5) / 6 = 6
        // characters. The size is checked before the framework's reader allocates anything.
        return bytes <= (juce::int64) SafeText::defaultMaxBytes && chars.length() == (bytes * 8 + 5) / 6
            && block.fromBase64Encoding (text);
    }

    // Expects the instance's current layout and overwrites just the buses the file names, so a
    // file without a LAYOUT, or with only some buses, leaves the rest as they are.
    juce::Result readBusLayout (const juce::XmlElement* layoutXml, juce::AudioProcessor::BusesLayout& layout)
    {
        if (layoutXml == nullptr)
            return juce::Result::ok();

        for (const auto isInput : { true, false })
        {
            auto& sets = isInput ? layout.inputBuses : layout.outputBuses;

            if (auto* side = layoutXml->getChildByName (isInput ? "INPUTS" : "OUTPUTS"))
            {
                for (auto* bus : side->getChildWithTagNameIterator ("BUS"))
                {
                    // On a side without buses the upper bound is -1, so no index fits and any BUS
                    // entry there fails the load.
                    const auto index = wholeNumber (*bus, "index", 0, sets.size() - 1);
                    const auto text = bus->getStringAttribute ("layout");
                    const auto set = text == "disabled" ? juce::AudioChannelSet()
                                                        : juce::AudioChannelSet::fromAbbreviatedString (text);

                    // Unreadable text also gives an empty set, so only the literal "disabled" may
                    // stand for a bus without channels.
                    if (! index.has_value() || (set.size() == 0 && text != "disabled"))
                        return juce::Result::fail ("A bus layout of the file is not valid");

                    sets.getReference ((int) *index) = set;
                }
            }
        }

        return juce::Result::ok();
    }
}

std::unique_ptr<juce::AudioPluginInstance> PluginGraph::createForLoading (const juce::PluginDescription& description,
                                                                         juce::String& error)
{
    // Only the host's own types, or plug-ins the user's known list already holds: a document
    // never makes the host load a plug-in file it names.
    auto toCreate = description;
    bool allowed = false;

    // Needs both the matching format name and the actual internal class, so the name in the
    // document is not enough by itself.
    for (auto* format : formatManager.getFormats())
        if (format->getName() == description.pluginFormatName && dynamic_cast<InternalPluginFormat*> (format) != nullptr)
            allowed = true;

    // The document's description only serves to look up the entry. The instance is then made from
    // the list's own description.
    if (! allowed && knownPlugins != nullptr)
        if (auto known = knownPlugins->getTypeForIdentifierString (description.createIdentifierString()))
            toCreate = *known, allowed = true;

    if (! allowed)
    {
        error = "Not an internal or known plugin";
        return {};
    }

    // Created synchronously, unlike in addPluginAt, because the caller must know that each plug-in
    // can be made before it gives up the old graph.
    return formatManager.createPluginInstance (toCreate, processorGraph->getSampleRate(),
                                               processorGraph->getBlockSize(), error);
}

juce::Result PluginGraph::restoreFromGraphXml (const juce::XmlElement& xml)
{
    struct LoadedNode
    {
        NodeID id;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::NamedValueSet properties;
    };

    // Owns the new instances until they enter the graph, so an early return from the loop below
    // destroys them and leaves the current graph alone.
    std::vector<LoadedNode> loaded;

    for (auto* filter : xml.getChildWithTagNameIterator ("FILTER"))
    {
        const auto uid = wholeNumber (*filter, "uid", 1, 0xFFFFFFFFll);
        juce::PluginDescription description;
        auto* pluginXml = filter->getChildByName ("PLUGIN");

        if (! uid.has_value() || pluginXml == nullptr || ! description.loadFromXml (*pluginXml))
            return juce::Result::fail (notAGraphFile);

        const NodeID id { (juce::uint32) *uid };
        // Connections name their nodes by uid alone, so two FILTER elements sharing one would make
        // them ambiguous.
        for (const auto& other : loaded)
            if (other.id == id)
                return juce::Result::fail (notAGraphFile);

        juce::String error;
        auto instance = createForLoading (description, error);

        if (instance == nullptr)
            return juce::Result::fail (TRANS ("Couldn't create plugin") + " \"" + description.name + "\": " + error);

        juce::MemoryBlock state;
        if (auto* stateXml = filter->getChildByName ("STATE"))
        {
            // A FILTER without a STATE is accepted and keeps the plug-in's initial state, while a
            // malformed one refuses the whole file.
            if (! decodeStateText (stateXml->getAllSubText().trim(), state))
                return juce::Result::fail (notAGraphFile);

            // The count has at most eight digits, so the cast to int cannot overflow.
            if (state.getSize() > 0)
                instance->setStateInformation (state.getData(), (int) state.getSize());
        }

        // Taken after the state is restored, since that may itself change the buses.
        auto layout = instance->getBusesLayout();
        if (auto r = readBusLayout (filter->getChildByName ("LAYOUT"), layout); r.failed())
            return r;

        // A layout the plug-in no longer takes (or the I/O nodes of another device) keeps its own.
        if (layout != instance->getBusesLayout() && ! instance->setBusesLayout (layout))
            juce::Logger::writeToLog ("PluginGraph::restoreFromGraphXml : the saved bus layout of \""
                                      + description.name + "\" is not supported; its current one is kept");

        // A missing coordinate reads as 0. Finite values are kept as they are, without the clamp
        // of storeNodePosition.
        const auto x = filter->getDoubleAttribute ("x"), y = filter->getDoubleAttribute ("y");
        if (! std::isfinite (x) || ! std::isfinite (y))
            return juce::Result::fail (notAGraphFile);

        LoadedNode node { id, std::move (instance), {} };
        node.properties.set ("x", x);
        node.properties.set ("y", y);

        for (const auto& kind : windowKindNames())
        {
            if (! filter->hasAttribute ("uiopen_" + kind))
                continue;

            node.properties.set ("uiopen_" + kind, filter->getBoolAttribute ("uiopen_" + kind));

            // A bad position is dropped instead of failing the load: with "uiLastX_Normal" set to
            // "250.5", only that key is left out.
            for (const auto& key : { "uiLastX_" + kind, "uiLastY_" + kind })
                if (const auto position = wholeNumber (*filter, key.toRawUTF8(), -100000, 100000))
                    node.properties.set (key, (int) *position);
        }

        loaded.push_back (std::move (node));
    }

    // Everything could be made: replace the graph. Only now does the document stop listening
    // until the rebuild has settled, which then marks it unchanged; a refused file leaves the
    // graph and its unsaved changes as they were. Every node leaves the graph, so its windows
    // close now: the change broadcast that would close them is not heard while detached.
    detachUntilSettled();
    closeAllWindows();
    processorGraph->clear();

    // Adds the nodes under their saved IDs, before the connections, which look them up by these
    // IDs.
    for (auto& node : loaded)
        if (auto added = processorGraph->addNode (std::move (node.instance), node.id, juce::AudioProcessorGraph::UpdateKind::sync))
            added->properties = node.properties;

    for (auto* c : xml.getChildWithTagNameIterator ("CONNECTION"))
    {
        const auto src = wholeNumber (*c, "srcFilter", 1, 0xFFFFFFFFll), dst = wholeNumber (*c, "dstFilter", 1, 0xFFFFFFFFll);
        // The upper bound is included because midiChannelIndex itself marks a MIDI pin.
        const auto srcChannel = wholeNumber (*c, "srcChannel", 0, midiChannelIndex);
        const auto dstChannel = wholeNumber (*c, "dstChannel", 0, midiChannelIndex);

        // Connections to missing nodes or pins are skipped; addConnection checks them.
        if (src && dst && srcChannel && dstChannel)
            processorGraph->addConnection ({ { NodeID { (juce::uint32) *src }, (int) *srcChannel },
                                             { NodeID { (juce::uint32) *dst }, (int) *dstChannel } },
                                           juce::AudioProcessorGraph::UpdateKind::sync);
    }

    // This mark does not last: the function posted by detachUntilSettled clears it once the queued
    // changes have been delivered.
    changed();
    return juce::Result::ok();
}

//==============================================================================
juce::String autoScaleChoiceText (int choice)
{
    // Any choice other than 0 or 1 gives empty text, which autoScaleChoiceFor reads back as 2.
    return choice == 0 ? "0" : choice == 1 ? "1" : "";
}

namespace
{
    // Drops blank lines, so a missing setting gives an empty list. Runs backwards because each
    // removal shifts the later lines.
    juce::StringArray autoScaleLines (const juce::PropertySet& settings)
    {
        juce::StringArray lines;
        lines.addLines (settings.getValue (autoScaleKey));

        for (int i = lines.size(); --i >= 0;)
            if (lines[i].trim().isEmpty())
                lines.remove (i);

        return lines;
    }

    int findAutoScaleLine (const juce::StringArray& lines, const juce::String& identifier)
    {
        // Splits at the last ':' because identifiers may contain one: "a:b:1" belongs to "a:b",
        // not to "a". A line without ':' comes back whole from upToLastOccurrenceOf, so the second
        // test keeps it from matching.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].upToLastOccurrenceOf (":", false, false) == identifier && lines[i].containsChar (':'))
                return i;

        return -1;
    }
}

// Edits one line and writes the whole list back. From "A:0" and "B:1", choice 0 for B gives "A:0"
// and "B:0", while choice 2 for A leaves just "B:1".
void storeAutoScaleChoice (juce::PropertySet& settings, const juce::String& identifier, int choice)
{
    auto lines = autoScaleLines (settings);
    const auto index = findAutoScaleLine (lines, identifier);

    if (choice == 2 && index >= 0)
        lines.remove (index);
    else if (index >= 0)
        lines.set (index, identifier + ":" + autoScaleChoiceText (choice));
    else
        lines.add (identifier + ":" + autoScaleChoiceText (choice));

    settings.setValue (autoScaleKey, lines.joinIntoString ("\n"));
}

int autoScaleChoiceFor (const juce::PropertySet& settings, const juce::String& identifier)
{
    const auto lines = autoScaleLines (settings);
    const auto index = findAutoScaleLine (lines, identifier);

    if (index < 0)
        return 2;

    // Compared exactly, so "id:" and "id: 1" both count as 2.
    const auto value = lines[index].fromLastOccurrenceOf (":", false, false);
    return value == "0" ? 0 : value == "1" ? 1 : 2;
}

} // namespace Lumenstation::PluginHost
