#pragma once
// Opens a web page in the system browser. Only http(s) addresses the HTTP
// client would also reach are opened (never files or other schemes). Tests
// and headless runs replace the opener so nothing starts outside the process.
#include <functional>
#include <string>

namespace engine {

class Browser {
public:
    // False when the address is refused or the system cannot open it.
    static bool Open(const std::string& url);

    using Opener = std::function<bool(const std::string& url)>;
    // Replaces the system browser; an empty function restores it.
    static void SetOpener(Opener opener);
};

}  // namespace engine
