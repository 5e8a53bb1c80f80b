// The desktop's cipher library.
#include <openssl/evp.h>

#include <algorithm>

#include "game/persistence/CryptoBackend.h"
#include "game/persistence/PersistenceError.h"

namespace game {

// Owns the EVP context. Freeing a null pointer is a no-op in OpenSSL, so the destructor also suits
// a context whose allocation failed.
struct Crypto::Transform::Context {
    EVP_CIPHER_CTX* ctx = nullptr;
    bool encrypt = true;
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

Crypto::Transform::Transform(std::unique_ptr<Context> context) : context_(std::move(context)) {}
// These members must be defined where Context is complete, since destroying or replacing context_
// deletes it.
Crypto::Transform::~Transform() = default;
Crypto::Transform::Transform(Transform&&) noexcept = default;
Crypto::Transform& Crypto::Transform::operator=(Transform&&) noexcept = default;

Crypto::Transform CryptoBackend::NewTransform(bool encrypt) {
    const auto key = CurrentKey();
    auto context = std::make_unique<Crypto::Transform::Context>();
    // Kept for the choice of error text in Final; the cipher itself gets its direction from the
    // init call below.
    context->encrypt = encrypt;
    context->ctx = EVP_CIPHER_CTX_new();
    // CBC with PKCS#7 padding is EVP's default; the IV equals the key.
    if (context->ctx == nullptr ||
        EVP_CipherInit_ex(context->ctx, EVP_aes_128_cbc(), nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("Cannot create the AES cipher");
    }
    return Crypto::Transform(std::move(context));
}

// Appends to output and leaves what is already there in place. EVP keeps an incomplete block
// inside the context between calls, so callers may split the input anywhere and the joined output
// is the same.
void Crypto::Transform::Update(std::span<const std::uint8_t> input, Bytes& output) {
    if (!context_) throw CryptoError("Cipher transform already finished");
    std::size_t done = 0;
    // EVP takes int lengths: feed large inputs in pieces.
    while (done < input.size()) {
        const std::size_t piece = std::min<std::size_t>(input.size() - done, 1 << 20);
        const std::size_t at = output.size();
        // EVP may write up to one block beyond the input length when it completes a block held
        // from before, hence the 16 extra bytes; they are cut to the written count afterwards.
        output.resize(at + piece + 16);
        int written = 0;
        if (EVP_CipherUpdate(context_->ctx, output.data() + at, &written, input.data() + done,
                             static_cast<int>(piece)) != 1) {
            output.resize(at);
            throw CryptoError("Cipher update failed");
        }
        output.resize(at + static_cast<std::size_t>(written));
        done += piece;
    }
}

// Flushes the last block and can run only once, since the context is released before the result is
// checked. For 16 plain bytes, encryption adds a whole padding block here, making 32 in total.
void Crypto::Transform::Final(Bytes& output) {
    if (!context_) throw CryptoError("Cipher transform already finished");
    const std::size_t at = output.size();
    output.resize(at + 16);
    int written = 0;
    const bool ok = EVP_CipherFinal_ex(context_->ctx, output.data() + at, &written) == 1;
    const bool encrypt = context_->encrypt;
    context_.reset();
    if (!ok) {
        // Drops the room added for the last block, but plain bytes that Update already appended
        // remain in output when the padding check fails.
        output.resize(at);
        throw CryptoError(encrypt ? "Encryption failed"
                                  : "Padding is invalid: the data is truncated or was encrypted with another key");
    }
    output.resize(at + static_cast<std::size_t>(written));
}

CryptoBackend::Sha1Digest CryptoBackend::Sha1(std::span<const std::uint8_t> bytes) {
    Sha1Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
        length != digest.size()) {
        throw CryptoError("SHA-1 digest failed");
    }
    return digest;
}

// The cast to int holds because Crypto::ToBase64 refuses more than 2^30 bytes. EncodeBlock also
// writes a terminator that its return value does not count.
std::string CryptoBackend::EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Bytes CryptoBackend::DecodeBase64(std::string_view text, std::size_t padding) {
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) throw CryptoError("Invalid Base64 text");
    // DecodeBlock counts padding as zero bytes: 28 characters with one '=' return 21, and
    // subtracting 1 leaves the 20 real bytes.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

}  // namespace game
