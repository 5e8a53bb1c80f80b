#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/net/CurlTransport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using engine::net::Perform;
using testsupport::LocalHttpServer;

using Reply = LocalHttpServer::Reply;

TEST(HttpUrlPolicy, SecureAnywherePlainOnlyOnThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://geo.example.com/geo/country", true},
        {"HTTPS://example.com", true},
        {"https://example.com:8443/x?y=1", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.200.3.4/", true},
        {"http://localhost:99", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:8080/x", true},
        {"http://example.com/", false},
        {"http://10.0.0.1/", false},
        {"http://192.168.1.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://[::2]/", false},
        {"https://user:secret@example.com/", false},
        {"http://user@127.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://exa mple.com/", false},
        {"https://example.com/\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::net::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
}

TEST(Http, RefusedAddressIsNeverContacted) {
    const HttpResponse response = Perform({.url = "http://example.com/"});
    EXPECT_EQ(response.error, HttpError::BadUrl);
    EXPECT_FALSE(response.Ok());
}

TEST(Http, GetSendsHeadersAndReadsTheAnswer) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return Reply{.status = 200, .body = R"({"a":1})", .headers = {{"ETag", "\"v1\""}}};
    });
    const HttpResponse response = Perform({.url = server.BaseUrl() + "/geo/country?x=1",
                                           .headers = {{"X-Source", "token"}}});
    ASSERT_EQ(response.error, HttpError::None) << response.errorText;
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"a":1})");
    ASSERT_NE(response.Header("etag"), nullptr);
    EXPECT_EQ(*response.Header("ETAG"), "\"v1\"");
    EXPECT_EQ(response.Header("X-Missing"), nullptr);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/geo/country");
    EXPECT_EQ(requests[0].query, "x=1");
    EXPECT_EQ(requests[0].Header("x-source"), "token");
}

TEST(Http, BodiesAndVerbsReachTheServer) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        return Reply{.status = 201, .body = r.method + ":" + r.body};
    });
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH"}) {
        const HttpResponse response =
            Perform({.method = method, .url = server.BaseUrl() + "/slot", .body = "payload"});
        ASSERT_EQ(response.error, HttpError::None) << method << ": " << response.errorText;
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, std::string(method) + ":payload");
    }
    const HttpResponse empty = Perform({.method = "POST", .url = server.BaseUrl() + "/slot"});
    EXPECT_EQ(empty.body, "POST:");
}

TEST(Http, ErrorStatusesAreAnswersNotTransportErrors) {
    for (int status : {304, 404, 500, 503}) {
        LocalHttpServer server([status](const LocalHttpServer::Request&) {
            return Reply{.status = status, .body = status == 304 ? "" : "oops"};
        });
        const HttpResponse response = Perform({.url = server.BaseUrl() + "/"});
        EXPECT_EQ(response.error, HttpError::None) << status;
        EXPECT_EQ(response.status, status);
        EXPECT_FALSE(response.Ok()) << status;
    }
}

TEST(Http, RedirectsAreNotFollowed) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        if (r.path == "/moved") return Reply{.status = 302, .headers = {{"Location", "/elsewhere"}}};
        return Reply{.status = 200, .body = "followed"};
    });
    const HttpResponse response = Perform({.url = server.BaseUrl() + "/moved"});
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(Http, AnswerLargerThanTheBoundIsAnErrorNotATruncation) {
    const std::string body(1000, 'x');
    LocalHttpServer server([&body](const LocalHttpServer::Request&) { return Reply{.body = body}; });
    const HttpResponse atBound = Perform({.url = server.BaseUrl() + "/", .maxBodyBytes = 1000});
    EXPECT_TRUE(atBound.Ok());
    EXPECT_EQ(atBound.body.size(), 1000u);
    const HttpResponse over = Perform({.url = server.BaseUrl() + "/", .maxBodyBytes = 999});
    EXPECT_EQ(over.error, HttpError::TooLarge);
    EXPECT_TRUE(over.body.empty());
}

TEST(Http, SilentServerTimesOut) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return Reply{.hang = true}; });
    const HttpResponse response = Perform({.url = server.BaseUrl() + "/", .timeoutSeconds = 0.3});
    EXPECT_EQ(response.error, HttpError::Timeout);
}

TEST(Http, NothingListeningCannotConnect) {
    const int port = LocalHttpServer::UnusedPort();
    const HttpResponse response =
        Perform({.url = "http://127.0.0.1:" + std::to_string(port) + "/"});
    EXPECT_EQ(response.error, HttpError::CannotConnect);
}

TEST(Http, WithoutLibcurlARequestFailsNamingItAndSendsNothing) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return Reply{.status = 200, .body = "{}"}; });
    const engine::net::CurlLibrary missing("liblaneloop-no-curl.so.4");
    const HttpResponse response = engine::net::TransportWith(missing, {.url = server.BaseUrl() + "/geo/country"});
    EXPECT_EQ(response.error, HttpError::Failed);
    EXPECT_FALSE(response.Ok());
    EXPECT_NE(response.errorText.find("liblaneloop-no-curl.so.4"), std::string::npos) << response.errorText;
    EXPECT_TRUE(server.Requests().empty());
    // The process's own copy is untouched by a failed one.
    EXPECT_EQ(Perform({.url = server.BaseUrl() + "/geo/country"}).status, 200);
}

TEST(Http, BasicAuthenticationIsSentAndNeverInTheErrorText) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        return Reply{.status = r.Header("authorization") == "Basic dXNlcjpzM2NyZXQ=" ? 207 : 401};
    });
    const HttpResponse good =
        Perform({.url = server.BaseUrl() + "/dav", .userName = "user", .password = "s3cret"});
    EXPECT_EQ(good.status, 207);
    const HttpResponse none = Perform({.url = server.BaseUrl() + "/dav"});
    EXPECT_EQ(none.status, 401);

    const int port = LocalHttpServer::UnusedPort();
    const HttpResponse failed = Perform({.url = "http://127.0.0.1:" + std::to_string(port) + "/",
                                         .userName = "user",
                                         .password = "s3cret"});
    EXPECT_NE(failed.error, HttpError::None);
    EXPECT_FALSE(failed.errorText.empty());
    EXPECT_EQ(failed.errorText.find("s3cret"), std::string::npos);
}

TEST(HttpThreads, AsyncAnswersOnAWorkerAndCancelEndsWaits) {
    LocalHttpServer server([](const LocalHttpServer::Request& r) {
        if (r.path == "/slow") return Reply{.hang = true};
        return Reply{.body = "ok"};
    });
    std::promise<std::pair<HttpResponse, std::thread::id>> answered;
    engine::net::PerformAsync({.url = server.BaseUrl() + "/fast"}, [&answered](HttpResponse r) {
        answered.set_value({std::move(r), std::this_thread::get_id()});
    });
    auto [fast, thread] = answered.get_future().get();
    EXPECT_TRUE(fast.Ok());
    EXPECT_NE(thread, std::this_thread::get_id());

    std::promise<HttpResponse> slow;
    engine::net::PerformAsync({.url = server.BaseUrl() + "/slow", .timeoutSeconds = 30},
                              [&slow](HttpResponse r) { slow.set_value(std::move(r)); });
    while (server.Requests().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine::net::CancelAll();
    auto future = slow.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get().error, HttpError::Cancelled);
    EXPECT_EQ(Perform({.url = server.BaseUrl() + "/fast"}).error, HttpError::Cancelled);
    engine::net::ResumeAll();
    EXPECT_TRUE(Perform({.url = server.BaseUrl() + "/fast"}).Ok());
}

}  // namespace
