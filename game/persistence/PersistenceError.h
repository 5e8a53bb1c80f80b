#pragma once
// Errors raised by the storage, cipher and XML layers. The game-state store
// turns them into status values; nothing else catches them silently.
#include <stdexcept>
#include <string>

namespace game {

class PersistenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file to read does not exist (told apart from every other failure).
class FileNotFoundError : public PersistenceError {
public:
    using PersistenceError::PersistenceError;
};

// Bad key, bad padding, truncated ciphertext.
class CryptoError : public PersistenceError {
public:
    using PersistenceError::PersistenceError;
};

// Text that is not the expected XML, or a value that does not fit its field.
class XmlError : public PersistenceError {
public:
    using PersistenceError::PersistenceError;
};

// A well-formed document of another record type.
class InvalidCastError : public PersistenceError {
public:
    using PersistenceError::PersistenceError;
};

}  // namespace game
