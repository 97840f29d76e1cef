/*
 * Logs in to the update service, looks up the latest release of the program or of a device's
 * firmware, and downloads release binaries, comparing their checksum. getLatestRelease obtains a
 * token through a two-step exchange and caches it for later calls. fetchLastResourceInfo and
 * downloadReleaseBinary use only the cached token, so they fail until a lookup has obtained one.
 * Settings and token are shared between threads, each under its own mutex; settingsLock may be
 * taken while tokenLock is held, but not the other way round. The document functions work without
 * a token.
 */
#include "UpdateServiceClient.h"

#include <juce_cryptography/juce_cryptography.h>
#include <mutex>

namespace Lumenstation::UpdateServiceClient
{

namespace
{
    // These are path segments for releasePath. The vendor word also serves the firmware lookups,
    // while the other two belong to the program's own release.
    const char* const vendorWord = "dalvester";
    const char* const productWord = "lumenstation";
    const char* const platformWord = "windows";

    // The settings and the one token of the run. tokenLock also serialises the exchange,
    // so threads that look up at the same moment share one exchange.
    std::mutex settingsLock, tokenLock;
    std::optional<UpdateServiceSettings> settings;
    juce::String accessToken;

    // The address is read from the settings for each request, so a call to configure takes effect
    // from the next request on.
    juce::URL baseAddress() { return juce::URL (getSettings().baseAddress); }

    ServiceRequest jsonRequest()
    {
        ServiceRequest r (baseAddress());
        r.header ("Content-Type", "application/json");
        return r;
    }

    // Returns the cached token. The lock stays held during the exchange, so a second caller waits
    // and then finds the token there. A failed exchange leaves the cache empty, and the next call
    // with obtainWhenMissing tries again.
    juce::String tokenFor (bool obtainWhenMissing)
    {
        std::lock_guard<std::mutex> l (tokenLock);

        if (accessToken.isEmpty() && obtainWhenMissing)
            accessToken = requestAccessToken();

        return accessToken;
    }

    /** After a 401: one new exchange, unless another thread renewed the token already. */
    juce::String renewedToken (const juce::String& rejected)
    {
        std::lock_guard<std::mutex> l (tokenLock);

        // If two threads were both refused with token A, the first one stores B; the second then
        // sees B instead of A and takes it without another exchange. A failed exchange stores an
        // empty token, which callers must treat as "no renewal".
        if (accessToken == rejected)
            accessToken = requestAccessToken();

        return accessToken;
    }

    /** Each name is escaped, so a space or a '/' in a name can't change the path's shape. */
    juce::String releasePath (const LastResourceInfo& info)
    {
        // Every segment ends in '/', so callers append the last part directly: the program's own
        // lookup asks for "/firmware/dalvester/lumenstation/windows/" + "latest".
        const auto segment = [] (const juce::String& name) { return juce::URL::addEscapeChars (name, false) + "/"; };
        return "/firmware/" + segment (info.vendor) + segment (info.product) + segment (info.platform);
    }

    // Reads the digits at the start and stops at the first other character: "12-beta" gives 12,
    // while "beta" and an empty part give 0. The cap of 2^40 is applied after each digit, so n *
    // 10 + 9 still fits in 64 bits however long the number is.
    juce::int64 leadingNumber (const juce::String& part)
    {
        juce::int64 n = 0;

        for (auto p = part.getCharPointer(); juce::CharacterFunctions::isDigit (*p); ++p)
            n = juce::jmin ((juce::int64) 1 << 40, n * 10 + (*p - '0'));

        return n;
    }

    /** Reads an optional text field: absent gives empty; another type or an over-long text fails. */
    bool readText (const juce::var& object, const char* name, int maxLength, juce::String& into)
    {
        const auto& v = object[name];

        if (v.isVoid() || v.isUndefined())
        {
            into = {};
            return true;
        }

        if (! v.isString() || v.toString().length() > maxLength)
            return false;

        into = v.toString();
        return true;
    }

    // Makes one attempt and leaves renewal to the caller. The status is handed out separately
    // because the result alone can't tell a 401, which a new token may cure, from other failures.
    juce::Result fetchWithToken (LastResourceInfo& info, const juce::String& token, int& status)
    {
        auto request = jsonRequest();
        request.header ("Accept", "application/json").header ("Authorization", "Bearer " + token);
        const auto response = request.get (releasePath (info) + "latest").execute();
        status = response.status;

        if (response.result.failed())
            return response.result;

        if (response.status != 200)
            return juce::Result::fail ("the update service answered with HTTP status " + juce::String (response.status));

        return readReleaseDescription (response.body, info);
    }

    /** The token steps count as answered for any 2xx status. */
    bool isSuccess (int status) { return status >= 200 && status <= 299; }
}

juce::Result readReleaseDescription (const juce::var& body, LastResourceInfo& info)
{
    // Works on a copy that starts from info: vendor, product and platform carry over, and a
    // failure halfway through leaves the caller's object untouched.
    LastResourceInfo read = info;

    const bool textsOk = body.isObject()
                      && readText (body, "version", 64, read.version)
                      && readText (body, "checksum", 128, read.checksum)
                      && readText (body, "notes", 65536, read.notes)
                      && readText (body, "filename", 255, read.filename);

    if (! textsOk)
        return juce::Result::fail ("the update service sent an invalid release description");

    // An absent file name is acceptable here; one that is present must be a single path component.
    if (read.filename.isNotEmpty() && ! isPlainFileName (read.filename))
        return juce::Result::fail ("the update service sent an unsafe file name");

    const auto& bytes = body["bytes"];

    // A missing size becomes -1 for "unknown", and 0 is a valid size. Only integer values count: a
    // text such as "12" or a fractional number fails the whole description.
    if (bytes.isVoid() || bytes.isUndefined())
        read.bytes = -1;
    else if ((bytes.isInt() || bytes.isInt64()) && (juce::int64) bytes >= 0)
        read.bytes = (juce::int64) bytes;
    else
        return juce::Result::fail ("the update service sent an invalid release size");

    info = read;
    return juce::Result::ok();
}

namespace
{
    /** New settings, or none to load them again on the next use; the cached token goes with the old ones. */
    void replaceSettings (std::optional<UpdateServiceSettings> s)
    {
        {
            // The inner block releases settingsLock before tokenLock is taken. tokenFor holds
            // tokenLock while the exchange calls getSettings, so nesting the two the other way
            // round here could deadlock.
            std::lock_guard<std::mutex> l (settingsLock);
            settings = std::move (s);
        }

        std::lock_guard<std::mutex> l (tokenLock);
        accessToken = {};
    }
}

void configure (const UpdateServiceSettings& s)
{
    replaceSettings (s);
}

void forgetSettings()
{
    replaceSettings (std::nullopt);
}

// Returns a copy made under the lock, so callers can use it freely while another thread replaces
// the settings. The first use loads them with the lock held; load must therefore not call back
// into getSettings, as std::mutex is not recursive.
UpdateServiceSettings getSettings()
{
    std::lock_guard<std::mutex> l (settingsLock);

    if (! settings.has_value())
        settings = UpdateServiceSettings::load();

    return *settings;
}

juce::String serviceProblem()
{
    return getSettings().addressProblem();
}

juce::MemoryBlock hexToBytes (const juce::String& text)
{
    // An odd last digit has no partner and is dropped: "4f1" gives the single byte 4 * 16 + 15 =
    // 79.
    juce::MemoryBlock bytes ((size_t) text.length() / 2, true);

    for (int i = 0; i < (int) bytes.getSize(); ++i)
    {
        // a character that is not a hexadecimal digit counts as 0
        const auto digit = [&] (int index) { return juce::jmax (0, juce::CharacterFunctions::getHexDigitValue (text[index])); };
        bytes[i] = (char) (digit (2 * i) * 16 + digit (2 * i + 1));
    }

    return bytes;
}

juce::String saltedDigest (const juce::String& secretHex, const juce::String& salt)
{
    // The two texts are joined before they are converted, so after a secret of odd length a byte
    // spans the join: "abc" + "d" gives the bytes ab and cd. Converting them separately would give
    // another digest.
    return juce::SHA256 (hexToBytes (secretHex + salt)).toHexString().toLowerCase();
}

// Sends the client id, checks the service's proof, then answers the service's salt with a digest,
// so the secret itself is not sent. It runs while tokenFor or renewedToken holds tokenLock and
// must not call either of them.
juce::String requestAccessToken()
{
    if (serviceProblem().isNotEmpty())
        return {};

    const auto secret = getSettings().clientSecret;
    auto base = jsonRequest();

    const auto first = base.post ("auth/tokens").field ("client", getSettings().clientId).execute();

    if (first.result.failed() || ! isSuccess (first.status) || ! first.body.isObject())
        return {};

    const auto& client = first.body["client"];

    if (! client.isObject())
        return {};

    juce::String responsePath, proofSalt, proof, salt;

    if (! (readText (first.body, "responsePath", 1024, responsePath) && readText (client, "proofSalt", 4096, proofSalt)
           && readText (client, "proof", 128, proof) && readText (client, "salt", 4096, salt)))
        return {};

    // readText accepts an absent field as empty, so missing fields are caught only here.
    if (responsePath.isEmpty() || proofSalt.isEmpty() || proof.isEmpty() || salt.isEmpty())
        return {};

    // The service proves first that it knows the secret; only then does the program answer.
    if (saltedDigest (secret, proofSalt) != proof)
        return {};

    const auto second = base.post (responsePath).field ("clientResponse", saltedDigest (secret, salt)).execute();
    juce::String token;

    if (second.result.failed() || ! isSuccess (second.status) || ! second.body.isObject()
        || ! readText (second.body, "token", 4096, token))
        return {};

    // A reply without a token field also ends up here with an empty text, which callers take as
    // failure.
    return token;
}

juce::Result fetchLastResourceInfo (LastResourceInfo& info)
{
    // Asks for the cached token only: without one this fails at once instead of starting an
    // exchange, and a 401 is returned as a failure without renewal.
    const auto token = tokenFor (false);

    if (token.isEmpty())
        return juce::Result::fail ("not valid token");

    int status = 0;
    return fetchWithToken (info, token, status);
}

// Returns null when there is no token, when the request or the description fails, and when the
// description has no version. Callers can't tell these cases apart from the return value.
std::unique_ptr<LatestRelease> getLatestRelease (const juce::String& vendor, const juce::String& product, const juce::String& platform)
{
    auto token = tokenFor (true);

    if (token.isEmpty())
        return {};

    LastResourceInfo info;
    info.vendor = vendor.toLowerCase();
    info.product = product.toLowerCase();
    info.platform = platform.toLowerCase();

    int status = 0;
    auto result = fetchWithToken (info, token, status);

    // Tries once more after a 401. If the renewal fails, the token is empty, the second request is
    // skipped and the first failure stands. The failed attempt left info unchanged, so it can be
    // used again.
    if (status == 401 && (token = renewedToken (token)).isNotEmpty())
        result = fetchWithToken (info, token, status);

    if (result.failed() || info.version.isEmpty())
        return {};

    return std::make_unique<LatestRelease> (LatestRelease { info.version, info.notes, info });
}

std::unique_ptr<LatestRelease> getLatestProgramRelease()
{
    return getLatestRelease (vendorWord, productWord, platformWord);
}

// The model name takes the platform place in the path: product "Synth" for model "X1" asks for
// "/firmware/dalvester/synth/x1/latest".
std::unique_ptr<LatestRelease> getLatestFirmwareRelease (const juce::String& modelName, const juce::String& productName)
{
    return getLatestRelease (vendorWord, productName, modelName);
}

// Expects an info from an earlier lookup whose filename the caller has changed from the service's
// plain name to a full target path; a plain name is refused below.
juce::Result downloadReleaseBinary (const LastResourceInfo& info, DownloadProgress* progress)
{
    if (const auto problem = serviceProblem(); problem.isNotEmpty())
        return juce::Result::fail (problem);

    auto token = tokenFor (false);

    if (token.isEmpty())
        return juce::Result::fail ("no token");

    if (info.version.isEmpty())
        return juce::Result::fail ("no lastResource info");

    if (! juce::File::isAbsolutePath (info.filename))
        return juce::Result::fail ("no target file for the download");

    const juce::File target (info.filename);
    // The answer goes to a sibling first; the target is replaced only when every check passed.
    juce::TemporaryFile part (target, juce::TemporaryFile::useHiddenFile);

    // At most two passes: only attempt 0 may renew the token and continue. A second 401, or a
    // renewal that gives no token, goes on to the result check.
    for (int attempt = 0;; ++attempt)
    {
        ServiceRequest request (baseAddress());
        request.header ("Accept", "application/json").header ("Authorization", "Bearer " + token);

        const auto response = request.get (releasePath (info) + juce::URL::addEscapeChars (info.version, false) + "/binary")
                                  .executeToFile (part.getFile(), progress, info.bytes);

        if (response.status == 401 && attempt == 0 && (token = renewedToken (token)).isNotEmpty())
            continue;

        if (response.result.failed())
            return response.result;

        break;
    }

    juce::FileInputStream in (part.getFile());

    // The comparison is exact text against lower-case digits, so an info with an empty checksum
    // fails here as well.
    if (in.failedToOpen() || juce::MD5 (in).toHexString() != info.checksum)
        return juce::Result::fail ("bad checksum");

    if (! part.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("could not write " + target.getFullPathName());

    return juce::Result::ok();
}

std::unique_ptr<ReleaseDocument> fetchReleaseDocument (const juce::String& path)
{
    if (serviceProblem().isNotEmpty())
        return {};

    const auto response = ServiceRequest (baseAddress()).get (path).execute();

    if (response.result.failed() || response.status != 200)
        return {};

    return readReleaseDocument (response.body);
}

std::unique_ptr<ReleaseDocument> readReleaseDocument (const juce::var& body)
{
    auto document = std::make_unique<ReleaseDocument>();

    if (! body.isObject()
        || ! readText (body, "version", 64, document->version) || document->version.isEmpty()
        || ! body["assets"].isArray() || ! readText (body, "releasenote", 65536, document->releaseNote))
        return {};

    for (const auto& element : *body["assets"].getArray())
    {
        ReleaseAsset asset;

        // A malformed entry is skipped without failing the document, so the list may be shorter
        // than the answer's or empty. An absent name or url passes as empty text.
        if (element.isObject() && readText (element, "name", 255, asset.name) && readText (element, "url", 2048, asset.url))
            document->assets.push_back (asset);
    }

    return document;
}

std::unique_ptr<ReleaseDocument> fetchProgramReleaseDocument()
{
    return fetchReleaseDocument ("lumenstation.json");
}

std::unique_ptr<ReleaseDocument> fetchFirmwareDocument (const juce::String& modelName)
{
    return fetchReleaseDocument (juce::URL::addEscapeChars (modelName.toLowerCase(), false) + "/firmware.json");
}

std::unique_ptr<juce::InputStream> openAssetStream (const ReleaseAsset& asset, int* statusCode)
{
    const juce::URL address (asset.url);

    // The address comes from a document, so it is checked against the same rule as the service
    // address. On refusal the result is null and statusCode is not written.
    if (! getSettings().allowsAddress (address))
        return {};

    ServiceRequest request (address);
    request.header ("Accept", "application/octet-stream");
    // The asset's url is already complete, hence the empty path. No Authorization header is set,
    // so the token does not go to the asset's host.
    auto get = request.get ({});
    auto stream = get.openStream();

    if (statusCode != nullptr)
        *statusCode = get.getResponse().status;

    return stream;
}

// Compares the first three dotted parts as numbers, and the first difference decides: "1.12" is
// newer than "1.11.2" because 12 > 11, and "1.9.0" is not because 9 < 11. A missing part reads as
// 0, a fourth part is ignored, and equal versions give false.
bool isNewerVersion (const juce::String& candidate, const juce::String& current)
{
    const auto a = juce::StringArray::fromTokens (candidate, ".", {});
    const auto b = juce::StringArray::fromTokens (current, ".", {});

    for (int i = 0; i < 3; ++i)
    {
        const auto x = leadingNumber (a[i]), y = leadingNumber (b[i]);

        if (x != y)
            return x > y;
    }

    return false;
}

bool isNewerThanProgramVersion (const juce::String& candidate)
{
    return isNewerVersion (candidate, programVersion);
}

bool isPlainFileName (const juce::String& name)
{
    if (name.isEmpty() || name.length() > 255 || name == "." || name == "..")
        return false;

    // '~' first is a home folder to the path lookup.
    if (name.startsWithChar ('~'))
        return false;

    // Refusing ':' also rules out a drive prefix such as "C:name", which holds no separator.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 32 || *p == 127 || juce::String ("/\\:*?\"<>|%").containsChar (*p))
            return false;

    // Whatever else the lookup makes of a name, it must give this very name inside the folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto child = folder.getChildFile (name);
    return child.getParentDirectory() == folder && child.getFileName() == name;
}

} // namespace Lumenstation::UpdateServiceClient
