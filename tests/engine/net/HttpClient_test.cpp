#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/scene/Director.h"

namespace qv {
namespace {

// A tiny HTTP server on 127.0.0.1 for the duration of a test: "/hello" answers 200,
// "/slow" waits 3 s, "/missing" answers 404, "/big" sends 64 KiB.
class LocalServer {
public:
    LocalServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::thread([c] {
                char buf[4096];
                ssize_t n = recv(c, buf, sizeof buf - 1, 0);
                std::string req(buf, n > 0 ? size_t(n) : 0);
                std::string body = "hi", status = "200 OK";
                if (req.find("GET /slow") == 0) std::this_thread::sleep_for(std::chrono::seconds(3));
                if (req.find("GET /missing") == 0) { status = "404 Not Found"; body = "no"; }
                if (req.find("GET /big") == 0) body = std::string(65536, 'x');
                if (req.find("POST /echo") == 0) body = req.substr(req.find("\r\n\r\n") + 4);
                std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
                send(c, out.data(), out.size(), MSG_NOSIGNAL);
                close(c);
            }).detach();
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Runs frames until `done` or a bound of real time passes.
void pumpUntil(const std::atomic<bool>& done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < end) {
        Director::getInstance()->mainLoop(0.025f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(HttpClient, CompletionRunsOnTheEngineThreadInsideAFrame) {
    LocalServer server;
    HttpClient client;
    std::atomic<bool> done{false};
    HttpResponse got;
    std::thread::id cbThread;
    HttpRequest req;
    req.url = server.url("/hello");
    req.tag = "greeting";
    client.send(req, [&](const HttpResponse& r) {
        got = r;
        cbThread = std::this_thread::get_id();
        done = true;
    });
    // No frame, no call-back, however long the worker has been done.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    pumpUntil(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(cbThread, std::this_thread::get_id());
    EXPECT_TRUE(got.succeeded);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hi");
    EXPECT_EQ(got.tag, "greeting");
    Director::reset();
}

TEST(HttpClient, FailuresAreReportedNotCrashed) {
    LocalServer server;
    HttpClient client;
    client.setMaxResponseBytes(1024);
    struct Case { std::string url; long timeout; long status; std::string errorPart; };
    std::vector<Case> cases = {
        {server.url("/missing"), 5, 404, "404"},
        {server.url("/slow"), 1, 0, "imeout"},
        {server.url("/big"), 5, 200, "larger than"},
        {"file:///etc/passwd", 5, 0, "only http"},
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/hello", 5, 0, ""},  // TLS to a plain server
    };
    for (auto& c : cases) {
        std::atomic<bool> done{false};
        HttpResponse got;
        HttpRequest req;
        req.url = c.url;
        req.timeoutSeconds = c.timeout;
        client.send(req, [&](const HttpResponse& r) { got = r; done = true; });
        pumpUntil(done);
        ASSERT_TRUE(done) << c.url;
        EXPECT_FALSE(got.succeeded) << c.url;
        EXPECT_FALSE(got.error.empty()) << c.url;
        if (!c.errorPart.empty()) {
            EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
        }
        if (c.status) {
            EXPECT_EQ(got.status, c.status) << c.url;
        }
    }
    Director::reset();
}

TEST(HttpClient, PostsABody) {
    LocalServer server;
    HttpClient client;
    std::atomic<bool> done{false};
    HttpResponse got;
    HttpRequest req;
    req.url = server.url("/echo");
    req.method = "POST";
    req.body = "a=1&b=2";
    client.send(req, [&](const HttpResponse& r) { got = r; done = true; });
    pumpUntil(done);
    EXPECT_EQ(got.body, "a=1&b=2");
    Director::reset();
}

}  // namespace
}  // namespace qv
