#pragma once
// libcurl, opened when the first request is made rather than at start (it
// brings some twenty-five libraries of its own). Desktop build only.
#define CURL_DISABLE_TYPECHECK  // calls go through the pointers below
#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/core/SharedLibrary.h"
#include "engine/net/Http.h"

namespace engine::net {

// The functions of libcurl the transport calls, bound all at once.
// Its constructor also initialises libcurl globally, once per copy.
struct CurlLibrary : LibraryFunctions<CurlLibrary> {
    static constexpr const char* Name = "libcurl.so.4";
    explicit CurlLibrary(const char* soname = Name);

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// Transport through the given copy of libcurl; an unusable one fails the
// request with the library's error. Transport() uses CurlLibrary::Shared().
[[nodiscard]] HttpResponse TransportWith(const CurlLibrary& curl, const HttpRequest& request);

}  // namespace engine::net
