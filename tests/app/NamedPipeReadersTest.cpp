// Readers of user-chosen files against a named pipe: a file that reports size 0 and goes on for
// as long as its writer writes. Each reader must refuse it at once and change nothing, without
// taking more from the writer than its bound and what one pipe buffer holds.

#include "devices/brisel/BriselPresetFile.h"
#include "devices/brisel/BriselPresetModes.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/fennick/FennickProjectFile.h"
#include "devices/fennick/FennickSequencerData.h"
#include "platform/SafeText.h"
#include "pluginhost/PluginGraph.h"
#include "support/DeviceTestSupport.h"
#include "support/HangBound.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <csignal>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Lumenstation;

namespace
{
/** Feeds a named pipe from a thread of its own: opens it whenever a reader has it open, writes
    zeros without blocking, and counts what got into the pipe. It gives up once it wrote limit
    bytes (then closes, so a reader that reads to the end ends), when the reader closed its end,
    when nothing could be written for as long as only a hang takes (a reader that holds its end
    open without reading, or a machine so busy that the reader does not run), or when asked to
    stop. A busy machine never ends the writing early, which would let a reader that reads past
    its bound look as if it stopped there. */
class PipeWriter
{
public:
    PipeWriter (const juce::File& fifo, juce::int64 limit)
        : thread ([this, path = fifo.getFullPathName().toStdString(), limit] { run (path, limit); })
    {
    }

    ~PipeWriter() { finish(); }

    juce::int64 finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return written;
    }

    juce::int64 pipeBufferBytes() const { return pipeBuffer; }

private:
    void run (const std::string& path, juce::int64 limit)
    {
        // A write after the reader closed its end gives EPIPE here rather than ending the program.
        sigset_t pipeSignal;
        sigemptyset (&pipeSignal);
        sigaddset (&pipeSignal, SIGPIPE);
        pthread_sigmask (SIG_BLOCK, &pipeSignal, nullptr);

        int fd = -1;
        while (fd < 0 && ! stop)
        {
            fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        if (fd < 0)
            return;

       #ifdef F_GETPIPE_SZ
        if (const auto size = ::fcntl (fd, F_GETPIPE_SZ); size > 0)
            pipeBuffer = size;
       #endif

        std::vector<char> zeros (65536, 0);
        auto lastProgress = std::chrono::steady_clock::now();

        while (! stop && written < limit
               && std::chrono::steady_clock::now() - lastProgress < std::chrono::milliseconds (LumenTest::hangMs))
        {
            const auto n = ::write (fd, zeros.data(), (size_t) juce::jmin ((juce::int64) zeros.size(), limit - written));
            if (n > 0)
            {
                written += n;
                lastProgress = std::chrono::steady_clock::now();
            }
            else if (n < 0 && errno == EAGAIN)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            else
                break;   // the reader closed its end
        }

        ::close (fd);
    }

    std::atomic<bool> stop { false };
    std::atomic<juce::int64> written { 0 }, pipeBuffer { 65536 };
    std::thread thread;
};

/** Reads the file through one reader; refused tells whether it was refused and why, and the
    returned text is the reader's state afterwards, for "nothing changed". */
struct Reader
{
    const char* name;
    juce::int64 bound;
    std::function<juce::String (const juce::File&, juce::String& refusal)> read;
    std::function<juce::String()> untouchedState;
};

juce::String briselPreset (const juce::File& file, juce::String& refusal)
{
    CustomMode layout;
    const auto result = BriselPresetFile::read (layout, file);
    refusal = result.getErrorMessage();
    return BriselPresetFile::toText (layout);
}

juce::String lightTrack (const juce::File& file, juce::String& refusal)
{
    juce::var document;
    refusal = Brisel::readLightFile (file, Brisel::LightFileKind::track, document).getErrorMessage();
    return juce::JSON::toString (document, true);
}

std::unique_ptr<Fennick::ProjectData> freshFennickProject()
{
    auto project = std::make_unique<Fennick::ProjectData>();
    std::memset (project.get(), 0, sizeof (Fennick::ProjectData));
    Fennick::resetProject (*project);
    project->bpm = 97;
    return project;
}

juce::String fennickProject (const juce::File& file, juce::String& refusal)
{
    auto project = freshFennickProject();
    DeviceTest::RecordingLogger log;
    const bool accepted = Fennick::readProjectFile (*project, file);
    refusal = accepted ? juce::String() : log.getLines().joinIntoString ("\n");
    return Fennick::projectFileText (*project);
}

juce::String pluginGraph (const juce::File& file, juce::String& refusal)
{
    juce::AudioPluginFormatManager formats;
    juce::PropertySet settings;
    PluginHost::PluginGraph graph (formats, &settings);
    refusal = graph.loadDocument (file).getErrorMessage();
    return graph.createGraphXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::String emptyPluginGraph()
{
    juce::String unused;
    return pluginGraph ({}, unused);
}

const Reader readers[] {
    { "Brisel preset", (juce::int64) SafeText::defaultMaxBytes, briselPreset,
      [] { return BriselPresetFile::toText (CustomMode()); } },
    { "light-effect track", (juce::int64) SafeText::defaultMaxBytes, lightTrack,
      [] { return juce::JSON::toString (juce::var(), true); } },
    { "Fennick project", (juce::int64) Fennick::maxProjectFileBytes, fennickProject,
      [] { return Fennick::projectFileText (*freshFennickProject()); } },
    { "plug-in graph", (juce::int64) SafeText::defaultMaxBytes, pluginGraph, emptyPluginGraph },
};
}

TEST (NamedPipeReaders, RefuseAPipeAtOnceWithoutReadingPastTheirBound)
{
    const ScratchFolder folder { "pipes" };
    ASSERT_TRUE (folder.get().isDirectory());
    const auto fifo = folder.get().getChildFile ("endless");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0) << std::strerror (errno);

    for (const auto& reader : readers)
    {
        // Twice the bound and more: today's whole-file reads take all of it.
        PipeWriter writer (fifo, 2 * reader.bound + (1 << 20));

        juce::String refusal;
        const auto state = reader.read (fifo, refusal);
        const auto sent = writer.finish();

        EXPECT_TRUE (refusal.contains ("it is not a regular file")) << reader.name << ": " << refusal;
        EXPECT_EQ (state, reader.untouchedState()) << reader.name;
        EXPECT_LE (sent, reader.bound + 1 + writer.pipeBufferBytes()) << reader.name;
    }
}
