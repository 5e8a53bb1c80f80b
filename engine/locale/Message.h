#pragma once
// A user-facing text: a key into the string tables, read in the current language.
#include <string>

namespace engine {

class Message {
public:
    Message() = default;  // not set
    explicit Message(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    bool IsSet() const { return !key_.empty(); }
    // The text in the current language (English, else the key, when missing);
    // empty for a message that is not set.
    std::string LocalizedText() const;

    bool operator==(const Message&) const = default;

private:
    std::string key_;
};

}  // namespace engine
