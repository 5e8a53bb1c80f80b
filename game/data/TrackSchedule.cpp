/*
 * Reads a number of cars from text, with 0 standing for anything that is not a plain integer in
 * the range of int.
 */
#include "game/data/TrackSchedule.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace game {

int ParseCarCount(std::string_view text) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this test "--5" would come out as 5.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return 0;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing characters: "12a" gives 0, not 12.
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int>(value);
}

}  // namespace game
