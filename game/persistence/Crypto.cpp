/*
 * Wraps OpenSSL's EVP calls for AES encryption, Base64 and SHA-1, and turns their failures into
 * CryptoError. The key bytes are derived once from the override or the deployment settings and
 * kept in one shared, locked KeyState. MakeContext copies them into each new cipher context, so a
 * later key change affects only transforms created after it. Encrypt and Decrypt run a whole
 * buffer through one transform: Update for the data, then Final once for the last block.
 */
#include "game/persistence/Crypto.h"

#include <openssl/evp.h>

#include <array>
#include <mutex>
#include <stdexcept>

#include "game/core/Deployment.h"
#include "game/persistence/PersistenceError.h"

namespace game {
namespace {

// The cached bytes must match the text they came from, so whoever changes the override also clears
// the cache under the same lock.
struct KeyState {
    std::mutex mutex;
    std::optional<std::string> override;
    std::optional<std::array<unsigned char, 16>> cached;  // made on first use
};

// Never destroyed: the save worker may still encrypt while the process exits.
KeyState& Keys() {
    static auto* state = new KeyState;
    return *state;
}

// Returns a copy, so the lock is not held during cipher work. When the key is invalid the cache
// stays empty, and the next call reads the configuration again.
std::array<unsigned char, 16> CurrentKey() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    if (!keys.cached) {
        const std::string text = keys.override ? *keys.override : Deployment::Settings().AesSecretKey;
        // This check must precede the copy below, which reads 16 characters by index.
        if (!Deployment::IsValidAesSecretKey(text)) {
            throw CryptoError("No valid AES key is configured (AesSecretKey must be 16 ASCII characters)");
        }
        std::array<unsigned char, 16> key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
        keys.cached = key;
    }
    return *keys.cached;
}

}  // namespace

struct Crypto::Transform::Context {
    EVP_CIPHER_CTX* ctx = nullptr;
    bool encrypt = true;
    // EVP_CIPHER_CTX_free accepts null, so a context whose allocation failed can be destroyed too.
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

Crypto::Transform::Transform(std::unique_ptr<Context> context) : context_(std::move(context)) {}
// The destructor and the moves are defined here because unique_ptr needs the complete Context type
// to delete it.
Crypto::Transform::~Transform() = default;
Crypto::Transform::Transform(Transform&&) noexcept = default;
Crypto::Transform& Crypto::Transform::operator=(Transform&&) noexcept = default;

void Crypto::Transform::Update(std::span<const std::uint8_t> input, Bytes& output) {
    // The context is gone after Final, and also after the transform was moved from.
    if (!context_) throw CryptoError("Cipher transform already finished");
    std::size_t done = 0;
    // EVP takes int lengths: feed large inputs in pieces.
    while (done < input.size()) {
        const std::size_t piece = std::min<std::size_t>(input.size() - done, 1 << 20);
        const std::size_t at = output.size();
        // One spare block is needed because EVP holds back an incomplete block between calls: when
        // encrypting, 10 held bytes plus 22 new ones produce 32. The buffer is cut to the written
        // length afterwards.
        output.resize(at + piece + 16);
        int written = 0;
        if (EVP_CipherUpdate(context_->ctx, output.data() + at, &written, input.data() + done,
                             static_cast<int>(piece)) != 1) {
            // Removes only the room made for this piece; output from earlier pieces stays in the
            // buffer.
            output.resize(at);
            throw CryptoError("Cipher update failed");
        }
        output.resize(at + static_cast<std::size_t>(written));
        done += piece;
    }
}

void Crypto::Transform::Final(Bytes& output) {
    if (!context_) throw CryptoError("Cipher transform already finished");
    const std::size_t at = output.size();
    output.resize(at + 16);
    int written = 0;
    const bool ok = EVP_CipherFinal_ex(context_->ctx, output.data() + at, &written) == 1;
    // Copied first, because the context is released before the result is checked. The transform
    // therefore counts as finished whether or not this step succeeded.
    const bool encrypt = context_->encrypt;
    context_.reset();
    if (!ok) {
        output.resize(at);
        throw CryptoError(encrypt ? "Encryption failed"
                                  : "Padding is invalid: the data is truncated or was encrypted with another key");
    }
    output.resize(at + static_cast<std::size_t>(written));
}

namespace {

// The unique_ptr owns the context from the start, so a failed initialisation frees it when the
// exception leaves.
std::unique_ptr<Crypto::Transform::Context> MakeContext(bool encrypt) {
    const auto key = CurrentKey();
    auto context = std::make_unique<Crypto::Transform::Context>();
    context->encrypt = encrypt;
    context->ctx = EVP_CIPHER_CTX_new();
    // CBC with PKCS#7 padding is EVP's default; the IV equals the key.
    if (context->ctx == nullptr ||
        EVP_CipherInit_ex(context->ctx, EVP_aes_128_cbc(), nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("Cannot create the AES cipher");
    }
    return context;
}

}  // namespace

Crypto::Transform Crypto::Encryptor() { return Transform(MakeContext(true)); }
Crypto::Transform Crypto::Decryptor() { return Transform(MakeContext(false)); }

Bytes Crypto::Encrypt(std::span<const std::uint8_t> plain) {
    Bytes out;
    // Padding adds 1 to 16 bytes: 20 bytes become 32, and 16 also become 32. Even an empty input
    // gives one block of 16.
    out.reserve(plain.size() + 16);
    auto t = Encryptor();
    t.Update(plain, out);
    t.Final(out);
    return out;
}

Bytes Crypto::Decrypt(std::span<const std::uint8_t> cipher) {
    // Encrypted data is one or more whole blocks, so a length of 0 or 20 cannot be valid and is
    // refused before a cipher is created.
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

// Returns the text as configured, without the validity check that CurrentKey makes.
std::string Crypto::AesSecretKey() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    return keys.override ? *keys.override : Deployment::Settings().AesSecretKey;
}

void Crypto::SetAesSecretKey(std::optional<std::string> key) {
    // Checked before anything changes, so a rejected key leaves the current one in force.
    if (key && !Deployment::IsValidAesSecretKey(*key)) {
        throw std::invalid_argument("The AES key must be 16 ASCII characters");
    }
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    keys.override = std::move(key);
    keys.cached.reset();
}

std::string Crypto::ToBase64(std::span<const std::uint8_t> bytes) {
    // Every started group of 3 bytes takes 4 characters: 20 bytes give 4 * (22 / 3) = 28.
    // EVP_EncodeBlock also writes a closing zero byte, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    // EVP_EncodeBlock takes int lengths; digests and fingerprints are small.
    if (bytes.size() > (1u << 30)) throw CryptoError("Data too large for Base64");
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

namespace {

// 0: a Base64 character or '=', 1: whitespace (skipped), 2: anything else.
constexpr std::array<std::uint8_t, 256> Base64Classes = [] {
    std::array<std::uint8_t, 256> table{};
    // Whatever is not listed below stays refused, including bytes above 127 and the '-' and '_' of
    // the URL-safe alphabet.
    table.fill(2);
    for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = 0;
    for (const char c : {'+', '/', '='}) table[static_cast<unsigned char>(c)] = 0;
    for (const char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = 1;
    return table;
}();

}  // namespace

Bytes Crypto::FromBase64(std::string_view text) {
    bool whitespace = false;
    for (const char c : text) {
        const std::uint8_t kind = Base64Classes[static_cast<unsigned char>(c)];
        if (kind == 2) throw CryptoError("Invalid Base64 text");
        whitespace = whitespace || kind == 1;
    }
    // Declared outside the branch because text may point into it until the decoding is done.
    std::string clean;
    if (whitespace) {
        clean.reserve(text.size());
        for (const char c : text) {
            if (Base64Classes[static_cast<unsigned char>(c)] == 0) clean.push_back(c);
        }
        text = clean;
    }
    if (text.size() % 4 != 0) throw CryptoError("Invalid Base64 length");
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // '=' may stand only at the end, at most twice: "AB=C" has no trailing padding but a '=' at
    // index 2, so it fails. Without any '=' find returns npos, which is never below the size.
    if (padding > 2 || text.find('=') < text.size() - padding) throw CryptoError("Invalid Base64 padding");
    if (text.size() > (1u << 30)) throw CryptoError("Data too large for Base64");
    Bytes out(text.size() / 4 * 3);
    if (text.empty()) return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) throw CryptoError("Invalid Base64 text");
    // EVP_DecodeBlock counts padding as zero bytes: "QUI=" yields 3 bytes, and taking off 1 leaves
    // the two bytes of "AB".
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string Crypto::HashData(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
        throw CryptoError("SHA-1 digest failed");
    }
    return ToBase64(std::span<const std::uint8_t>(digest, length));
}

std::optional<std::string> Crypto::HashData(const Bytes* bytes) {
    // A null pointer means no data and has no hash, while an empty array is hashed like any other.
    if (bytes == nullptr) return std::nullopt;
    return HashData(std::span<const std::uint8_t>(*bytes));
}

}  // namespace game
