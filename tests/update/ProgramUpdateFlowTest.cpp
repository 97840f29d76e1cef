/*
 * Drives the program's own update from the version check to the hand-over of the unpacked file,
 * against a loopback service and recorded dialogs. The fixture puts one release on the service; a
 * typical test starts a check, pumps messages until a box or an offer window is there, answers it,
 * and then looks at the boxes, the launched files, the quit count and the target folder. Checks
 * and downloads end asynchronously, so the waits poll the checker's state and posted messages are
 * handed over before results are compared. Archives are built in memory, some with altered size
 * fields, to reach the installer's refusals.
 */
#include "UpdateTestSupport.h"
#include "update/DalvesterLatestVersionCheckerAndUpdater.h"
#include "update/UpdateDialogBase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Lumenstation;
using Fault = test::LoopbackUpdateService::Fault;
using Icon = DialogLayer::Icon;

namespace
{
// Entries keep the order given here, and the tests rely on it: the first entry is the one that
// gets installed.
juce::MemoryBlock zipOf (std::vector<std::pair<juce::String, juce::String>> entries)
{
    juce::ZipFile::Builder builder;
    // Level 0 stores the text uncompressed, so withDeclaredSize can change the declared size
    // without touching packed data. The builder takes ownership of the stream. The month counts
    // from 0, so the fixed time is in January.
    for (auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, name, juce::Time (2026, 0, 1, 12, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** The archive with the unpacked size its entry number k declares (in its directory and its
    local header) changed to the given size; the stored bytes stay as they are. */
juce::MemoryBlock withDeclaredSize (juce::MemoryBlock zip, int k, juce::uint32 size)
{
    auto* bytes = static_cast<juce::uint8*> (zip.getData());
    // Zip fields are little-endian: 536870912, which is 0x20000000, is written as 00 00 00 20.
    const auto put = [bytes] (size_t at, juce::uint32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + (size_t) i] = (juce::uint8) (v >> (8 * i));
    };
    // Looks for the signature of a directory record, whose fixed part is 46 bytes long, so reads
    // up to at + 45 stay inside the block. The count goes up only on a signature, because found++
    // comes last in the condition: for k = 1 the first record is passed over with found at 0 and
    // the second one matches. If there is no entry k, the archive comes back unchanged.
    for (size_t at = 0, found = 0; at + 46 <= zip.getSize(); ++at)
    {
        if (bytes[at] != 'P' || bytes[at + 1] != 'K' || bytes[at + 2] != 1 || bytes[at + 3] != 2 || found++ != (size_t) k)
            continue;
        // The unpacked size is at offset 24 of the directory record but at offset 22 of the local
        // header, whose position the record gives at offset 42. Both copies are changed, so that
        // they agree whichever one a reader uses.
        put (at + 24, size);
        // The top byte is widened before the shift, since a value of 128 or more shifted by 24
        // would not fit an int.
        const size_t local = bytes[at + 42] | (bytes[at + 43] << 8) | (bytes[at + 44] << 16) | ((size_t) bytes[at + 45] << 24);
        put (local + 22, size);
        break;
    }
    return zip;
}

// Holds a private folder tree and the checker for one test. Tests that run several cases share
// both, so they have to clear what an earlier case left.
class ProgramUpdateFlow : public test::UpdateFlowFixture
{
protected:
    void SetUp() override
    {
        UpdateFlowFixture::SetUp();
        folder = root.getChildFile ("Apps");
        folder.createDirectory();
        setProgramRelease ("1.12.0", "Lumenstation-1.12.0.zip", zipOf ({ { "Lumenstation.bin", "new program" }, { "readme.txt", "hello" } }));
        checker = DalvesterLatestVersionCheckerAndUpdater::getInstance();
    }

    void TearDown() override
    {
        // The checker, which SetUp took last, goes before the base fixture is torn down.
        delete checker;
        UpdateFlowFixture::TearDown();
        root.deleteRecursively();
    }

    void setProgramRelease (const juce::String& version, const juce::String& filename, const juce::MemoryBlock& data)
    {
        // Vendor, product and platform form the key, and the client's lookup asks for the same
        // three parts in its path.
        service.setRelease ("dalvester/lumenstation/windows", { version, "Release notes here", filename, data, {} });
    }

    // Gives null if no offer appears in time or the window holds some other content, so callers
    // assert on the result before pressing a button.
    UpdateDialogBase* waitForOffer()
    {
        if (! test::pumpUntil ([&] { return checker->getOfferWindow() != nullptr; }))
            return nullptr;
        return dynamic_cast<UpdateDialogBase*> (checker->getOfferWindow()->getContentComponent());
    }

    /** Runs a check that ends in a box, and returns that box. */
    DialogLayer::MessageBox checkExpectingBox (bool showAlerts = true)
    {
        checker->checkForNewVersion (showAlerts);
        // With alerts the check must be over and a box recorded. Without them no box is due, so
        // the end of the check is enough.
        EXPECT_TRUE (test::pumpUntil ([&] { return ! checker->isChecking() && (! showAlerts || ! dialogs.getMessageBoxes().empty()); }));
        // A box still waiting in the message queue is recorded here, so a caller that expects none
        // would notice it.
        LumenTest::handOverPostedMessages();
        // The made-up box makes a missing one fail the caller's title comparison instead of
        // reading the back of an empty list.
        return dialogs.getMessageBoxes().empty() ? DialogLayer::MessageBox { Icon::none, "no box", {}, {} } : dialogs.getMessageBoxes().back();
    }

    /** Check, accept the offer, choose the folder and wait until the download thread is done. */
    void acceptAndDownload()
    {
        // The answer is queued before the offer is accepted, because a chooser that finds the
        // queue empty counts as cancelled.
        dialogs.addChooserAnswer (folder);
        checker->checkForNewVersion (true);
        auto* offer = waitForOffer();
        // A failed ASSERT leaves only this helper; the calling test goes on with its own
        // expectations.
        ASSERT_NE (offer, nullptr);
        offer->acceptButton.triggerClick();
        ASSERT_TRUE (test::pumpUntil ([&] { return checker->getOfferWindow() == nullptr; }));
        // A failure may show its box while the thread object still exists, so either sign ends the
        // wait.
        ASSERT_TRUE (test::pumpUntil ([&] { return checker->getDownloadThread() == nullptr || ! dialogs.getMessageBoxes().empty(); }));
        LumenTest::handOverPostedMessages();
    }

    // createTempFile only picks an unused name. The directory itself comes into being when SetUp
    // creates the folder below it.
    juce::File root { juce::File::createTempFile ("updates") };
    juce::File folder;
    DalvesterLatestVersionCheckerAndUpdater* checker = nullptr;
};
}

// Runs each outcome twice, with and without alerts, and ends with a client that has no service at
// all.
TEST_F (ProgramUpdateFlow, OutcomesOfACheckAreToldInBoxes)
{
    struct Case { const char* version; const char* filename; Fault fault; Icon icon; const char* title; const char* text; };
    const Case cases[] = {
        { "1.12.0", "x.zip", Fault::noAnswer, Icon::warning, "Update Server Communication Error",
          "Failed to communicate with the Lumen Station update server.\nPlease try again in a few minutes.\n\n"
          "If this problem persists you can download the latest version of Lumen Station from the maker's website" },
        { "1.11.2", "x.zip", Fault::none, Icon::info, "No New Version Available", "Your Lumen Station version is up to date." },
        { "1.11.2.9", "x.zip", Fault::none, Icon::info, "No New Version Available", "Your Lumen Station version is up to date." },
        { "1.12.0", "", Fault::none, Icon::warning, "Failed to find any new downloads", "Please try again in a few minutes." },
    };

    for (const auto& c : cases)
    {
        // A box left from the case before would end the wait in checkExpectingBox at once and be
        // returned as this case's result.
        dialogs.clear();
        setProgramRelease (c.version, c.filename, {});
        service.fault = c.fault;
        const auto box = checkExpectingBox();
        EXPECT_EQ (box.icon, c.icon) << c.title;
        EXPECT_EQ (box.title, c.title);
        EXPECT_EQ (box.text, c.text);
        EXPECT_EQ (checker->getOfferWindow(), nullptr);

        // without alerts the same outcome shows nothing
        dialogs.clear();
        checkExpectingBox (false);
        EXPECT_TRUE (dialogs.getMessageBoxes().empty()) << c.title;
        service.fault = Fault::none;
    }

    // Empty settings take the service away, so the check must end in a box of its own kind.
    UpdateServiceClient::configure ({});
    dialogs.clear();
    EXPECT_EQ (checkExpectingBox().title, "No Update Service");
    EXPECT_TRUE (service.requests().empty() || service.requests().back().path.contains ("latest"));
}

TEST_F (ProgramUpdateFlow, ASettingsFileThatIsANamedPipeIsRefusedWithoutWaiting)
{
    // The configuration file is a named pipe that nobody writes to: opening it to read waits for good.
    const auto fifo = root.getChildFile ("update-service.conf");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0) << std::strerror (errno);

    // Changes environment variables for this test and puts them back in its destructor, which also
    // runs when a failed ASSERT leaves the test early.
    struct Environment
    {
        std::map<std::string, std::optional<std::string>> saved;

        void set (const char* name, const char* value)
        {
            // Only the first change of a name saves the old value, so a second one can't replace
            // it with a test value. An empty optional means the variable was not set, and the
            // destructor then unsets it.
            if (saved.count (name) == 0)
                saved[name] = std::getenv (name) != nullptr ? std::optional<std::string> (std::getenv (name)) : std::nullopt;
            value != nullptr ? ::setenv (name, value, 1) : ::unsetenv (name);
        }

        ~Environment()
        {
            for (auto& [name, value] : saved)
                value ? ::setenv (name.c_str(), value->c_str(), 1) : ::unsetenv (name.c_str());
        }
    } environment;

    environment.set ("LUMEN_UPDATE_CONFIG", fifo.getFullPathName().toRawUTF8());
    // These are cleared so that values from the surrounding shell can't supply a service and leave
    // the pipe out of play.
    for (auto* name : { "LUMEN_UPDATE_URL", "LUMEN_UPDATE_CLIENT_ID", "LUMEN_UPDATE_CLIENT_SECRET", "LUMEN_UPDATE_PAGE" })
        environment.set (name, nullptr);

    // The settings are loaded by the check, as at the program's first check.
    UpdateServiceClient::forgetSettings();
    checker->checkForNewVersion (true);
    // The result is kept and not asserted at once, because a check that hangs on the pipe has to
    // be released before the test may end.
    const bool ended = test::pumpUntil ([&] { return ! checker->isChecking(); });

    // With O_NONBLOCK, opening the pipe for writing fails at once if nobody reads it; a plain open
    // would make the test itself wait.
    if (! ended)
    {
        // A writer that comes and goes gives the waiting reader the end of the file, so the check ends.
        if (const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close (fd);
        EXPECT_TRUE (test::pumpUntil ([&] { return ! checker->isChecking(); }));
    }

    EXPECT_TRUE (ended) << "the check waited for a writer of the settings file";
    ASSERT_TRUE (test::pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "No Update Service");
    EXPECT_EQ (UpdateServiceClient::serviceProblem(), "no update service is configured");
    EXPECT_TRUE (service.requests().empty());
}

TEST_F (ProgramUpdateFlow, ASecondCheckWhileOneRunsIsIgnored)
{
    // The delay keeps the first check running while the second call comes in.
    service.answerDelayMs = 300;
    checker->checkForNewVersion (true);
    checker->checkForNewVersion (true);
    ASSERT_NE (waitForOffer(), nullptr);
    EXPECT_EQ (service.tokenExchanges(), 1);
    // An exchange takes two requests and the lookup one. A second check would have added at least
    // another lookup.
    EXPECT_EQ (service.requests().size(), 3u) << "one exchange and one lookup";
}

TEST_F (ProgramUpdateFlow, AcceptedArchiveIsUnpackedHandedOverAndTheProgramQuits)
{
    folder.getChildFile ("Apps_download").createDirectory();   // left by an earlier attempt
    acceptAndDownload();

    EXPECT_EQ (test::chooserTitles (dialogs), std::vector<juce::String> { "Please select the location into which you would like to download the new version" });
    // The streamed text is evaluated only when the expectation fails, that is when a box exists,
    // so front() never meets an empty list.
    EXPECT_TRUE (dialogs.getMessageBoxes().empty()) << dialogs.getMessageBoxes().front().text;
    ASSERT_EQ (handOver.launched.size(), 1u);
    EXPECT_EQ (handOver.launched[0], folder.getChildFile ("Lumenstation.bin"));
    EXPECT_EQ (handOver.launched[0].loadFileAsString(), "new program");
    EXPECT_EQ (quitRequests, 1);
    EXPECT_EQ (checker->getDownloadThread(), nullptr);
    EXPECT_TRUE (folder.getChildFile ("Lumenstation-1.12.0.zip").existsAsFile()) << "the archive stays";
    EXPECT_FALSE (folder.getChildFile ("readme.txt").exists()) << "only the first entry is installed";
    // The name Apps_download is taken, so this run unpacks into Apps_download(2), which must be
    // gone afterwards.
    EXPECT_FALSE (folder.getChildFile ("Apps_download(2)").exists()) << "the extraction folder is removed";
    EXPECT_TRUE (folder.getChildFile ("Apps_download").isDirectory()) << "an earlier folder is left alone";
}

TEST_F (ProgramUpdateFlow, ExtractionFolderNamesCountUpFromTwo)
{
    using T = DalvesterDownloadAndInstallThread;
    EXPECT_EQ (T::extractionFolderFor (folder), folder.getChildFile ("Apps_download"));
    folder.getChildFile ("Apps_download").createDirectory();
    EXPECT_EQ (T::extractionFolderFor (folder), folder.getChildFile ("Apps_download(2)"));
    // This creates a plain file, not a folder: anything that bears the name makes the count go on.
    folder.getChildFile ("Apps_download(2)").create();
    EXPECT_EQ (T::extractionFolderFor (folder), folder.getChildFile ("Apps_download(3)"));
}

TEST_F (ProgramUpdateFlow, WhatIsInstalledDependsOnTheDownload)
{
    // A null installed name means that nothing is launched, and a null failure means that no box
    // appears. The folder entry has both null: it is installed, but there is no file to start.
    struct Case { const char* filename; juce::MemoryBlock data; const char* installed; const char* failure; };
    const juce::String notZip = "an installer";
    // The .zip ending is matched by case, so the archive named .ZIP is handed over whole like an
    // installer. broken.zip has the ending but no archive inside, which makes it a failure.
    const Case cases[] = {
        { "Setup-1.12.0.exe", { notZip.toRawUTF8(), (size_t) notZip.length() }, "Setup-1.12.0.exe", nullptr },
        { "Lumenstation-1.12.0.ZIP", zipOf ({ { "a.bin", "x" } }), "Lumenstation-1.12.0.ZIP", nullptr },
        { "Lumenstation-1.12.0.zip", zipOf ({ { "Lumenstation/", "" }, { "Lumenstation/app.bin", "x" } }), nullptr, nullptr },
        { "broken.zip", { notZip.toRawUTF8(), (size_t) notZip.length() }, nullptr,
          "The downloaded file was not a valid Lumen Station file!" },
        { "evil.zip", zipOf ({ { "../escaped.bin", "x" } }), nullptr, "The downloaded file holds an entry outside its folder: ../escaped.bin" },
    };

    for (const auto& c : cases)
    {
        dialogs.clear();
        handOver.launched.clear();
        setProgramRelease ("1.12.0", c.filename, c.data);
        acceptAndDownload();

        if (c.failure != nullptr)
        {
            ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u) << c.filename;
            EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Installation Failed");
            EXPECT_EQ (dialogs.getMessageBoxes()[0].text, c.failure);
        }
        else
        {
            EXPECT_TRUE (dialogs.getMessageBoxes().empty()) << c.filename;
        }

        if (c.installed != nullptr)
        {
            ASSERT_EQ (handOver.launched.size(), 1u) << c.filename;
            EXPECT_EQ (handOver.launched[0], folder.getChildFile (c.installed));
        }
        else
        {
            EXPECT_TRUE (handOver.launched.empty()) << c.filename << ": a folder or a failure starts nothing";
        }
    }

    EXPECT_TRUE (folder.getChildFile ("Lumenstation").isDirectory()) << "a folder entry is installed as a folder";
    EXPECT_FALSE (root.getChildFile ("escaped.bin").exists());
    // The count runs over all the cases: only the .exe and the .ZIP launch a file and ask the
    // program to quit.
    EXPECT_EQ (quitRequests, 2);
}

TEST_F (ProgramUpdateFlow, DeclinedOfferOrChooserStartsNothing)
{
    for (const char* how : { "cancel", "close", "no folder" })
    {
        checker->checkForNewVersion (true);
        auto* offer = waitForOffer();
        ASSERT_NE (offer, nullptr);

        // The three ways reach the same end by different paths: the dialog's button, the window's
        // close button, and an accepted offer whose chooser returns nothing.
        if (juce::String (how) == "cancel")     offer->cancelButton.triggerClick();
        else if (juce::String (how) == "close") checker->getOfferWindow()->closeButtonPressed();
        else                                     offer->acceptButton.triggerClick();   // the chooser has no answer queued

        EXPECT_TRUE (test::pumpUntil ([&] { return checker->getOfferWindow() == nullptr; })) << how;
        LumenTest::handOverPostedMessages();
        EXPECT_EQ (checker->getDownloadThread(), nullptr) << how;
    }

    // Only the accepted offer gets as far as the chooser, so three rounds leave one title.
    EXPECT_EQ (test::chooserTitles (dialogs).size(), 1u);
    EXPECT_TRUE (handOver.launched.empty());
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
}

TEST_F (ProgramUpdateFlow, AFailedDownloadShowsWhyAndInstallsNothing)
{
    // The release itself is sound; only the checksum doesn't match, so the failure comes from the
    // comparison after the transfer.
    service.fault = Fault::wrongChecksum;
    acceptAndDownload();
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].icon, Icon::warning);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Installation Failed");
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "bad checksum");
    EXPECT_TRUE (handOver.launched.empty());
    EXPECT_EQ (quitRequests, 0);
    EXPECT_FALSE (folder.getChildFile ("Lumenstation-1.12.0.zip").exists());
}

TEST_F (ProgramUpdateFlow, AnArchiveThatUnpacksToMoreThanAReleaseMayHoldIsRefusedUnpacked)
{
    // A release unpacks to at most 512 MiB; an entry may not unpack to more than it declares.
    constexpr juce::uint32 bound = 512u << 20;
    // The entries really hold 11 and 5 bytes; the cases below change only what they declare.
    const auto twoEntries = zipOf ({ { "Lumenstation.bin", "new program" }, { "readme.txt", "hello" } });
    struct Case { const char* what; juce::MemoryBlock data; const char* failure; };
    // The limit applies to the sum of the declared sizes, including entries that are not
    // installed: (bound - 5) + 5 is 536870912 and passes, (bound - 4) + 5 is 536870913 and is
    // refused. The first case also shows that an entry may hold less than it declares. In the last
    // one 11 bytes meet a declared 4.
    const Case cases[] = {
        { "at the bound", withDeclaredSize (withDeclaredSize (twoEntries, 0, bound - 5), 1, 5), nullptr },
        { "one byte over", withDeclaredSize (withDeclaredSize (twoEntries, 0, bound - 4), 1, 5),
          "The downloaded file is too large: it unpacks to 536870913 bytes, at most 536870912" },
        { "an entry larger than declared", withDeclaredSize (twoEntries, 0, 4),
          "The downloaded file holds an entry larger than it declares: Lumenstation.bin" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialogs.clear();
        handOver.launched.clear();
        // Starting with an empty folder makes the count of its children below speak for this case
        // alone.
        folder.deleteRecursively();
        folder.createDirectory();
        setProgramRelease ("1.12.0", "Lumenstation-1.12.0.zip", c.data);
        acceptAndDownload();

        if (c.failure != nullptr)
        {
            ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
            EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Installation Failed");
            EXPECT_EQ (dialogs.getMessageBoxes()[0].text, c.failure);
            EXPECT_TRUE (handOver.launched.empty());
            // One child means that neither the extraction folder nor a partly unpacked entry
            // stayed behind.
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "only the archive";
        }
        else
        {
            EXPECT_TRUE (dialogs.getMessageBoxes().empty());
            ASSERT_EQ (handOver.launched.size(), 1u);
            EXPECT_EQ (handOver.launched[0].loadFileAsString(), "new program");
        }
    }
}
