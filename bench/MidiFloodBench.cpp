// A flood of SysEx through the MIDI road into the MIDI monitor's table: a thread
// sends 10,000 messages of 200 bytes a second, as a port's MIDI thread would, while
// the message thread hands them over. Prints the longest stall of the message
// thread and what the monitor holds; asserts nothing.
//   bench_midi_flood [seconds] [messages per second] [bytes per message]

#include "devices/core/Device.h"
#include "devices/core/MidiRouter.h"
#include "diagnostics/MidiLogTableComponent.h"

#include <atomic>
#include <thread>

using namespace Lumenstation;

namespace
{
// Paces a producer thread against a message loop that runs on the main thread. The producer hands
// one prepared message to the router again and again; the router reaches the counting device and
// the monitor table through its host, while a timer on the same loop records gaps. The main thread
// dispatches until the producer has finished and the queue is empty, joins it, and only then reads
// the totals.
struct CountingDevice : Device
{
    void processIncomingMidi() override
    {
        for (auto& m : processingMessages)
            bytes += m.getRawDataSize();
        messages += processingMessages.size();
    }

    juce::int64 bytes = 0;
    int messages = 0;
};

struct MonitorHost : MidiRouter::Host
{
    void writeToFileLog (const juce::String&) override {}
    void addMonitorRow (const juce::String& direction, const juce::String& data, const juce::String& description) override
    {
        table.addItem (direction, data, description);
        ++rowsAdded;
    }
    Device* getReceivingDevice() override { return &device; }
    void showActivity (bool) override {}

    MidiLogTableComponent table;
    CountingDevice device;
    // Counts calls rather than rows kept, so the report can set it beside the table's own row
    // count.
    int rowsAdded = 0;
};

/** Notes the longest gap between its callbacks: the message thread's longest stall. */
struct StallMeter : juce::Timer
{
    StallMeter() { startTimer (1); }
    ~StallMeter() override { stopTimer(); }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // Zero means no callback has run yet, so the first one only sets the starting point. The
        // gap includes the timer's own 1 ms interval, so an idle loop does not read as zero.
        if (last > 0.0)
            longest = juce::jmax (longest, now - last);
        last = now;
    }

    double last = 0.0, longest = 0.0;
};

// Takes the text after the colon, trims it and reads the leading digits, so "VmRSS:  5120 kB"
// gives 5120. Gives -1 where no such line can be read.
juce::int64 residentKilobytes()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    for (auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return -1;
}

juce::int64 monitorTextBytes (MidiLogTableComponent& table)
{
    juce::int64 total = 0;
    for (int row = 0; row < table.getNumRows(); ++row)
        for (int column = 2; column <= 4; ++column)
            total += (juce::int64) table.getCellText (row, column).getNumBytesAsUTF8();
    return total;
}
}

int main (int argc, char* argv[])
{
    // Text that is not a number reads as 0 and is raised to the lower limit, here half a second.
    const double seconds = argc > 1 ? juce::jlimit (0.5, 600.0, juce::String (argv[1]).getDoubleValue()) : 3.0;
    const int perSecond = argc > 2 ? juce::jlimit (1, 1000000, juce::String (argv[2]).getIntValue()) : 10000;
    const int messageBytes = argc > 3 ? juce::jlimit (3, 65536, juce::String (argv[3]).getIntValue()) : 200;

    const juce::ScopedJuceInitialiser_GUI framework;
    auto* messageManager = juce::MessageManager::getInstance();

    MonitorHost host;
    host.table.setSize (600, 400);
    MidiRouter router (host);
    StallMeter stalls;

    // The SysEx start and end bytes are added around the body, so 200 bytes need a body of 198.
    // The lower limit of 3 leaves one body byte.
    std::vector<juce::uint8> body ((size_t) messageBytes - 2, 0x2A);
    const auto message = juce::MidiMessage::createSysExMessage (body.data(), (int) body.size());
    const int total = juce::roundToInt (seconds * perSecond);

    const auto rssBefore = residentKilobytes();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::atomic<bool> sending { true };

    // The port's MIDI thread: the messages of each millisecond at once.
    std::thread midiThread ([&]
    {
        for (int sent = 0; sent < total;)
        {
            // Due times count from the start, not from the last batch, so a late wake-up is caught
            // up instead of adding up. At 10,000 a second, message 50 is due after 5 ms.
            const auto due = start + 1000.0 * sent / perSecond;
            while (juce::Time::getMillisecondCounterHiRes() < due)
                std::this_thread::sleep_for (std::chrono::microseconds (200));

            // 10,000 a second gives batches of 10. Below 1,000 the division gives 0, and the
            // minimum of 1 keeps the loop moving.
            const int now = juce::jmin (total, sent + juce::jmax (1, perSecond / 1000));
            for (; sent < now; ++sent)
                router.handleIncomingMidiMessage (nullptr, message);
        }
        // Cleared after the last hand-over, so once the main thread sees it, an empty queue means
        // nothing more will come.
        sending = false;
    });

    while (sending || router.getNumQueued() > 0)
        messageManager->runDispatchLoopUntil (10);
    midiThread.join();
    messageManager->runDispatchLoopUntil (20);

    const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    std::printf ("MIDI flood: %d SysEx messages of %d bytes at %d per second (%.2f s)\n",
                 total, messageBytes, perSecond, elapsed);
    std::printf ("  delivered to the device:      %d messages, %lld bytes\n", host.device.messages, (long long) host.device.bytes);
    std::printf ("  monitor rows added:           %d (table holds %d)\n", host.rowsAdded, host.table.getNumRows());
    std::printf ("  longest message-thread stall: %.2f ms\n", stalls.longest);
    std::printf ("  monitor text held:            %.1f KB\n", (double) monitorTextBytes (host.table) / 1024.0);
    std::printf ("  resident memory growth:       %lld KB\n", (long long) (residentKilobytes() - rssBefore));
    return 0;
}
