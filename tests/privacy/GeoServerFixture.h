#pragma once
// A fresh launch with a game manager (requests run on its object) and a real
// geo service on 127.0.0.1 whose answer each test chooses.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/Http.h"
#include "game/manager/GameManager.h"
#include "tests/privacy/PrivacyFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace privacytest {

class GeoServerTest : public PrivacyTest {
protected:
    using Reply = testsupport::LocalHttpServer::Reply;
    static constexpr const char* Token = "Tk-8chrs";

    void SetUp() override {
        PrivacyTest::SetUp();
        engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
        server = std::make_unique<testsupport::LocalHttpServer>(nullptr);
        Answer(404, "");
        UseGeoService(server->BaseUrl(), Token);
    }
    void TearDown() override {
        engine::net::CancelAll();  // a hanging request ends now, not at its timeout
        server.reset();
        engine::net::ResumeAll();
        PrivacyTest::TearDown();
    }
    // The server's next answers (handed over under the server's lock).
    void Answer(int status, std::string body, double delaySeconds = 0) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.delaySeconds = delaySeconds;
        Serve(reply);
    }
    // Accepts the request and never answers.
    void Hang() {
        Reply reply;
        reply.hang = true;
        Serve(reply);
    }
    void Serve(const Reply& reply) {
        server->SetHandler([reply](const testsupport::LocalHttpServer::Request&) { return reply; });
    }
    // Steps frames (and lets real time pass) while the fetch is loading.
    void FinishFetch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (game::Geolocation::IsLoading() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(game::Geolocation::IsLoading()) << "the fetch never ended";
    }

    std::unique_ptr<testsupport::LocalHttpServer> server;
};

}  // namespace privacytest
