// laneloop-save: inspect and rebuild save files with the game's own key.
//   laneloop-save decode FILE      decrypted XML to stdout
//   laneloop-save encode [XMLFILE] XML (file or stdin) to the game's encrypted container on stdout
//   laneloop-save check FILE       Valid, NotFound or Corrupted (with the reason); exit 0 only for Valid
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/Deployment.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Serializer.h"
#include "game/persistence/Storage.h"

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
// Also returned when the key configuration is refused, so 2 means that no command was started.
constexpr int ExitUsage = 2;

const char* Usage =
    "Usage: laneloop-save decode FILE\n"
    "       laneloop-save encode [XMLFILE]\n"
    "       laneloop-save check FILE\n"
    "\n"
    "  decode  prints the decrypted XML of a save file\n"
    "  encode  reads GameState XML (from XMLFILE or stdin) and writes the game's\n"
    "          encrypted save container to stdout\n"
    "  check   prints Valid, NotFound or Corrupted; exits 0 only for Valid\n"
    "\n"
    "The key comes from the game's deployment configuration (content/config/\n"
    "deployment.json, the file named by LANELOOP_CONFIG, LANELOOP_AES_SECRET_KEY).\n";

// Returns the exit code so callers can report and leave in one statement. Messages go to stderr
// because stdout may carry the decoded or encoded data.
int Fail(const std::string& message) {
    std::cerr << "laneloop-save: " << message << "\n";
    return ExitFailed;
}

// The key must be usable before anything is read or written. Like the game,
// any configuration error refuses: a broken file may have meant another key.
bool KeyConfigured() {
    const auto& errors = game::Deployment::Errors();
    // Prints every configuration error before refusing, so they can all be corrected in one go.
    for (const auto& error : errors) std::cerr << "laneloop-save: " << error << "\n";
    if (!errors.empty()) return false;
    if (!game::Deployment::IsValidAesSecretKey(game::Deployment::Settings().AesSecretKey)) {
        std::cerr << "laneloop-save: no valid AES key is configured\n";
        return false;
    }
    return true;
}

// Writes the whole buffer straight to the file descriptor, without the stream's buffering or
// formatting. False means an error, possibly after part of the data has gone out.
bool WriteStdout(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // A pipe may accept fewer bytes than offered, so each round continues from done. With 100
        // bytes and a first write of 60, the second offers the remaining 40.
        const ssize_t n = ::write(STDOUT_FILENO, bytes + done, size - done);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same write is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reading and decryption both finish before the first byte is written, so a file that fails either
// one leaves stdout empty. Their exceptions become a message naming the file and exit code 1.
int Decode(const std::string& file) {
    try {
        const game::Bytes plain = game::Crypto::Decrypt(game::Storage::ReadFile(file));
        if (!WriteStdout(plain.data(), plain.size())) return Fail("could not write to stdout");
        return ExitOk;
    } catch (const std::exception& e) {
        return Fail(file + ": " + e.what());
    }
}

// Parses the XML into a GameState and serializes that, instead of wrapping the text as it came.
// Input that does not parse therefore never reaches stdout, and the container holds what the
// parser understood, not the original layout.
int Encode(const std::string& file) {
    std::vector<std::uint8_t> text;
    if (file.empty() || file == "-") {
        // Stream buffer iterators take every byte as it is, whereas formatted reading would skip
        // whitespace.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) return Fail("could not read stdin");
    } else {
        try {
            text = game::Storage::ReadFile(file);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    // Tested before parsing, so a terminal gets this message even when the document is also
    // invalid.
    if (::isatty(STDOUT_FILENO) == 1) return Fail("refusing to write binary data to a terminal; redirect stdout");
    try {
        const auto state = game::Serializer::FromXml<game::GameState>(text);
        // A nil document parses without an exception but yields no state, so it must be caught
        // before the dereference below.
        if (!state) return Fail("the document is a nil GameState");
        const game::Bytes container = game::Serializer::Serialize(*state, true);
        if (!WriteStdout(container.data(), container.size())) return Fail("could not write to stdout");
        return ExitOk;
    } catch (const std::exception& e) {
        return Fail(std::string("not a GameState document: ") + e.what());
    }
}

// The verdict is this command's result, so it goes to stdout even when the file is bad. Scripts
// can rely on the exit code alone.
int Check(const std::string& file) {
    const auto result = game::DataManager::ReadFile(file);
    switch (result.Status) {
        case game::DataManager::DataFileStatus::Valid:
            std::cout << "Valid\n";
            return ExitOk;
        case game::DataManager::DataFileStatus::NotFound:
            std::cout << "NotFound: " << result.Message << "\n";
            return ExitFailed;
        case game::DataManager::DataFileStatus::Corrupted:
            // Leaves the switch for the report below, which also makes failure the outcome for a
            // status not handled above.
            break;
    }
    std::cout << "Corrupted: " << result.Message << "\n";
    return ExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    const std::string& command = args[0];
    // Answered before the key is looked at, so help works without a valid configuration.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << Usage;
        return ExitOk;
    }
    // Argument counts are settled here, which is what makes the args[1] accesses further down
    // valid.
    const bool takesFile = command == "decode" || command == "check";
    if (takesFile && args.size() != 2) {
        std::cerr << "laneloop-save: " << command << " needs exactly one FILE\n" << Usage;
        return ExitUsage;
    }
    if (command == "encode" && args.size() > 2) {
        std::cerr << "laneloop-save: encode takes at most one XMLFILE\n" << Usage;
        return ExitUsage;
    }
    if (!takesFile && command != "encode") {
        std::cerr << "laneloop-save: unknown command '" << command << "'\n" << Usage;
        return ExitUsage;
    }
    // Comes after the usage checks, so a mistyped command is reported as such and not as a key
    // problem. It applies to all three commands, check included.
    if (!KeyConfigured()) return ExitUsage;
    if (command == "decode") return Decode(args[1]);
    if (command == "check") return Check(args[1]);
    // Only encode can get this far. The empty name stands for stdin.
    return Encode(args.size() == 2 ? args[1] : std::string());
}
