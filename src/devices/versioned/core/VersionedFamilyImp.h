#pragma once

#include "VersionedStandardImp.h"
#include "devices/core/FamilyDescriptor.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"
#include <array>

namespace Lumenstation
{

/** How a family's implementation treats replies and names its pages: the part of its
    VersionedFamilyInfo that its descriptor does not hold. */
struct VersionedPageRules
{
    bool acknowledgesAboveParameters;       // a 7-byte reply above 0x67 acknowledges a block
    juce::NotificationType replyNotification;
    const char* firstPageName;
    const char* otherPageName;              // title of every other index
    int numPages;
    int lastSecondPageIndex;                // highest index giving the second page (0: none)
    int implementationVersion = 0x10000;    // the firmware generation the implementation serves
    bool logsIncoming = true;               // a log line per incoming message
    bool settingsRepliesAcknowledgeBlocks = false; // a settings reply also acknowledges a firmware block
    int syncPollIntervalMs = 100;           // how often the settings sync takes its next step
};

/** The implementation class of a family of the versioned generation, made from the family's
    descriptor (Self::descriptor()) and page rules (Self::rules): its frames, its VersionedFamilyInfo
    and the shared builders under the family's class name. Self adds its named builders, its pages
    and its own replies. Base is the shared implementation it builds on: the 5-byte families'
    VersionedStandardImp, or the sequencer families' VersionedSequencerImp. */
template <typename Self, typename Base = VersionedStandardImp>
class VersionedFamilyImp : public Base,
                           public VersionedCommonBuilders<Self>
{
public:
    explicit VersionedFamilyImp (AppEnvironment* sender) : Base (sender, familyInfo()) {}

    /** The frame 00 20 32 and the family address (the descriptor's). */
    static const VersionedFrame& frame()
    {
        static const VersionedFrame f { Self::descriptor().frame };
        return f;
    }

    /** The descriptor's second frame (Zorvin's favourites), or null. */
    static const VersionedFrame* secondFrame()
    {
        static const std::optional<VersionedFrame> f = Self::descriptor().secondFrame;
        return f ? &*f : nullptr;
    }

    /** The family's protocol constants, sync order and page titles. */
    static const VersionedFamilyInfo& familyInfo()
    {
        static const VersionedFamilyInfo info = []
        {
            const auto& d = Self::descriptor();
            const auto& r = Self::rules;
            VersionedFamilyInfo i { d.modelName, d.className, frame(), secondFrame(), d.frame.getHeader()[4],
                                    d.commands, d.secondCommands, d.blockSize, r.acknowledgesAboveParameters,
                                    r.replyNotification, r.firstPageName, r.otherPageName, r.numPages,
                                    r.lastSecondPageIndex, Self::settingsCatalogue(), Self::secondCatalogue() };
            i.implementationVersion = r.implementationVersion;
            i.logsIncoming = r.logsIncoming;
            i.settingsRepliesAcknowledgeBlocks = r.settingsRepliesAcknowledgeBlocks;
            i.syncPollIntervalMs = r.syncPollIntervalMs;
            return i;
        }();
        return info;
    }

    /** The second page's table; a family with a second page gives its own. */
    static const PanelCatalogue* secondCatalogue() { return nullptr; }

protected:
    using OutputBlock = std::array<juce::uint8, 24>;

    /** The long replies of a family whose device reports what it plays: the note report
        (status, note) goes to showNote; the 7-bit packed output report, when it unpacks to at
        least minBytes, goes to showOutputs as the unpacked block (a longer payload is cut to the
        block); a shorter one is not a report and is logged and dropped. */
    template <typename ShowNote, typename ShowOutputs>
    static void handleMonitorReply (const juce::uint8* data, int size, int noteCommand, int outputCommand, int minBytes,
                                    ShowNote&& showNote, ShowOutputs&& showOutputs)
    {
        const auto reply = frame().parse (data, size);
        if (! reply || reply.payloadSize < 2)
            return;

        if (reply.command == noteCommand)
        {
            showNote (reply.payload[0], reply.payload[1]);
            return;
        }

        if (reply.command != outputCommand)
            return;

        OutputBlock block {};
        const int unpacked = reply.unpackPayload (block.data(), (int) block.size());
        if (unpacked < minBytes)
        {
            juce::Logger::writeToLog (juce::String (Self::descriptor().className) + "::handleLongReply : output report of "
                                      + juce::String (unpacked) + " bytes ignored");
            return;
        }

        showOutputs (block);
    }
};

/** A named builder of a one-byte setting: X (builderName, command) of a family's command list. */
#define LUMEN_BYTE_BUILDER(builderName, command) \
    static juce::MidiMessage builderName (juce::uint8 value, bool omitValue) { return frame().build (command, value, omitValue); }

} // namespace Lumenstation
