// A small HTTP server on 127.0.0.1 standing in for the Graph API's picture endpoint
// during a test. "GET /<id>/picture?type=square" answers with what the test chose for
// that id (a PNG, a JPEG, a text page, 404, a body over the size limit, or a PNG after a
// delay); every request line is recorded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackListener.h"

namespace sdktest {

// One thread accepts connections and hands each to a worker thread, which reads one request,
// records its target, looks up the chosen answer, sends it and closes the socket. The test thread
// and the workers share the answers and the recorded requests under one mutex. An answer must be
// set before its request arrives, since an id without one gets a 404. Destruction waits for every
// worker.
class PictureServer {
public:
    enum class Answer { Png, Jpeg, Text, NotFound, Oversized, LimitSizedPng, SlowPng };

    // Bodies the server sends: small but real magic numbers.
    static std::string pngBody() { return std::string("\x89PNG\r\n\x1a\n", 8) + "png-bytes"; }
    static std::string jpegBody() { return std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg-bytes"; }
    static constexpr size_t kLimit = 1u << 20;

    PictureServer() {
        // Started in the body, when all members exist: thread_ is declared before the mutex and
        // containers that serve() uses.
        thread_ = std::thread([this] { serve(); });
    }
    ~PictureServer() {
        stop_ = true;
        listener_.closeNow();
        // The accept thread is joined first, so nothing can add to workers_ while the loop below
        // walks it without the lock. Holding m_ there would deadlock with a worker waiting for it
        // in handle().
        thread_.join();
        for (auto& t : workers_) t.join();
    }
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    [[nodiscard]] std::string host() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }
    void answer(long long id, Answer a) {
        std::lock_guard<std::mutex> lock(m_);
        answers_[id] = a;
    }
    // The request targets, e.g. "/11/picture?type=square", in arrival order.
    [[nodiscard]] std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(m_);
        // Returns a copy, so the caller can go through it while workers append.
        return requests_;
    }

private:
    static std::string bodyFor(Answer a) {
        switch (a) {
            case Answer::Png:
            case Answer::SlowPng:
                return pngBody();
            case Answer::Jpeg:
                return jpegBody();
            case Answer::Text:
                return "<html>not a picture</html>";
            case Answer::NotFound:
                return "no";
            case Answer::Oversized:
                // The valid PNG start leaves size as the only ground for refusal: 17 + 1048576
                // bytes here, while LimitSizedPng pads its 17 bytes to exactly 1048576.
                return pngBody() + std::string(kLimit, 'x');
            case Answer::LimitSizedPng: {
                std::string b = pngBody();
                return b + std::string(kLimit - b.size(), 'x');
            }
        }
        return {};
    }

    void serve() {
        while (!stop_) {
            int c = accept(listener_.fd(), nullptr, nullptr);
            // A failed accept, as after the listener is closed, ends the thread.
            if (c < 0) return;
            std::lock_guard<std::mutex> lock(m_);
            workers_.emplace_back([this, c] { handle(c); });
        }
    }

    void handle(int c) {
        std::string req;
        char buf[4096];
        // The header may arrive in pieces, so reading goes on until its blank line. If the peer
        // stops early, what came is still recorded and answered.
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, size_t(n));
        }
        // "GET <target> HTTP/1.1"
        std::string target;
        if (req.rfind("GET ", 0) == 0) target = req.substr(4, req.find(' ', 4) - 4);
        Answer a = Answer::NotFound;
        {
            std::lock_guard<std::mutex> lock(m_);
            requests_.push_back(target);
            // Skips the slash and stops at the first non-digit: "/11/picture?type=square" gives
            // 11. The comparison below then rejects any other path or query for that id.
            const long long id = std::atoll(target.c_str() + (target.empty() ? 0 : 1));
            auto it = answers_.find(id);
            if (it != answers_.end() && target == "/" + std::to_string(id) + "/picture?type=square")
                a = it->second;
        }
        // Sleeps after the lock is released, so other requests are answered meanwhile.
        if (a == Answer::SlowPng) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string body = bodyFor(a);
        const std::string status = a == Answer::NotFound ? "404 Not Found" : "200 OK";
        // PNG bodies are labelled image/jpeg too, so only their bytes tell the format.
        const std::string type = a == Answer::Text ? "text/html" : "image/jpeg";
        std::string out = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                          "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        size_t done = 0;
        while (done < out.size()) {
            // send may take only part of the data. MSG_NOSIGNAL turns a client that hung up, as on
            // an oversized body, into an error return instead of a SIGPIPE that would end the test
            // program.
            ssize_t n = send(c, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(c);
    }

    qv::test::LoopbackListener listener_{16};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex m_;
    std::vector<std::thread> workers_;
    std::map<long long, Answer> answers_;
    std::vector<std::string> requests_;
};

}  // namespace sdktest
