/*
 * Exercises the update service client against a loopback service that records its requests and can
 * be told to misbehave. Plain helpers for digests, versions, file names and settings are tested
 * first, without a service. The other tests configure the client in SetUp, do a lookup, which also
 * fetches the access token, and mostly pass the resulting info on to a download. The client keeps
 * its settings and token between calls, so the order of calls matters: a download right after
 * configuring has no token.
 */
#include "UpdateTestSupport.h"
#include "update/UpdateServiceClient.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

using namespace Lumenstation;
using Fault = test::LoopbackUpdateService::Fault;
namespace Client = UpdateServiceClient;

namespace
{
juce::MemoryBlock bytesOf (int size) { return test::testBytes (size); }

// Records the reported progress and can ask for a stop, either through the flag or after a number
// of reports.
struct Progress : DownloadProgress
{
    std::atomic<bool> stop { false };
    std::atomic<int> stopAfterSteps { -1 };
    std::vector<double> values;
    // A negative step count switches the second condition off. With 3, the answer turns true as
    // soon as three values are recorded.
    bool shouldStop() override { return stop || (stopAfterSteps >= 0 && (int) values.size() >= stopAfterSteps); }
    void setProgress (double p) override { values.push_back (p); }
    void setStatusMessage (const juce::String&) override {}
};

class UpdateServiceClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps a proxy set in the environment from catching the requests to the loopback service.
        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        program.version = "1.12.0";
        program.notes = "Faster sync";
        program.filename = "Lumenstation-1.12.0.zip";
        program.data = bytesOf (10000);
        service.setRelease ("dalvester/lumenstation/windows", program);
        Client::configure (service.settings());
    }

    // Settings and token outlive a test, so they are dropped here to keep the next test from
    // starting with them.
    void TearDown() override { Client::configure ({}); }

    // Does a real lookup, which leaves a token in the client for the download that follows. The
    // service's plain file name is replaced with a full path, because the download writes to the
    // path in this field. If the lookup fails, the test is marked as failed and empty info comes
    // back, as ASSERT can't be used in a function that returns a value.
    LastResourceInfo programInfoFor (const juce::File& target)
    {
        auto release = Client::getLatestProgramRelease();
        EXPECT_NE (release, nullptr);
        auto info = release != nullptr ? release->info : LastResourceInfo {};
        info.filename = target.getFullPathName();
        return info;
    }

    test::LoopbackUpdateService service;
    test::LoopbackUpdateService::Release program;
    juce::TemporaryFile target { ".zip" };
};
}

TEST (UpdateServiceDigests, HexDecodingAndSaltedDigests)
{
    // SHA-256 of "abc"; an odd-length text drops its lone last digit
    const juce::String abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // Both texts are decoded and joined in order before hashing: 6162 gives "ab" and 63 gives "c".
    EXPECT_EQ (Client::saltedDigest ("6162", "63"), abc);
    EXPECT_EQ (Client::saltedDigest ("6162", "637"), abc);
    // 0a and Ff make two bytes, in either letter case, and the last 7 has no partner.
    EXPECT_EQ (Client::hexToBytes ("0aFf7").getSize(), 2u);
    EXPECT_EQ ((unsigned char) Client::hexToBytes ("0aFf7")[1], 0xffu);
}

TEST (UpdateServiceVersions, ComparesDottedVersionsAsNumbers)
{
    struct Case { const char* candidate; const char* current; bool newer; };
    // The first three numbers decide, from left to right, and absent ones count as 0: 1.12 beats
    // 1.11.2 by its second number, while 1.11 is read as 1.11.0 and loses. 1.9.9 is older than
    // 1.10.0 because 9 is less than 10, although it would sort later as text. Text after a number
    // is dropped, so 2-beta counts as 2, and an empty version equals 0.0.0. The last case has a
    // number too large for 32 bits, which must still count as newer.
    const Case cases[] = {
        { "1.12", "1.11.2", true },    { "1.11", "1.11.2", false },   { "1.11.2.9", "1.11.2", false },
        { "2.0.0", "1.99.99", true },  { "1.11.3", "1.11.2", true },  { "1.11.2", "1.11.2", false },
        { "1.10.9", "1.11.2", false }, { "2-beta", "1.99", true },    { "1.9.9", "1.10.0", false },
        { "0.0.1", "", true },         { "0.0.0", "", false },        { "99999999999999.0", "1", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Client::isNewerVersion (c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;

    EXPECT_TRUE (Client::isNewerThanProgramVersion ("1.11.3"));
    EXPECT_FALSE (Client::isNewerThanProgramVersion ("0.99.99"));
}

TEST (UpdateServiceNames, OnlyPlainFileNamesPass)
{
    // Leading dots are allowed as long as the name is not just one or two of them.
    for (auto name : { "Lumenstation.zip", "fw 1.2.bin", "..hidden" })
        EXPECT_TRUE (Client::isPlainFileName (name)) << name;

    // Refuses what has a meaning in a path or a shell on Windows or on POSIX systems: both
    // separators, the drive colon, percent signs, quotes and a leading tilde.
    for (auto name : { "", ".", "..", "../x.zip", "a/b.zip", "a\\b.zip", "C:x.zip", "/etc/passwd", "x%PATH%.exe", "q\"uote",
                       "~nobody", "~", "~/x.zip" })
        EXPECT_FALSE (Client::isPlainFileName (name)) << name;
}

TEST (UpdateServiceSettingsTest, ConfigurationAndAddressRules)
{
    // The comment line is skipped, blanks around the equals sign are dropped, and the slash at the
    // end goes too, so that paths starting with a slash can be appended.
    auto s = UpdateServiceSettings::parse ("# deployment\nurl = https://updates.example.net/api/v2/\nclient=abc\nsecret=0011\n");
    EXPECT_EQ (s.baseAddress, "https://updates.example.net/api/v2");
    EXPECT_EQ (s.clientId, "abc");
    EXPECT_EQ (s.addressProblem(), "");

    // The steps below change one settings object in turn, so each result depends on the lines
    // before it.
    s.baseAddress = "http://updates.example.net/api/v2";
    EXPECT_EQ (s.addressProblem(), "the update service address must use HTTPS");
    s.baseAddress = "http://127.0.0.1:80/api/v2";
    EXPECT_NE (s.addressProblem(), "") << "plain http only with the explicit loopback test setting";
    s.allowPlainHttpLoopback = true;
    EXPECT_EQ (s.addressProblem(), "");
    // The address is still acceptable at this point, but without a secret the service counts as
    // not configured.
    s.clientSecret = {};
    EXPECT_EQ (s.addressProblem(), "no update service is configured");
}

TEST_F (UpdateServiceClientTest, NothingIsSentWithoutAConfiguredService)
{
    Client::configure ({});
    EXPECT_EQ (Client::serviceProblem(), "no update service is configured");
    EXPECT_EQ (Client::getLatestProgramRelease(), nullptr);
    EXPECT_TRUE (service.requests().empty());
}

TEST_F (UpdateServiceClientTest, TokenExchangeAndLookupSendExactlyTheDescribedRequests)
{
    auto release = Client::getLatestProgramRelease();
    ASSERT_NE (release, nullptr);
    EXPECT_EQ (release->version, "1.12.0");
    EXPECT_EQ (release->notes, "Faster sync");
    EXPECT_EQ (release->info.vendor, "dalvester");
    EXPECT_EQ (release->info.product, "lumenstation");
    EXPECT_EQ (release->info.platform, "windows");
    EXPECT_EQ (release->info.filename, "Lumenstation-1.12.0.zip");
    EXPECT_EQ (release->info.checksum, juce::MD5 (program.data).toHexString());
    EXPECT_EQ (release->info.bytes, 10000);

    const auto r = service.requests();
    // Two requests make up the token exchange and the third is the lookup.
    ASSERT_EQ (r.size(), 3u);

    EXPECT_EQ (r[0].method, "POST");
    EXPECT_EQ (r[0].path, "/api/v2/auth/tokens");
    EXPECT_EQ (r[0].header ("Content-Type"), "application/json");
    EXPECT_EQ (juce::JSON::parse (r[0].body)["client"].toString(), test::LoopbackUpdateService::clientId);
    // The client's name is the only property, so the first step carries nothing derived from the
    // secret.
    EXPECT_EQ (juce::JSON::parse (r[0].body).getDynamicObject()->getProperties().size(), 1);

    EXPECT_EQ (r[1].method, "POST");
    EXPECT_EQ (r[1].path, "/api/v2/auth/tokens/1/response");
    const auto clientResponse = juce::JSON::parse (r[1].body)["clientResponse"].toString();
    // 64 hex digits are the length of a SHA-256 digest: the second step sends a digest and not the
    // secret.
    EXPECT_EQ (clientResponse.length(), 64);
    EXPECT_TRUE (clientResponse.containsOnly ("0123456789abcdef"));
    // Looking for the first 32 characters also catches a body that holds only part of the secret.
    EXPECT_FALSE (r[1].body.contains (test::LoopbackUpdateService::clientSecret.substring (0, 32)));

    EXPECT_EQ (r[2].method, "GET");
    EXPECT_EQ (r[2].path, "/api/v2/firmware/dalvester/lumenstation/windows/latest");
    juce::StringArray ours;
    // The HTTP layer adds headers of its own, so only the client's three are picked out. Their
    // order is kept and is part of the comparison.
    for (auto& line : r[2].headerLines)
        if (line.startsWith ("Content-Type") || line.startsWith ("Accept") || line.startsWith ("Authorization"))
            ours.add (line);
    EXPECT_EQ (ours.joinIntoString ("|"), "Content-Type: application/json|Accept: application/json|Authorization: Bearer token-1");

    // a second lookup in the run reuses the token; a firmware lookup uses lower-case names
    test::LoopbackUpdateService::Release firmware { "1.3.0", "", "orbit.bin", bytesOf (100), {} };
    service.setRelease ("dalvester/orbit/halvo", firmware);
    // The arguments come in the opposite order to the path: Halvo ends up as the platform and
    // Orbit as the product.
    EXPECT_NE (Client::getLatestFirmwareRelease ("Halvo", "Orbit"), nullptr);
    EXPECT_EQ (service.tokenExchanges(), 1);
    EXPECT_EQ (service.requests().back().path, "/api/v2/firmware/dalvester/orbit/halvo/latest");
}

// Checks that a bad answer gives a null release, whether the transport, the JSON, the types or the
// file name is at fault.
TEST_F (UpdateServiceClientTest, ServiceFaultsAndMalformedAnswersGiveNoRelease)
{
    struct Case { Fault fault; const char* lookupBody; const char* what; };
    const Case cases[] = {
        { Fault::noAnswer, "", "no answer" },
        { Fault::notJson, "", "not JSON" },
        { Fault::notFound, "", "404 with a JSON body" },
        { Fault::redirectElsewhere, "", "redirect to another host" },
        { Fault::none, "{\"version\": 12, \"filename\": \"a.zip\"}", "version of the wrong type" },
        { Fault::none, "[1, 2, 3]", "not an object" },
        { Fault::none, "{\"version\": \"1.12\", \"filename\": \"../../evil.zip\"}", "unsafe file name" },
        { Fault::none, "{\"version\": \"1.12\", \"filename\": \"~nobody\"}", "a name the folder lookup takes as a home folder" },
        { Fault::none, "{\"version\": \"1.12\", \"bytes\": 44444444444444444444}", "a number the JSON reader can't hold" },
        { Fault::none, "{\"version\": \"1.12\", \"bytes\": 0e2688888888}", "an exponent the JSON reader can't hold" },
        { Fault::none, "{\"version\": \"1.12\", \"bytes\": \"many\"}", "size of the wrong type" },
        { Fault::none, "{\"version\": \"1.12\", \"bytes\": -5}", "negative size" },
        { Fault::none, "{\"notes\": \"no version\"}", "no version" },
    };

    for (const auto& c : cases)
    {
        Client::getLatestProgramRelease();   // the token is in place, so the fault hits the lookup
        service.fault = c.fault;
        service.setLookupBody (c.lookupBody);
        EXPECT_EQ (Client::getLatestProgramRelease(), nullptr) << c.what;
        // Both are reset before the next round, because its first lookup needs a service that
        // answers normally.
        service.fault = Fault::none;
        service.setLookupBody ({});
    }

    // The document is well formed and its notes alone reach the limit, so the text around them
    // takes it over and only the size can be the reason for the refusal.
    juce::String huge = "{\"version\": \"1.12\", \"notes\": \"";
    huge << juce::String::repeatedString ("x", ServiceRequest::maxAnswerBytes) << "\"}";
    service.setLookupBody (huge);
    EXPECT_EQ (Client::getLatestProgramRelease(), nullptr) << "an answer over the size limit";
}

TEST_F (UpdateServiceClientTest, TokenStepsAcceptAny2xxStatus)
{
    service.fault = Fault::tokenCreated;
    // An empty string would mean a failed exchange, as in the wrong-proof test, so getting the
    // token shows that both steps were accepted.
    EXPECT_EQ (Client::requestAccessToken(), "token-1");
    service.fault = Fault::none;
}

TEST_F (UpdateServiceClientTest, ARedirectToAnotherOriginGoesThereWithoutTheToken)
{
    auto info = programInfoFor (target.getFile());
    // The lookup's own requests are removed, which leaves the download at index 0 and the
    // redirected request at index 1.
    service.clearRequests();
    service.fault = Fault::binaryElsewhere;
    EXPECT_TRUE (Client::downloadReleaseBinary (info, nullptr).wasOk());
    service.fault = Fault::none;

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_TRUE (requests[0].header ("Authorization").startsWith ("Bearer ")) << "the service itself gets the token";
    // This path lies outside /api/v2, which shows that the redirect was followed.
    EXPECT_TRUE (requests[1].path.startsWith ("/files/"));
    EXPECT_EQ (requests[1].header ("Authorization"), "") << "the other origin never sees it";
    EXPECT_EQ (requests[1].header ("Accept"), "application/json") << "the other headers go along";
}

// The service has to prove itself before the client answers its challenge. A client that skipped
// the check would send its response to a service that doesn't know the secret.
TEST_F (UpdateServiceClientTest, AWrongProofStopsTheExchangeBeforeTheSecondStep)
{
    service.fault = Fault::wrongProof;
    EXPECT_EQ (Client::requestAccessToken(), "");
    EXPECT_EQ (Client::getLatestProgramRelease(), nullptr);

    // The second step's path would go on with /1/response. The release lookup tries an exchange of
    // its own, which stops at the same place, so no lookup is sent either.
    for (auto& r : service.requests())
        EXPECT_EQ (r.path, "/api/v2/auth/tokens");
}

TEST_F (UpdateServiceClientTest, AnExpiredTokenIsRenewedOnce)
{
    service.fault = Fault::expiredToken;
    auto release = Client::getLatestProgramRelease();
    ASSERT_NE (release, nullptr);
    // The first token is refused at the lookup, so the client does one more exchange and repeats
    // the request within the same call.
    EXPECT_EQ (service.tokenExchanges(), 2);

    // the renewed token also serves the download
    auto info = release->info;
    info.filename = target.getFile().getFullPathName();
    EXPECT_TRUE (Client::downloadReleaseBinary (info, nullptr).wasOk());
    // Still two: the download takes the token that the lookup renewed.
    EXPECT_EQ (service.tokenExchanges(), 2);
}

TEST_F (UpdateServiceClientTest, DownloadLandsOnlyWhenEveryCheckPassed)
{
    // error: the failure text, or empty for any failure; a truncated answer fails in curl or in
    // our length check, depending on timing, so its text and progress are not pinned
    struct Case { Fault fault; juce::String checksum; juce::String error; bool lands; int progress; };
    // The upper-case variants below have the right digits but must fail, since the checksum is
    // compared as text with its case.
    const auto md5 = juce::MD5 (program.data).toHexString();
    // In the last column 1 means that progress must be reported, 0 that none may be, and -1 that
    // it is not checked.
    const Case cases[] = {
        { Fault::none, md5, "", true, 1 },
        { Fault::unknownSize, md5, "", true, 0 },
        { Fault::redirectSameHost, md5, "", true, 1 },
        { Fault::binaryElsewhere, md5, "", true, 1 },
        { Fault::binaryElsewhere, md5.toUpperCase(), "bad checksum", false, 1 },
        { Fault::wrongChecksum, md5, "bad checksum", false, 1 },
        { Fault::none, md5.toUpperCase(), "bad checksum", false, 1 },
        { Fault::truncatedBody, md5, "", false, -1 },
    };

    for (const auto& c : cases)
    {
        // A case that lands leaves the right bytes in the file. Without this line a later refusal
        // would look like a success in the comparison below.
        target.getFile().replaceWithText ("previous content");
        auto info = programInfoFor (target.getFile());
        info.checksum = c.checksum;
        service.fault = c.fault;
        // With -1 as the size there is no total to work out a fraction from, so no progress is
        // expected.
        if (c.fault == Fault::unknownSize)
            info.bytes = -1;

        Progress progress;
        const auto result = Client::downloadReleaseBinary (info, &progress);
        service.fault = Fault::none;

        EXPECT_EQ (result.wasOk(), c.lands) << result.getErrorMessage();
        if (! c.lands && c.error.isNotEmpty())
        {
            EXPECT_EQ (result.getErrorMessage(), c.error);
        }

        juce::MemoryBlock onDisk;
        target.getFile().loadFileAsData (onDisk);
        // Holds in both directions: a download that passed is complete on disk, and a refused one
        // has not put its bytes into the target.
        EXPECT_EQ (onDisk == program.data, c.lands);
        if (c.progress >= 0)
        {
            EXPECT_EQ (! progress.values.empty(), c.progress == 1);
        }
        if (c.lands && c.progress)
        {
            EXPECT_DOUBLE_EQ (progress.values.back(), 1.0);
        }
    }

    // The pattern matches temporary siblings of the target, which carry its name with "temp"
    // added.
    EXPECT_EQ (target.getFile().getParentDirectory().findChildFiles (juce::File::findFiles, false,
                   "*" + target.getFile().getFileNameWithoutExtension() + "*temp*").size(), 0) << "no partial file is left";
}

TEST_F (UpdateServiceClientTest, ADownloadThatGoesOnPastItsAnnouncedLengthStopsThere)
{
    target.getFile().replaceWithText ("previous content");
    const auto info = programInfoFor (target.getFile());
    // The limit comes from this number, so the test would prove nothing without an announced
    // length.
    ASSERT_GT (info.bytes, 0);

    service.fault = Fault::endlessBody;
    const auto result = Client::downloadReleaseBinary (info, nullptr);
    // The fault stays on until the service has seen the connection close; only then is the count
    // of sent bytes below final.
    ASSERT_TRUE (test::pumpUntil ([&] { return service.endlessBodiesEnded.load() == 1; })) << "the service never noticed the closed connection";
    service.fault = Fault::none;

    EXPECT_EQ (result.getErrorMessage(), "the download is longer than the announced " + juce::String (info.bytes) + " bytes");
    EXPECT_EQ (target.getFile().loadFileAsString(), "previous content");
    // What the loopback connection's buffers hold is all that may go out past the announced length.
    EXPECT_LT (service.endlessBytesSent.load(), (juce::int64) 32 << 20) << "the download stopped where it passed the announced length";
}

TEST_F (UpdateServiceClientTest, DownloadFailuresCarryTheirReason)
{
    auto info = programInfoFor (target.getFile());

    auto unknown = info;
    // The version is part of what is asked for, so one the service doesn't have leads to its 404.
    unknown.version = "9.9.9";
    EXPECT_EQ (Client::downloadReleaseBinary (unknown, nullptr).getErrorMessage(), "the update service answered with HTTP status 404");

    auto noVersion = info;
    // An empty version is reported with a text of its own and not as an HTTP status.
    noVersion.version = {};
    EXPECT_EQ (Client::downloadReleaseBinary (noVersion, nullptr).getErrorMessage(), "no lastResource info");

    service.fault = Fault::noAnswer;
    EXPECT_EQ (Client::downloadReleaseBinary (info, nullptr).getErrorMessage(), "HTTP request failed, check your internet connection");
    service.fault = Fault::none;

    Client::configure (service.settings());   // forgets the token
    // The download doesn't fetch a token by itself. The calls above could use the one from the
    // lookup in programInfoFor, which is now gone.
    EXPECT_EQ (Client::downloadReleaseBinary (info, nullptr).getErrorMessage(), "no token");
}

TEST_F (UpdateServiceClientTest, CancelStopsTheDownloadAndLeavesNoFile)
{
    // Much larger than the usual 10000 bytes, so that the body is still arriving when the stop
    // comes after three reports. The release is set again for the service to have the new data.
    program.data = bytesOf (400000);
    service.setRelease ("dalvester/lumenstation/windows", program);
    // With the file gone beforehand, its absence at the end shows that the cancelled download
    // created nothing under this name.
    target.getFile().deleteFile();
    auto info = programInfoFor (target.getFile());
    service.fault = Fault::slowBody;

    Progress progress;
    progress.stopAfterSteps = 3;
    const auto result = Client::downloadReleaseBinary (info, &progress);

    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), "Unknown Error");
    EXPECT_EQ (progress.values.size(), 3u) << "nothing more was read once the stop was asked for";
    EXPECT_FALSE (target.getFile().exists());
}

TEST_F (UpdateServiceClientTest, OlderReleaseDocumentsAndAssetStreams)
{
    const auto asset = service.baseAddress() + "/assets/app.bin";
    // Of the three elements in assets, the number 7 and the object with a numeric name are
    // dropped, which leaves one.
    service.setDocument ("/api/v2/lumenstation.json",
                         "{\"version\": \"1.12.0\", \"releasenote\": \"notes\", \"assets\": [{\"name\": \"app.bin\", \"url\": \"" + asset
                             + "\"}, 7, {\"name\": 3}]}");
    service.setDocument ("/api/v2/assets/app.bin", "{\"payload\": true}");

    const auto document = Client::fetchProgramReleaseDocument();
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->version, "1.12.0");
    EXPECT_EQ (document->releaseNote, "notes");
    ASSERT_EQ (document->assets.size(), 1u) << "elements that are no proper objects are skipped";
    EXPECT_EQ (document->assets[0].url, asset);

    int status = 0;
    auto stream = Client::openAssetStream (document->assets[0], &status);
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (status, 200);
    EXPECT_EQ (stream->readEntireStreamAsString(), "{\"payload\": true}");
    // An asset is asked for as raw bytes, unlike the JSON answers, even though this one happens to
    // hold JSON.
    EXPECT_EQ (service.requests().back().header ("Accept"), "application/octet-stream");

    // The count taken here shows that the address below is refused before anything is sent to the
    // service.
    const auto before = service.requests().size();
    EXPECT_EQ (Client::openAssetStream ({ "x", "http://example.invalid/app.bin" }, &status), nullptr) << "plain http to another host";
    EXPECT_EQ (service.requests().size(), before);

    // a model's document; malformed documents give nothing
    const char* const malformed[] = { "[]", "{\"version\": \"\", \"assets\": []}", "{\"version\": \"1.0\"}",
                                      "{\"version\": \"1.0\", \"assets\": {}}", "not json" };
    for (auto body : malformed)
    {
        service.setDocument ("/api/v2/halvo/firmware.json", body);
        EXPECT_EQ (Client::fetchFirmwareDocument ("Halvo"), nullptr) << body;
    }

    // An empty list of assets is valid. The malformed documents fail because the list is absent or
    // an object, the version is empty, or the whole is not a JSON object.
    service.setDocument ("/api/v2/halvo/firmware.json", "{\"version\": \"2.0\", \"assets\": []}");
    EXPECT_NE (Client::fetchFirmwareDocument ("Halvo"), nullptr);
}
