/*
 * Checks a request's address and the cancel flag, then hands it to the linked Transport, which
 * blocks until there is an answer. PerformAsync takes the same path on a shared worker pool and
 * calls back from there. The one piece of shared request state is an atomic flag: CancelAll sets
 * it, Perform refuses requests while it is set, and a running transport can poll it through
 * IsCancelled until ResumeAll clears it. Refusals and failures travel in the response's error
 * field.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/core/Threads.h"
#include "engine/net/HttpTransport.h"

namespace engine::net {
namespace {

std::atomic<bool> cancelled{false};

// Accepts just the full four-part form starting with 127. The loop runs while i <= size so that a
// trailing dot yields an empty part and fails; "127.1" fails with two octets. At most three digits
// per part keeps value below 1000, so it cannot overflow.
bool IsLoopbackIpv4(std::string_view host) {
    int octets = 0;
    int first = -1;
    std::size_t i = 0;
    while (i <= host.size()) {
        std::size_t end = host.find('.', i);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view part = host.substr(i, end - i);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        if (octets == 0) first = value;
        ++octets;
        i = end + 1;
    }
    return octets == 4 && first == 127;
}

// The host of an authority "host[:port]" or "[v6]:port"; empty when malformed.
std::string_view HostOf(std::string_view authority) {
    // A bracketed IPv6 host contains colons, so it must be cut at the bracket: "[::1]:8080" gives
    // "[::1]", while "localhost:8080" is cut at its colon.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return {};
        return authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

TaskPool& Workers() {
    // Never destroyed: a request still running at exit must not hold the process.
    static auto* pool = new TaskPool(4);
    return *pool;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep negative char values out of tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool HttpResponse::Ok() const { return error == HttpError::None && status >= 200 && status < 300; }

// Returns the first match when a header is repeated. The pointer leads into this response and ends
// with it, or when headers changes.
const std::string* HttpResponse::Header(std::string_view name) const {
    for (const auto& header : headers) {
        if (EqualsIgnoreCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "none";
        case HttpError::BadUrl: return "address not allowed";
        case HttpError::CannotConnect: return "cannot connect";
        case HttpError::Timeout: return "timed out";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::Tls: return "secure connection failed";
        case HttpError::Cancelled: return "cancelled";
        case HttpError::Failed: return "failed";
    }
    return "failed";
}

bool IsAllowedUrl(std::string_view url) {
    // Spaces, control characters and DEL are refused anywhere in the address. The cast makes bytes
    // above 0x7f compare as large values, so they pass.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    bool secure;
    if (StartsWithIgnoreCase(url, "https://")) {
        secure = true;
        url.remove_prefix(8);
    } else if (StartsWithIgnoreCase(url, "http://")) {
        secure = false;
        url.remove_prefix(7);
    } else {
        return false;
    }
    const std::string_view authority = url.substr(0, url.find_first_of("/?#"));
    // Tested before HostOf, which cuts at the first colon: "localhost:x@other" would read as
    // localhost although the host is what follows the @.
    if (authority.find('@') != std::string_view::npos) return false;  // no credentials in addresses
    const std::string_view host = HostOf(authority);
    if (host.empty()) return false;
    if (secure) return true;
    return EqualsIgnoreCase(host, "localhost") || host == "[::1]" || IsLoopbackIpv4(host);
}

const char* UserAgent() {
#ifdef LANELOOP_USER_AGENT
    return LANELOOP_USER_AGENT;
#else
    return "Laneloop";
#endif
}

// The address is judged first, so a bad one answers BadUrl even while requests are cancelled.
HttpResponse Perform(const HttpRequest& request) {
    HttpResponse response;
    if (!IsAllowedUrl(request.url)) {
        response.error = HttpError::BadUrl;
        response.errorText = "address not allowed";
        return response;
    }
    if (IsCancelled()) {
        response.error = HttpError::Cancelled;
        response.errorText = "cancelled";
        return response;
    }
    return Transport(request);
}

void PerformAsync(HttpRequest request, std::function<void(HttpResponse)> done) {
    // Request and callback move into the task, so the caller need not keep them. A refused request
    // reaches done as well, and an empty done is allowed.
    Workers().Run([request = std::move(request), done = std::move(done)] {
        HttpResponse response = Perform(request);
        if (done) done(std::move(response));
    });
}

void CancelAll() { cancelled.store(true); }
void ResumeAll() { cancelled.store(false); }
// Relaxed is enough, as no other data is published through the flag; a reader just has to see the
// change soon.
bool IsCancelled() { return cancelled.load(std::memory_order_relaxed); }

}  // namespace engine::net
