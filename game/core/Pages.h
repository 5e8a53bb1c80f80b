#pragma once
// Opens the game's web pages (terms, privacy policy, help) in the system
// browser. Only https:// addresses are opened; anything else is refused with
// a log line, so a bad deployment value cannot start another program.
#include <functional>
#include <string>

namespace game {

class Pages {
public:
    static bool OpenTerms();
    static bool OpenPrivacyPolicy();
    static bool OpenCloudHelp();
    static bool OpenGameDataHelp();
    // True when the address was handed to the browser.
    static bool Open(const std::string& what, const std::string& url);
    [[nodiscard]] static bool IsOpenable(const std::string& url);

    // Tests: where addresses go instead of the browser (null: the browser).
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpenerForTests(Opener opener);
};

}  // namespace game
