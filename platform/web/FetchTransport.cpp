// The browser build's HTTP transport: the browser's own fetch (a synchronous
// request, allowed on the worker threads every request runs on). The browser
// adds what libcurl did not have to: CORS (a server of another origin must
// allow the page's origin, answer the preflight for its methods and headers,
// and expose ETag), and redirects it follows on its own.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine::net {
namespace {

struct FetchHandle {
    emscripten_fetch_t* fetch = nullptr;
    ~FetchHandle() {
        if (fetch != nullptr) emscripten_fetch_close(fetch);
    }
};

void ReadHeaders(emscripten_fetch_t* fetch, HttpResponse& response) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    if (pairs == nullptr) return;
    for (char** p = pairs; p[0] != nullptr && p[1] != nullptr; p += 2) {
        std::string value = p[1];
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
        response.headers.push_back({p[0], std::move(value)});
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
}

}  // namespace

HttpResponse Transport(const HttpRequest& request) {
    HttpResponse response;
    if (request.method.size() >= sizeof(emscripten_fetch_attr_t{}.requestMethod)) {
        response.error = HttpError::Failed;
        response.errorText = "method name too long";
        return response;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(request.timeoutSeconds, 0.001, 3600.0) * 1000.0);
    // Names and values, then a null: the layout fetch asks for.
    std::vector<const char*> headers;
    for (const auto& header : request.headers) {
        headers.push_back(header.name.c_str());
        headers.push_back(header.value.c_str());
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    if (!request.body.empty()) {
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
    }
    if (!request.userName.empty()) {
        attr.userName = request.userName.c_str();
        attr.password = request.password.c_str();
    }

    FetchHandle handle{emscripten_fetch(&attr, request.url.c_str())};
    emscripten_fetch_t* fetch = handle.fetch;
    if (fetch == nullptr) {
        response.error = HttpError::Failed;
        response.errorText = "cannot start a request";
        return response;
    }
    if (IsCancelled()) {
        response.error = HttpError::Cancelled;
        response.errorText = "cancelled";
        return response;
    }
    if (fetch->status == 0) {
        // The browser tells a refused connection, a failed TLS handshake and a
        // CORS refusal apart only in its own console.
        response.error = fetch->readyState == 4 && fetch->numBytes == 0 ? HttpError::CannotConnect : HttpError::Failed;
        response.errorText = "no answer (offline, refused, timed out or not allowed by the server's CORS rules)";
        return response;
    }
    if (fetch->numBytes > request.maxBodyBytes) {
        response.error = HttpError::TooLarge;
        response.errorText = "answer too large";
        return response;
    }
    response.status = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0) {
        response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    ReadHeaders(fetch, response);
    return response;
}

}  // namespace engine::net
