// The browser build's cipher library: Mbed TLS, built from Debian's source
// with the rest of the web libraries. Same bytes as the desktop's OpenSSL.
#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>
#include <mbedtls/sha1.h>

#include <algorithm>

#include "game/persistence/CryptoBackend.h"
#include "game/persistence/PersistenceError.h"

namespace game {

// Ties the library context to this object's lifetime, so a throw halfway through NewTransform
// still frees it. Copying is deleted because two copies would free the same internal state.
struct Crypto::Transform::Context {
    mbedtls_cipher_context_t cipher{};
    bool encrypt = true;
    Context() { mbedtls_cipher_init(&cipher); }
    ~Context() { mbedtls_cipher_free(&cipher); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

Crypto::Transform::Transform(std::unique_ptr<Context> context) : context_(std::move(context)) {}
// The destructor and moves are defined here because unique_ptr needs the complete Context to
// delete it, and the header only declares that type.
Crypto::Transform::~Transform() = default;
Crypto::Transform::Transform(Transform&&) noexcept = default;
Crypto::Transform& Crypto::Transform::operator=(Transform&&) noexcept = default;

// Fetches the key first, so a missing key throws before a context is allocated. The setup call
// must lead the chain, since it selects the cipher that the key, padding and IV calls configure;
// the first non-zero result stops the chain.
Crypto::Transform CryptoBackend::NewTransform(bool encrypt) {
    const auto key = CurrentKey();
    auto context = std::make_unique<Crypto::Transform::Context>();
    context->encrypt = encrypt;
    mbedtls_cipher_context_t* c = &context->cipher;
    // The IV equals the key, as in every save the game has written.
    if (mbedtls_cipher_setup(c, mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_128_CBC)) != 0 ||
        mbedtls_cipher_setkey(c, key.data(), 128, encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) != 0 ||
        mbedtls_cipher_set_padding_mode(c, MBEDTLS_PADDING_PKCS7) != 0 ||
        mbedtls_cipher_set_iv(c, key.data(), key.size()) != 0 || mbedtls_cipher_reset(c) != 0) {
        throw CryptoError("Cannot create the AES cipher");
    }
    return Crypto::Transform(std::move(context));
}

// Appends the blocks the cipher releases, in pieces of at most 1 MiB: 2.5 MiB takes three rounds.
// Bytes the cipher holds back come out in a later call or in Final. Empty input changes nothing.
void Crypto::Transform::Update(std::span<const std::uint8_t> input, Bytes& output) {
    if (!context_) throw CryptoError("Cipher transform already finished");
    std::size_t done = 0;
    while (done < input.size()) {
        const std::size_t piece = std::min<std::size_t>(input.size() - done, 1 << 20);
        const std::size_t at = output.size();
        // Held bytes can make the output longer than the piece: when encrypting, 15 held plus 17
        // new bytes release 32. The spare block covers this, and the resize after the call trims
        // it.
        output.resize(at + piece + 16);
        std::size_t written = 0;
        if (mbedtls_cipher_update(&context_->cipher, input.data() + done, piece, output.data() + at, &written) != 0) {
            // Removes only this piece's room; output from earlier pieces stays.
            output.resize(at);
            throw CryptoError("Cipher update failed");
        }
        output.resize(at + written);
        done += piece;
    }
}

// Ends the transform on success and failure alike: the context is released, so a later Update or
// Final throws. Encrypting adds one padded block, decrypting 0 to 15 bytes.
void Crypto::Transform::Final(Bytes& output) {
    if (!context_) throw CryptoError("Cipher transform already finished");
    const std::size_t at = output.size();
    output.resize(at + 16);
    std::size_t written = 0;
    const bool ok = mbedtls_cipher_finish(&context_->cipher, output.data() + at, &written) == 0;
    // Read before the reset, because the error text below depends on it.
    const bool encrypt = context_->encrypt;
    context_.reset();
    if (!ok) {
        output.resize(at);
        throw CryptoError(encrypt ? "Encryption failed"
                                  : "Padding is invalid: the data is truncated or was encrypted with another key");
    }
    output.resize(at + written);
}

CryptoBackend::Sha1Digest CryptoBackend::Sha1(std::span<const std::uint8_t> bytes) {
    Sha1Digest digest{};
    if (mbedtls_sha1_ret(bytes.data(), bytes.size(), digest.data()) != 0) throw CryptoError("SHA-1 digest failed");
    return digest;
}

std::string CryptoBackend::EncodeBase64(std::span<const std::uint8_t> bytes) {
    // A 20-byte digest needs 4 * 7 = 28 characters plus the terminator; written leaves the
    // terminator out, so the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // room for the library's terminator
    std::size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, bytes.data(),
                              bytes.size()) != 0) {
        throw CryptoError("Base64 encoding failed");
    }
    out.resize(written);
    return out;
}

Bytes CryptoBackend::DecodeBase64(std::string_view text, std::size_t /*padding: the library drops it*/) {
    // Sized as if there were no padding: 28 characters reserve 21 bytes, and a 20-byte digest is
    // then trimmed to written.
    Bytes out(text.size() / 4 * 3);
    std::size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) != 0) {
        throw CryptoError("Invalid Base64 text");
    }
    out.resize(written);
    return out;
}

}  // namespace game
