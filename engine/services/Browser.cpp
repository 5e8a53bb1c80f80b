/*
 * Hands an address that passes the HTTP client's check to the opener set last, or to SDL when that
 * opener is empty.
 */
#include "engine/services/Browser.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

std::mutex mutex;
Browser::Opener& CurrentOpener() {
    static Browser::Opener opener;
    return opener;
}

}  // namespace

bool Browser::Open(const std::string& url) {
    if (!net::IsAllowedUrl(url)) {
        Log::Warning("Browser: address refused");
        return false;
    }
    Opener opener;
    {
        // The opener is copied under the lock and called after its release, so it may itself call
        // SetOpener without deadlocking.
        std::lock_guard lock(mutex);
        opener = CurrentOpener();
    }
    if (opener) return opener(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

void Browser::SetOpener(Opener opener) {
    std::lock_guard lock(mutex);
    CurrentOpener() = std::move(opener);
}

}  // namespace engine
