#pragma once

#include "platform/driverrepair/SimulatedDeviceTree.h"
#include <juce_core/juce_core.h>
#include <cstdlib>

namespace Lumenstation::test
{

// Instance ids of the Quenta's nodes in the simulated trees below.
inline const juce::String quentaMidi1 = "USB\\VID_1397&PID_12CF&MI_00\\7&1A2B3C&0&0000";
inline const juce::String quentaMidi2 = "USB\\VID_1397&PID_12CF&MI_00\\7&4D5E6F&0&0000";
inline const juce::String quentaParent = "USB\\VID_1397&PID_12CF\\QN0001";
inline const juce::String packagePath = "C:\\Windows\\INF\\usbmidi2.inf";

/** Sets (or, given null, removes) an environment variable for one scope and
    restores it afterwards. */
struct ScopedEnvironment
{
    ScopedEnvironment (const char* n, const char* value) : name (n)
    {
        if (const char* old = std::getenv (n))
            previous = juce::String (old), hadValue = true;

        if (value != nullptr)
            ::setenv (n, value, 1);
        else
            ::unsetenv (n);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv (name, previous.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    juce::String previous;
    bool hadValue = false;
};

/** A simulated Windows 11 tree with the driver package and its log in a fresh
    temporary folder. */
struct DriverRepairTestTree
{
    juce::TemporaryFile folder;
    SimulatedDeviceTree tree;

    DriverRepairTestTree()
    {
        folder.getFile().createDirectory();
        tree.tempPath = folder.getFile().getFullPathName() + juce::File::getSeparatorString();
        tree.files.add (packagePath);
    }

    ~DriverRepairTestTree() { folder.getFile().deleteRecursively(); }

    /** Adds a node; a Quenta MIDI interface by default stuck on the audio service. */
    SimulatedDeviceTree::Node& addNode (const juce::String& id, std::uint32_t status = 0x400,
                                        std::uint32_t problem = 10, const juce::String& service = "usbaudio",
                                        const juce::String& name = "Quenta")
    {
        SimulatedDeviceTree::Node node;
        node.instanceId = id;
        node.status = status;
        node.problem = problem;
        node.service = service;
        node.friendlyName = name;
        tree.nodes.push_back (node);
        return tree.nodes.back();
    }

    juce::File logFile() const { return folder.getFile().getChildFile ("Quenta-Fix.log"); }

    /** The log's lines, split at CR LF; a tail without CR LF is returned as
        "<unterminated>" plus its text so tests see it. */
    juce::StringArray logLines() const
    {
        auto text = logFile().loadFileAsString();
        juce::StringArray lines;

        for (int end; (end = text.indexOf ("\r\n")) >= 0; text = text.substring (end + 2))
            lines.add (text.substring (0, end));

        if (text.isNotEmpty())
            lines.add ("<unterminated>" + text);

        return lines;
    }
};

} // namespace Lumenstation::test
