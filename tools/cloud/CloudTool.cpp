// laneloop-cloud: look at the cloud saved game as the game sees it.
//   laneloop-cloud status                  signed in?, the slot's writer, saved time and lineage
//   laneloop-cloud show [--file FILE]      the envelope decoded (from the service, or a copy of the slot)
//   laneloop-cloud fingerprint FILE-OR-TEXT  a fingerprint decoded
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/SafeFile.h"
#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/LaneloopCloudGameServicesClient.h"
#include "game/core/Deployment.h"
#include "platform/gamesservice/GamesService.h"

namespace {

// Scripts can tell a failed command (1) from a wrong command line (2).
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr const char* SlotName = "savedgame";
// A saved game is a few KiB; a file far larger is not one.
constexpr std::size_t MaxCloudFileBytes = std::size_t{4} << 20;

const char* Usage =
    "Usage: laneloop-cloud status\n"
    "       laneloop-cloud show [--file FILE]\n"
    "       laneloop-cloud fingerprint FILE-OR-TEXT\n"
    "\n"
    "  status       signs in to the configured cloud service and tells who wrote the\n"
    "               saved game, when, and the states it descends from\n"
    "  show         the saved game's envelope decoded: writer, time, parents, payload\n"
    "               size; --file reads a copy of the slot instead of the service\n"
    "  fingerprint  decodes a fingerprint (the game state's CloudSaveFingerprint),\n"
    "               given as text or as a file holding it\n"
    "\n"
    "The service comes from CloudService (LANELOOP_CLOUD_SERVICE), the key from the\n"
    "game's deployment configuration. It writes no saved game; signing in and\n"
    "opening do what they do in the game (the default folder is created, a sync\n"
    "tool's conflict copies are settled and kept aside).\n";

// Returns the failure code, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "laneloop-cloud: " << message << "\n";
    return ExitFailed;
}

// Every configuration error is printed, but only an invalid AES key makes the answer false. The
// other errors alone do not stop a command.
bool KeyConfigured() {
    for (const auto& error : game::Deployment::Errors()) std::cerr << "laneloop-cloud: " << error << "\n";
    if (!game::Deployment::IsValidAesSecretKey(game::Deployment::Settings().AesSecretKey)) {
        std::cerr << "laneloop-cloud: no valid AES key is configured\n";
        return false;
    }
    return true;
}

std::string Or(const std::optional<std::string>& text, const char* absent) { return text ? *text : absent; }

// A missing list prints "none", while a list that is present but empty prints a count of 0.
void PrintLineage(const std::optional<game::ParentCollection>& parents, const char* indent) {
    if (!parents) {
        std::cout << indent << "Parents: none\n";
        return;
    }
    std::cout << indent << "Parents: " << parents->size() << "\n";
    for (const game::Parent& p : *parents) {
        std::cout << indent << "  " << Or(p.InstallationId, "(null)") << " " << Or(p.GameDataHash, "(null)") << "\n";
    }
}

// State is read only after the New and Corrupted cases have returned, so any other status has to
// come with a state.
void PrintSnapshot(const game::FetchedSnapshot& fetched, bool detailed) {
    switch (fetched.Status) {
        case game::Snapshot::DataStatus::New: std::cout << "Slot: empty\n"; return;
        case game::Snapshot::DataStatus::Corrupted: std::cout << "Slot: corrupted (not an envelope)\n"; return;
        default: break;
    }
    const game::SavedState& state = *fetched.State;
    std::cout << "Slot: saved\n";
    std::cout << "Writer: " << Or(state.InstallationId, "(null)") << "\n";
    std::cout << "Saved locally at: " << state.SavedLocallyAt.ToXml() << "\n";
    if (detailed) {
        std::cout << "Payload: " << (state.GameData ? std::to_string(state.GameData->size()) + " bytes" : "none")
                  << "\n";
        // The hash gets a null pointer when the state has no payload. This keeps "no payload"
        // apart from an empty one, which shows as 0 bytes above.
        std::cout << "Payload hash: " << Or(game::Crypto::HashData(state.GameData ? &*state.GameData : nullptr),
                                           "(null)")
                  << "\n";
    }
    PrintLineage(state.Parents, "");
}

// Signs in and reads the slot; the reason on failure.
bool ReadSlot(platform::GamesService& service, std::optional<platform::Player>& player, game::Bytes& bytes,
              std::string& error) {
    // The promise turns the callback into a blocking call, whichever thread the callback runs on.
    // The callback has to run exactly once: without it get() keeps waiting, and a second set_value
    // would throw. It captures signedIn by reference, which works because this function stays here
    // until the value arrives.
    std::promise<platform::SignInResult> signedIn;
    service.Authenticate(true, [&](platform::SignInResult r) { signedIn.set_value(std::move(r)); });
    const platform::SignInResult signIn = signedIn.get_future().get();
    if (signIn.Status != platform::SignInStatus::Success) {
        error = std::string("not signed in (") + platform::ToString(signIn.Status) + ")" +
                (signIn.ErrorText.empty() ? "" : ": " + signIn.ErrorText);
        return false;
    }
    player = signIn.SignedIn;
    std::promise<platform::OpenResult> opened;
    service.Open(SlotName, nullptr, [&](platform::OpenResult r) { opened.set_value(std::move(r)); });
    const platform::OpenResult open = opened.get_future().get();
    // A success without a game object counts as a failure too, because the data is read from that
    // object next.
    if (open.Status != platform::RequestStatus::Success || !open.Game) {
        error = std::string("cannot open the saved game (") + platform::ToString(open.Status) + "): " + open.ErrorText;
        return false;
    }
    bytes = open.Game->Data;
    return true;
}

// Serves both the status command and show without a file; detailed adds the payload's size and
// hash. The key is checked before the service is set up. An empty or corrupted slot is printed and
// still gives ExitOk, since the slot was read.
int Status(bool detailed) {
    if (!KeyConfigured()) return ExitFailed;
    auto service = game::LaneloopCloudGameServicesClient::Init();
    std::cout << "Service: " << service->Describe() << "\n";
    std::optional<platform::Player> player;
    game::Bytes bytes;
    std::string error;
    if (!ReadSlot(*service, player, bytes, error)) {
        std::cout << "Signed in: no\n";
        return Fail(error);
    }
    std::cout << "Signed in: yes, as " << player->Name << "\n";
    PrintSnapshot(game::FetchedSnapshot(bytes), detailed);
    return ExitOk;
}

// Decodes a copy of the slot without contacting the service, though the key is still needed. Files
// are read up to 4 MiB (4 << 20 = 4,194,304 bytes).
int ShowFile(const std::string& path) {
    if (!KeyConfigured()) return ExitFailed;
    const engine::FileRead read = engine::SafeFile::Read(path, MaxCloudFileBytes, engine::Links::Follow);
    if (!read.Ok()) return Fail(read.Error);
    const game::Bytes bytes(read.Bytes.begin(), read.Bytes.end());
    const game::FetchedSnapshot fetched(bytes);
    PrintSnapshot(fetched, true);
    // Unlike the service commands, an empty or corrupted copy gives the failure code, after its
    // state has been printed.
    return fetched.Status == game::Snapshot::DataStatus::Saved ? ExitOk : ExitFailed;
}

int ShowFingerprint(const std::string& argument) {
    if (!KeyConfigured()) return ExitFailed;
    std::string text = argument;
    std::error_code ec;
    // An argument that names a regular file is read as one; anything else is taken as the
    // fingerprint itself. Passing ec stops the check from throwing, for instance when the text is
    // too long to be a path, and the answer is then false.
    if (std::filesystem::is_regular_file(argument, ec)) {
        engine::FileRead read = engine::SafeFile::Read(argument, MaxCloudFileBytes, engine::Links::Follow);
        if (!read.Ok()) return Fail(read.Error);
        text = std::move(read.Bytes);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Trailing line ends and spaces are gone by now, so a file ending in "\r\n" decodes like the
    // bare text. Spaces at the front are left in place.
    const auto fingerprint = game::Fingerprint::Deserialize(text);
    if (!fingerprint) return Fail("not a readable fingerprint");
    std::cout << "Writer: " << Or(fingerprint->InstallationId, "(null)") << "\n";
    std::cout << "Payload hash: " << Or(fingerprint->GameDataHash, "(null)") << "\n";
    PrintLineage(fingerprint->Parents, "");
    return ExitOk;
}

}  // namespace

// Each command is matched with its exact number of arguments, so an extra word leads to the usage
// text and not to a partly understood command. Help that was asked for goes to stdout with 0; a
// wrong command line gets the same text on stderr with 2.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "status") return Status(false);
    if (args.size() == 1 && args[0] == "show") return Status(true);
    if (args.size() == 3 && args[0] == "show" && args[1] == "--file") return ShowFile(args[2]);
    if (args.size() == 2 && args[0] == "fingerprint") return ShowFingerprint(args[1]);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return ExitOk;
    }
    std::cerr << Usage;
    return ExitUsage;
}
