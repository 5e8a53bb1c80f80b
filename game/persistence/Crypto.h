#pragma once
// The game's one AES configuration (AES-128-CBC, PKCS#7; key = IV = the 16
// bytes of the configured key string) and SHA-1 fingerprints.
//
// Thread-safe: the key is read once under a lock, every transform has its
// own cipher context, and digests are computed per call.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Bytes = std::vector<std::uint8_t>;

class Crypto {
public:
    // The key string: deployment configuration unless overridden below.
    static std::string AesSecretKey();
    // Override for tools and tests; throws std::invalid_argument unless the key
    // is 16 ASCII characters. nullopt returns to the deployment value.
    static void SetAesSecretKey(std::optional<std::string> key);

    // One streaming encryption or decryption. Update appends output as input
    // arrives; Final appends the last block (encrypting: the padding;
    // decrypting: checks and strips it, throwing CryptoError when bad).
    class Transform {
    public:
        ~Transform();
        Transform(Transform&&) noexcept;
        Transform& operator=(Transform&&) noexcept;
        void Update(std::span<const std::uint8_t> input, Bytes& output);
        void Final(Bytes& output);

        struct Context;  // the cipher state, opaque here

    private:
        friend class Crypto;
        friend struct CryptoBackend;
        explicit Transform(std::unique_ptr<Context> context);
        std::unique_ptr<Context> context_;
    };

    // New transforms from the configured key; CryptoError when no valid key is configured.
    static Transform Encryptor();
    static Transform Decryptor();

    static Bytes Encrypt(std::span<const std::uint8_t> plain);
    static Bytes Decrypt(std::span<const std::uint8_t> cipher);  // CryptoError on bad input

    // Base64 of the SHA-1 digest (28 characters); nullopt for no array.
    static std::string HashData(std::span<const std::uint8_t> bytes);
    static std::optional<std::string> HashData(const Bytes* bytes);

    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    // Standard Base64 with padding; whitespace is skipped. CryptoError on any other bad text.
    static Bytes FromBase64(std::string_view text);
};

}  // namespace game
