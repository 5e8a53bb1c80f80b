// The desktop's transport: libcurl, one easy handle per request.
#include "engine/net/CurlTransport.h"

#include <algorithm>

#include "engine/net/HttpTransport.h"

namespace engine::net {

// The binds come first because global_init is itself one of the bound pointers; calling it on a
// copy where binding failed would go through null.
CurlLibrary::CurlLibrary(const char* soname) : LibraryFunctions(soname) {
    LANELOOP_BIND(library, global_init, curl_global_init);
    LANELOOP_BIND(library, easy_init, curl_easy_init);
    LANELOOP_BIND(library, easy_cleanup, curl_easy_cleanup);
    LANELOOP_BIND(library, easy_setopt, curl_easy_setopt);
    LANELOOP_BIND(library, easy_perform, curl_easy_perform);
    LANELOOP_BIND(library, easy_getinfo, curl_easy_getinfo);
    LANELOOP_BIND(library, easy_strerror, curl_easy_strerror);
    LANELOOP_BIND(library, slist_append, curl_slist_append);
    LANELOOP_BIND(library, slist_free_all, curl_slist_free_all);
    // Once per copy, before any handle, as libcurl asks; never cleaned up, as
    // workers may still be finishing requests while the process exits.
    if (library.Usable()) global_init(CURL_GLOBAL_DEFAULT);
}

namespace {

// What the callbacks share with TransportWith. The tooLarge flag is needed because an abort from
// OnBody reaches ErrorOf as a plain write error, which would otherwise count as Failed.
struct Transfer {
    HttpResponse* response;
    std::size_t limit;
    bool tooLarge = false;
};

// Gets the body in chunks and tells libcurl to go on by returning the full byte count. The limit
// is tested before appending, so the body never grows past it: with a limit of 65536 and 60000
// bytes held, a chunk of 5536 is kept and one of 6000 aborts.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.response->body.size() + bytes > transfer.limit) {
        transfer.tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer.response->body.append(data, bytes);
    return bytes;
}

// Gets one header line per call, not null-terminated, hence the explicit length. It returns the
// full count even for lines it ignores, since a smaller number would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (StartsWithIgnoreCase(line, "HTTP/")) {
        transfer.response->headers.clear();  // a new status line: keep the final answer's only
        return bytes;
    }
    // The split is at the first colon, so a value such as "10:20:30" stays whole. The blank line
    // that ends the headers has no colon and is skipped.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    transfer.response->headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    return bytes;
}

// How CancelAll reaches a running request: a non-zero result makes libcurl stop with
// CURLE_ABORTED_BY_CALLBACK, which ErrorOf turns into Cancelled.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return IsCancelled() ? 1 : 0;
}

HttpError ErrorOf(CURLcode code, const Transfer& transfer) {
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return HttpError::TooLarge;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::CannotConnect;
        case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return HttpError::Tls;
        default: return HttpError::Failed;
    }
}

// The lower bound matters because libcurl reads a timeout of 0 as no timeout: 0 or a negative
// value becomes 1 ms, 10 becomes 10000. The upper bound of an hour gives 3600000, which fits a
// 32-bit long.
long Milliseconds(double seconds) {
    return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0);
}

// Frees the list on whichever path leaves the function; a null list is fine. libcurl keeps the
// pointer rather than a copy, so this must outlive easy_perform.
struct Slist {
    const CurlLibrary& curl;
    curl_slist* list = nullptr;
    ~Slist() { curl.slist_free_all(list); }
};

// The member order counts: handle is initialised through curl, so curl has to be declared first.
struct Easy {
    const CurlLibrary& curl;
    CURL* handle = curl.easy_init();
    ~Easy() { curl.easy_cleanup(handle); }
};

}  // namespace

HttpResponse Transport(const HttpRequest& request) { return TransportWith(CurlLibrary::Shared(), request); }

// The header list, error buffer, request body and transfer are lent to libcurl by pointer, so they
// must stay in place until easy_perform returns. Failures are reported in the response.
HttpResponse TransportWith(const CurlLibrary& lib, const HttpRequest& request) {
    HttpResponse response;
    if (!lib.library.Usable()) {
        response.error = HttpError::Failed;
        response.errorText = lib.library.Error();
        return response;
    }
    Easy easy{lib};
    if (easy.handle == nullptr) {
        response.error = HttpError::Failed;
        response.errorText = "cannot start a request";
        return response;
    }
    CURL* curl = easy.handle;
    Transfer transfer{&response, request.maxBodyBytes};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Slist headers{lib};
    for (const auto& header : request.headers) {
        const std::string line = header.name + ": " + header.value;
        headers.list = lib.slist_append(headers.list, line.c_str());
    }

    lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary 3xx answer, which Ok() rejects. Following it would
    // contact an address that IsAllowedUrl has not seen.
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easy_setopt(curl, CURLOPT_PROXY, "");  // no proxy from the environment
    lib.easy_setopt(curl, CURLOPT_USERAGENT, UserAgent());
    // Keeps libcurl from using signals for its timeouts, which does not mix with requests running
    // on several worker threads.
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; VERIFYPEER alone checks just the
    // chain of trust.
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const long total = Milliseconds(request.timeoutSeconds);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
    // Capped by the whole: 10 s in all and 5 s to connect give 5000 ms, while 3 s in all lowers it
    // to 3000.
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(total, Milliseconds(request.connectTimeoutSeconds)));
    // Refuses an answer whose announced length is already too large, before its body arrives.
    // OnBody covers answers that announce none; ErrorOf reports both as TooLarge.
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxBodyBytes));
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    lib.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default; without this OnProgress would not run and a request in
    // flight could not be cancelled.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    if (headers.list != nullptr) lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    if (!request.userName.empty()) {
        lib.easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        lib.easy_setopt(curl, CURLOPT_USERNAME, request.userName.c_str());
        lib.easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    }

    // NOBODY rather than a custom verb, because libcurl would otherwise wait for a body that a
    // HEAD answer does not carry.
    if (EqualsIgnoreCase(request.method, "HEAD")) {
        lib.easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (!request.body.empty() || EqualsIgnoreCase(request.method, "POST") ||
               EqualsIgnoreCase(request.method, "PUT")) {
        // The explicit size lets the body hold zero bytes, where libcurl would otherwise measure
        // it as a C string. An empty POST or PUT sends a length of 0.
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        // POSTFIELDS turns the request into a POST, so another verb with a body, such as PROPFIND,
        // has to put its own name back.
        if (!EqualsIgnoreCase(request.method, "POST")) {
            lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    } else if (!EqualsIgnoreCase(request.method, "GET")) {
        lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    const CURLcode code = lib.easy_perform(curl);
    // A half-received body and its status are dropped, so they cannot pass for an answer. libcurl
    // may leave the buffer empty, in which case the general text for the code is used.
    if (code != CURLE_OK) {
        response.error = ErrorOf(code, transfer);
        response.errorText = errorBuffer[0] != '\0' ? errorBuffer : lib.easy_strerror(code);
        response.body.clear();
        response.status = 0;
        return response;
    }
    // A 404 or 500 also arrives here with error None, as libcurl counts it as a completed
    // transfer. CURLINFO_RESPONSE_CODE writes a long, so status must keep that type.
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

}  // namespace engine::net
