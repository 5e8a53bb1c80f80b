#pragma once
// What a cipher library gives Crypto: AES-128-CBC/PKCS#7 transforms, SHA-1 and
// Base64. The desktop build links the OpenSSL one, the browser build Mbed TLS;
// Crypto.cpp keeps the key, the checks and the error texts common to both.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/persistence/Crypto.h"

namespace game {

struct CryptoBackend {
    using Key = std::array<unsigned char, 16>;
    using Sha1Digest = std::array<std::uint8_t, 20>;

    // The configured key (CryptoError when none is valid); IV = key.
    static Key CurrentKey();
    static Crypto::Transform NewTransform(bool encrypt);
    static Sha1Digest Sha1(std::span<const std::uint8_t> bytes);
    // Non-empty input only.
    static std::string EncodeBase64(std::span<const std::uint8_t> bytes);
    // Checked text (length a multiple of 4, `padding` '=' at its end); CryptoError when the library refuses it.
    static Bytes DecodeBase64(std::string_view text, std::size_t padding);
};

}  // namespace game
