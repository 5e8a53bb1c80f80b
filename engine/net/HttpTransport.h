#pragma once
// What lies under net::Perform: the one transport the build links (libcurl on
// the desktop, the browser's fetch in the web build) and the few helpers both use.
#include <string_view>

#include "engine/net/Http.h"

namespace engine::net {

// Called by Perform once the address is allowed and nothing is cancelled.
// Blocking, on a worker thread; never follows redirects.
[[nodiscard]] HttpResponse Transport(const HttpRequest& request);
// True between CancelAll() and ResumeAll(): a transport ends what it can.
[[nodiscard]] bool IsCancelled();

[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace engine::net
