#pragma once
// A short, safe excerpt of what a server answered, for error texts, logs and
// crash reports. Servers may echo the request (headers, the Authorization
// value) or carry tokens; none of that gets through.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::net {

// Markup dropped, lines joined with spaces, header-like lines and lines that
// mention credentials left out, long token-like words masked, at most
// `maxChars` characters (printable ASCII only).
[[nodiscard]] std::string ServerExcerpt(std::string_view body, std::size_t maxChars = 80);

}  // namespace engine::net
