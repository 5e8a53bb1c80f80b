/*
 * Holds the AES key and the checks around the cipher library that CryptoBackend stands for. The
 * key string is validated and turned into bytes once, then cached until the override changes. Each
 * transform takes its cipher from the backend, and Encrypt and Decrypt run one transform over a
 * whole buffer. Base64 text is checked here before the backend decodes it.
 */
#include "game/persistence/Crypto.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include "game/core/Deployment.h"
#include "game/persistence/CryptoBackend.h"
#include "game/persistence/PersistenceError.h"

namespace game {
namespace {

// The mutex guards both fields: the cached bytes must always match the string currently in force.
struct KeyState {
    std::mutex mutex;
    std::optional<std::string> override;
    std::optional<CryptoBackend::Key> cached;  // made on first use
};

// Never destroyed: the save worker may still encrypt while the process exits.
KeyState& Keys() {
    static auto* state = new KeyState;
    return *state;
}

}  // namespace

// Returns a copy, so the caller uses the key after the lock is released. When validation throws,
// nothing is cached and the next call tries again.
CryptoBackend::Key CryptoBackend::CurrentKey() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    if (!keys.cached) {
        const std::string text = keys.override ? *keys.override : Deployment::Settings().AesSecretKey;
        if (!Deployment::IsValidAesSecretKey(text)) {
            throw CryptoError("No valid AES key is configured (AesSecretKey must be 16 ASCII characters)");
        }
        Key key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
        keys.cached = key;
    }
    return *keys.cached;
}

Crypto::Transform Crypto::Encryptor() { return CryptoBackend::NewTransform(true); }
Crypto::Transform Crypto::Decryptor() { return CryptoBackend::NewTransform(false); }

Bytes Crypto::Encrypt(std::span<const std::uint8_t> plain) {
    Bytes out;
    // PKCS#7 adds 1 to 16 bytes, so 32 plain bytes become 48 and one extra block is always enough.
    out.reserve(plain.size() + 16);
    auto t = Encryptor();
    t.Update(plain, out);
    t.Final(out);
    return out;
}

Bytes Crypto::Decrypt(std::span<const std::uint8_t> cipher) {
    // Even empty plain data encrypts to one padding block, so an empty input cannot be a complete
    // ciphertext.
    if (cipher.empty() || cipher.size() % 16 != 0) {
        throw CryptoError("The input data is not a complete block: the file is truncated or not an encrypted save");
    }
    Bytes out;
    out.reserve(cipher.size());
    auto t = Decryptor();
    t.Update(cipher, out);
    t.Final(out);
    return out;
}

std::string Crypto::AesSecretKey() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    return keys.override ? *keys.override : Deployment::Settings().AesSecretKey;
}

void Crypto::SetAesSecretKey(std::optional<std::string> key) {
    if (key && !Deployment::IsValidAesSecretKey(*key)) {
        throw std::invalid_argument("The AES key must be 16 ASCII characters");
    }
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    keys.override = std::move(key);
    // Without this the old key would stay in use. Transforms already created keep the key they
    // were set up with.
    keys.cached.reset();
}

std::string Crypto::ToBase64(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // The libraries take int lengths; digests and fingerprints are small.
    if (bytes.size() > (1u << 30)) throw CryptoError("Data too large for Base64");
    return CryptoBackend::EncodeBase64(bytes);
}

namespace {

// 0: a Base64 character or '=', 1: whitespace (skipped), 2: anything else.
constexpr std::array<std::uint8_t, 256> Base64Classes = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(2);
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (const char c : {'+', '/', '='}) table[static_cast<unsigned char>(c)] = 0;
    for (const char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

}  // namespace

// Classifies every character first, then makes a copy only if there is whitespace to drop. Text
// that is empty or all whitespace gives an empty result.
Bytes Crypto::FromBase64(std::string_view text) {
    bool whitespace = false;
    for (const char c : text) {
        const std::uint8_t kind = Base64Classes[static_cast<unsigned char>(c)];
        if (kind == 2) throw CryptoError("Invalid Base64 text");
        whitespace = whitespace || kind == 1;
    }
    std::string clean;
    if (whitespace) {
        clean.reserve(text.size());
        for (const char c : text) {
            if (Base64Classes[static_cast<unsigned char>(c)] == 0) clean.push_back(c);
        }
        // The view now points into clean, which is declared outside this block so that it lives
        // until decoding is done.
        text = clean;
    }
    if (text.size() % 4 != 0) throw CryptoError("Invalid Base64 length");
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // The first '=' must begin the trailing run: "QQ==" passes with padding 2, while "Q=Q=" has
    // padding 1 but an '=' at index 1, before index 3, and is refused.
    if (padding > 2 || text.find('=') < text.size() - padding) throw CryptoError("Invalid Base64 padding");
    if (text.size() > (1u << 30)) throw CryptoError("Data too large for Base64");
    if (text.empty()) return {};
    return CryptoBackend::DecodeBase64(text, padding);
}

std::string Crypto::HashData(std::span<const std::uint8_t> bytes) {
    const auto digest = CryptoBackend::Sha1(bytes);
    return ToBase64(std::span<const std::uint8_t>(digest.data(), digest.size()));
}

std::optional<std::string> Crypto::HashData(const Bytes* bytes) {
    if (bytes == nullptr) return std::nullopt;
    return HashData(std::span<const std::uint8_t>(*bytes));
}

}  // namespace game
