#pragma once
// Why bytes read from the cloud slot are not an envelope. Raised by
// SavedState::Create and turned into a snapshot status by FetchedSnapshot.
#include <stdexcept>
#include <string>

namespace game {

class EmptyDataException : public std::runtime_error {
public:
    EmptyDataException() : std::runtime_error("") {}
};

class CorruptedDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
