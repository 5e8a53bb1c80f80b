/*
 * Sends configured page addresses to the system browser after checking their form. Each named page
 * reads its address from Deployment and goes through Open, which checks first, then prefers a test
 * opener, then skips the browser when headless.
 */
#include "game/core/Pages.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/Application.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"

namespace game {
namespace {

Pages::Opener& TestOpener() {
    static Pages::Opener opener;
    return opener;
}

}  // namespace

bool Pages::IsOpenable(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    // One address, no spaces or control characters that a browser might read as more.
    for (const char c : url) {
        // Compared as unsigned so that UTF-8 bytes from 0x80 up are not mistaken for control
        // characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Pages::Open(const std::string& what, const std::string& url) {
    if (!IsOpenable(url)) {
        Dev::LogWarning("Page not opened (not an https address): " + what);
        return false;
    }
    Dev::Log("Opening page: " + what);
    // Comes after the check, so a test opener never receives a refused address.
    if (const auto& opener = TestOpener()) return opener(url);
    // Headless runs (tests, tools) have no one to show a browser to.
    if (const auto* app = engine::Application::Current(); app == nullptr || app->Headless()) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Dev::LogWarning(std::string("Page not opened: ") + SDL_GetError());
        return false;
    }
    return true;
}

// An empty setting fails IsOpenable, so an unconfigured page logs a warning and returns false.
bool Pages::OpenTerms() { return Open("terms", Deployment::Settings().TermsUrl); }
bool Pages::OpenPrivacyPolicy() { return Open("privacy policy", Deployment::Settings().PrivacyPolicyUrl); }
bool Pages::OpenCloudHelp() { return Open("cloud help", Deployment::Settings().CloudHelpUrl); }
bool Pages::OpenGameDataHelp() { return Open("game data help", Deployment::Settings().GameDataHelpUrl); }

void Pages::SetOpenerForTests(Opener opener) { TestOpener() = std::move(opener); }

}  // namespace game
