#include "ProgramWithDevice.h"
#include "devices/core/MidiRouter.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/fennick/FennickSequencer.h"
#include "emulation/fennick/EmulatedFennick.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;
using WriteFault = EmulatedFennick::WriteFault;

namespace
{
/** How the device takes a pattern write (track 1, pattern 5: the start message, then 16 packets),
    and how the write must end. */
struct WriteCourse
{
    const char* name;
    /** Per write message (0 the start message, n packet n): how the device takes it. */
    std::vector<std::pair<int, WriteFault>> faults;
    /** true: the pattern is on the device and no box shows; false: the write's failure box. */
    bool arrives;
    /** Polls after a resend at which the acknowledgements held past it (ackHeldPastResend) come. */
    int heldAckPolls = 0;

    friend void PrintTo (const WriteCourse& c, std::ostream* os) { *os << c.name; }
};

const WriteCourse courses[] {
    // An acknowledgement that comes only with the resend's own is the late answer of a copy
    // already answered: it must not confirm the packet after it.
    { "AckOfPacket3HeldUntilResendAndPacket4LostOnce", { { 3, WriteFault::ackHeldUntilResend }, { 4, WriteFault::lostOnce } }, true },
    { "AckOfStartHeldUntilResendAndPacket1LostOnce",   { { 0, WriteFault::ackHeldUntilResend }, { 1, WriteFault::lostOnce } }, true },
    { "AckOfPacket3HeldUntilResendAndPacket4NeverArrives", { { 3, WriteFault::ackHeldUntilResend }, { 4, WriteFault::lostAlways } }, false },
    // The first copy's acknowledgement comes 30 polls after the resend's own, when the next packet
    // may have gone and been lost: it must not confirm that packet.
    { "AckOfPacket3ComesLongAfterItsResendAndPacket4LostOnce",
      { { 3, WriteFault::ackHeldPastResend }, { 4, WriteFault::lostOnce } }, true, 30 },
    { "AckOfLastPacketHeldUntilResend",                { { 16, WriteFault::ackHeldUntilResend } }, true },
    { "Packet4LostOnce",                               { { 4, WriteFault::lostOnce } }, true },
    { "AckOfPacket3LostOnce",                          { { 3, WriteFault::ackLostOnce } }, true },
    { "Packet3AckedTwice",                             { { 3, WriteFault::ackedTwice } }, true },
    { "Packet4NeverArrives",                           { { 4, WriteFault::lostAlways } }, false },
};

struct SequencerPatternWrite : ::testing::TestWithParam<WriteCourse> {};

constexpr int track = 0, pattern = 4;
constexpr int patternItem = 6 + track * 16 + pattern;

std::vector<uint8_t> patternImage (const Fennick::ProjectData& project)
{
    std::vector<uint8_t> image (4096);
    image.resize ((size_t) Fennick::writePatternImageOf (project, track, pattern, image.data(), (int) image.size()));
    return image;
}
} // namespace

// The sequencer page's "Send to device" of one pattern, against a device that loses or delays
// some of its messages and acknowledgements. The write polls by hand; after each poll the device
// takes what was sent and every answer is handed over before the next poll, so the order of the
// answers is the test's own, whatever the machine's speed.
TEST_P (SequencerPatternWrite, EndsWithThePatternOnTheDeviceOrWithItsFailureBox)
{
    const auto& course = GetParam();
    ManualTaskRunner runner;   // outlives the program, whose device holds it
    ProgramWithDevice program ("Fennick");
    ASSERT_TRUE (program.connectAndSync());
    auto& fennick = dynamic_cast<EmulatedFennick&> (program.emulated());
    auto* page = dynamic_cast<FennickSequencer*> (program.showPage ("Sequencer"));
    ASSERT_NE (page, nullptr);
    ProgramWithDevice::handTasksOf (*program.current(), runner);

    auto& edited = page->getProject().tracks[track].patterns[pattern];
    edited.length = 37;
    edited.notes[5] = { 64, 90, 255, 7, 40, 0, 100, 1, 2, 0, { 0, 0 } };
    const auto expected = patternImage (page->getProject());
    ASSERT_NE (fennick.getSequencerImage (patternItem), expected);
    for (const auto& [message, fault] : course.faults)
        fennick.setSequencerWriteFault (message, fault);

    page->getMatrix().handleCellMenu (track, pattern, FennickPatternMatrix::sendPattern);
    ASSERT_EQ (runner.getTitles().joinIntoString ("|"), "Sending Track 1 Pattern 5...");

    auto& hub = *program.main->getMidiPortSetup().getEmulatedHub();
    auto& router = program.manager().getMidiRouter();
    bool running = true;
    int pollsPastResend = 0;
    for (int poll = 0; poll < 5000 && running; ++poll)
    {
        running = runner.pollAll();
        if (fennick.holdsAcknowledgementPastResend() && ++pollsPastResend == course.heldAckPolls)
            fennick.releaseHeldAcknowledgements();
        // The device takes what went out and answers; each answer is handed over, and what it
        // sends at once is taken and answered in turn, until nothing is left in flight.
        for (;;)
        {
            ASSERT_TRUE (LumenTest::hubDone (hub));
            if (router.getNumQueued() == 0)
                break;
            router.handOverQueued();
        }
    }
    ASSERT_FALSE (running) << "the write ended";

    const auto boxes = program.dialogs.getMessageBoxes();
    const bool onDevice = fennick.getSequencerImage (patternItem) == expected;
    if (course.arrives)
    {
        EXPECT_TRUE (onDevice) << "the device holds the pattern";
        EXPECT_TRUE (boxes.empty()) << boxes.size() << " box(es), the first: " << (boxes.empty() ? "" : boxes[0].text);
    }
    else
    {
        EXPECT_FALSE (onDevice);
        ASSERT_EQ (boxes.size(), 1u) << "the write's failure box";
        EXPECT_EQ (boxes[0].title, "Sequencer");
        EXPECT_EQ (boxes[0].text, "1 sequencer messages were not acknowledged by the device; it may not hold the whole project.");
    }
}

INSTANTIATE_TEST_SUITE_P (FennickSequencer, SequencerPatternWrite, ::testing::ValuesIn (courses),
                          [] (const auto& info) { return std::string (info.param.name); });
