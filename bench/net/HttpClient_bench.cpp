// Exit during a slow download: a server on 127.0.0.1 sends its headers, then one byte of
// the body every 0.5 s; the client is destroyed (as at process exit) while the transfer is
// under way. The figure is how long the destruction takes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "tests/support/LoopbackListener.h"

namespace {

class TrickleServer {
public:
    TrickleServer() {
        thread_ = std::thread([this] { serve(); });
    }
    ~TrickleServer() {
        stop_ = true;
        listener_.closeNow();
        thread_.join();
        for (auto& t : clients_) t.join();
    }
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(listener_.port()) + "/picture";
    }

private:
    void serve() {
        while (!stop_) {
            int c = accept(listener_.fd(), nullptr, nullptr);
            if (c < 0) return;
            clients_.emplace_back([this, c] {
                char buf[4096];
                (void)recv(c, buf, sizeof buf, 0);
                std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n";
                bool ok = send(c, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                for (int i = 0; ok && !stop_ && i < 100000; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    ok = send(c, "x", 1, MSG_NOSIGNAL) == 1;
                }
                close(c);
            });
        }
    }
    qv::test::LoopbackListener listener_{8};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;
};

void BM_ExitDuringASlowDownload(benchmark::State& state) {
    TrickleServer server;
    for (auto _ : state) {
        auto client = std::make_unique<qv::HttpClient>();
        qv::HttpRequest req;
        req.url = server.url();
        client->send(std::move(req), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the transfer is under way
        const auto start = std::chrono::steady_clock::now();
        client.reset();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_ExitDuringASlowDownload)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
