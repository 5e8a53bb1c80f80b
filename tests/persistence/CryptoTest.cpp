/*
 * Checks the encryption, hashing and Base64 helpers that the save files rely on, against fixed
 * vectors and by round trips. The key is static state shared by the calls: a test sets it first,
 * then encrypts and decrypts, and it is cleared again afterwards. The cipher depends on nothing
 * but key and text, which is why outputs can be compared byte for byte, across threads too. Bad
 * ciphertext and bad Base64 must end in a CryptoError, while a malformed key is refused earlier
 * with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "game/persistence/Crypto.h"
#include "game/persistence/PersistenceError.h"
#include "PersistenceFixture.h"

namespace {

using game::Bytes;
using game::Crypto;

Bytes B(const std::string& s) { return {s.begin(), s.end()}; }

class CryptoTest : public ::testing::Test {
protected:
    void TearDown() override { Crypto::SetAesSecretKey(std::nullopt); }
};

// The five bytes of "hello" are padded to one block of 16, which Base64 writes as 24 characters.
TEST_F(CryptoTest, MatchesAes128CbcWithTheKeyAsIv) {
    // openssl enc -aes-128-cbc -K <hex of key> -iv <hex of key>, key "0123456789abcdef"
    Crypto::SetAesSecretKey(std::string("0123456789abcdef"));
    const Bytes cipher = Crypto::Encrypt(B("hello"));
    EXPECT_EQ(Crypto::ToBase64(cipher), "MOfLtxzZ0YgS4+5cPylFYw==");
    EXPECT_EQ(Crypto::Decrypt(cipher), B("hello"));
}

TEST_F(CryptoTest, PaddingAlwaysAddsABlockPart) {
    Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        const Bytes plain(n, 'x');
        const Bytes cipher = Crypto::Encrypt(plain);
        // A full block is added when the text already fills its last one: 15 bytes give 16, 16
        // give 32, and 1000 give (62 + 1) * 16 = 1008.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(Crypto::Decrypt(cipher), plain) << n;
    }
}

TEST_F(CryptoTest, StreamingTransformsMatchOneShot) {
    Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    const Bytes plain(100, 'q');
    auto enc = Crypto::Encryptor();
    Bytes streamed;
    // Pieces of 7 do not line up with the 16-byte blocks, so the transform has to carry bytes over
    // between calls. Fourteen pieces cover 98 bytes and std::min cuts the last one to 2, which
    // keeps subspan within the text.
    for (std::size_t i = 0; i < plain.size(); i += 7) {
        enc.Update(std::span(plain).subspan(i, std::min<std::size_t>(7, plain.size() - i)), streamed);
    }
    enc.Final(streamed);
    EXPECT_EQ(streamed, Crypto::Encrypt(plain));
    EXPECT_THROW(enc.Final(streamed), game::CryptoError);  // finished transforms refuse more work
}

TEST_F(CryptoTest, BadCiphertextIsACryptoError) {
    Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    Bytes good = Crypto::Encrypt(B(std::string(40, 'a')));
    Crypto::SetAesSecretKey(std::string("another-key-1234"));
    // The wrong key is valid in itself, so the failure must come from decrypting. Later, cutting
    // one byte off the 48 leaves 47, which is not a whole number of blocks.
    EXPECT_THROW(Crypto::Decrypt(good), game::CryptoError);
    Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    EXPECT_THROW(Crypto::Decrypt(Bytes{}), game::CryptoError);
    EXPECT_THROW(Crypto::Decrypt(Bytes(good.begin(), good.end() - 1)), game::CryptoError);
}

TEST_F(CryptoTest, KeysMustBeSixteenAsciiCharacters) {
    // The last two have the right length of 16 and fail on one character alone: a byte outside
    // ASCII and a line break.
    const std::vector<std::string> bad = {"", "short", "seventeen-chars!!", "0123456789abcde\xC3", "0123456789abcd\n1"};
    for (const auto& key : bad) {
        EXPECT_THROW(Crypto::SetAesSecretKey(key), std::invalid_argument) << key;
    }
    EXPECT_NO_THROW(Crypto::SetAesSecretKey(std::string("with spaces 1234")));
}

TEST(CryptoHash, Sha1AsBase64) {
    const Bytes abc = B("abc");
    EXPECT_EQ(Crypto::HashData(abc), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(Crypto::HashData(&abc), std::optional<std::string>("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    EXPECT_EQ(Crypto::HashData(nullptr), std::nullopt);
    // A SHA-1 digest is 20 bytes whatever the input, and Base64 turns 20 bytes into 28 characters.
    EXPECT_EQ(Crypto::HashData(Bytes{}).size(), 28u);
}

TEST(CryptoThreads, ConcurrentUseAgrees) {
    Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    const Bytes plain(5000, 'z');
    const Bytes expected = Crypto::Encrypt(plain);
    const std::string digest = Crypto::HashData(expected);
    std::vector<std::thread> threads;
    // The threads only count mismatches, and the total is read after all have been joined.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                const Bytes c = Crypto::Encrypt(plain);
                if (c != expected || Crypto::Decrypt(c) != plain || Crypto::HashData(c) != digest) ++mismatches;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
    // This test has no fixture to clear the key for it.
    Crypto::SetAesSecretKey(std::nullopt);
}

TEST(CryptoBase64, DecodesWhatItEncodesAndRefusesBadText) {
    // Lengths 0 to 6 meet every remainder modulo 3, and so each form of padding; the values run
    // from 250 to 255 at most.
    for (std::size_t n = 0; n < 7; ++n) {
        Bytes data;
        for (std::size_t i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(250 + i));
        EXPECT_EQ(Crypto::FromBase64(Crypto::ToBase64(data)), data) << n << " bytes";
    }
    EXPECT_EQ(Crypto::FromBase64(" eHl6\n"), (Bytes{'x', 'y', 'z'}));  // XML may wrap the text
    // Covers text whose length is not a multiple of four, padding before data, too much padding
    // and a foreign character.
    for (const char* bad : {"eHl", "eH=6", "e===", "eHl6!", "====", "eHl6eA=x"}) {
        EXPECT_THROW(Crypto::FromBase64(bad), game::CryptoError) << bad;
    }
}

}  // namespace
