/*
 * Runs HttpClient against servers on the loopback interface: a plain HTTP server on threads of
 * this process and, for HTTPS, a child process running openssl or python3. A test sends a request
 * with a call-back, then runs Director frames on its own thread until the call-back has set a
 * flag, because completions are handed over inside a frame. The call-backs write to the test's
 * local variables by reference, so results are read only after the frames have run. The Director
 * is shared by the whole process, so a test that reaches its end resets it for the next one.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/scene/Director.h"
#include "tests/support/LoopbackListener.h"

namespace qv {
namespace {

// What the server's "/trickle" and "/together" requests saw (their threads are detached).
std::atomic<int> tricklesHungUp{0};
// Bytes of "/trickle" bodies that send() accepted, which is not proof that the client read them.
// The count runs on across requests, so a test sets it to 0 first.
std::atomic<int> trickleBytes{0};
// Counts "/together" requests as they arrive and is not lowered when they end, so a test must set
// it to 0 before its first request.
std::atomic<int> together{0};

// A tiny HTTP server on 127.0.0.1 for the duration of a test: "/hello" answers 200,
// "/slow" waits 3 s, "/missing" answers 404, "/big" sends 64 KiB; "/trickle" sends one
// byte of its body every 0.1 s for 100 s and counts a client that hangs up; "/together"
// answers 200 only once two of them are open at the same time (503 after 5 s alone).
class LocalServer {
public:
    LocalServer() {
        // Started in the body, when listener_ and stop_ already exist, since serve() uses both at
        // once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer() {
        // Set before the listener is closed, so the loop finds it when it next looks. The join
        // then keeps the members alive until serve() has returned. Request threads are not waited
        // for; they may outlive this object because they hold only their socket.
        stop_ = true;
        listener_.closeNow();
        thread_.join();
    }
    int port() const { return listener_.port(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
    }

private:
    void serve() {
        while (!stop_) {
            int c = accept(listener_.fd(), nullptr, nullptr);
            if (c < 0) return;
            // Each connection gets its own thread, so a request that sleeps does not hold up the
            // others; "/together" could not work otherwise. The socket is captured by value and
            // `this` is not captured.
            std::thread([c] {
                char buf[4096];
                ssize_t n = recv(c, buf, sizeof buf - 1, 0);
                // A failed or empty read gives an empty request, which matches no path below and
                // gets the default answer.
                std::string req(buf, n > 0 ? size_t(n) : 0);
                std::string body = "hi", status = "200 OK";
                if (req.find("GET /slow") == 0) std::this_thread::sleep_for(std::chrono::seconds(3));
                if (req.find("GET /trickle") == 0) {
                    // The head promises 1000 bytes, so a client keeps the transfer open while they
                    // arrive one at a time.
                    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n";
                    bool ok = send(c, head.data(), head.size(), MSG_NOSIGNAL) > 0;
                    for (int i = 0; ok && i < 1000; ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        // Without MSG_NOSIGNAL, writing to a connection the client has closed
                        // would raise SIGPIPE and end the whole test process. With it the send
                        // fails, which is how a hang-up is noticed.
                        ok = send(c, "x", 1, MSG_NOSIGNAL) == 1;
                        trickleBytes += ok;
                    }
                    // A client that stays for the full body leaves `ok` true and is not counted.
                    if (!ok) ++tricklesHungUp;
                    close(c);
                    return;
                }
                if (req.find("GET /together") == 0) {
                    ++together;
                    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    // With two requests open, both threads see the count reach 2 and answer 200. A
                    // request that stays alone leaves the loop after 5 s with the count at 1 and
                    // answers 503.
                    while (together < 2 && std::chrono::steady_clock::now() < end)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (together < 2) status = "503 Service Unavailable";
                }
                if (req.find("GET /missing") == 0) {
                    status = "404 Not Found";
                    body = "no";
                }
                if (req.find("GET /big") == 0) body = std::string(65536, 'x');
                // The body starts after the blank line that ends the headers; the 4 skips its
                // "\r\n\r\n".
                if (req.find("POST /echo") == 0) body = req.substr(req.find("\r\n\r\n") + 4);
                std::string out = "HTTP/1.1 " + status +
                                  "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
                send(c, out.data(), out.size(), MSG_NOSIGNAL);
                close(c);
            }).detach();
        }
    }
    qv::test::LoopbackListener listener_{8};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// True while the test thread is inside Director::mainLoop, so call-backs can check
// that they run within a frame.
bool inFrame = false;

// Runs frames until `done` or a bound of real time passes.
void pumpUntil(const std::atomic<bool>& done, double seconds = 10) {
    // The bound is measured on the steady clock, not by adding up frame steps: each frame tells
    // the Director 0.025 s, while the pause between frames is only 5 ms.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < end) {
        // A plain bool is enough while call-backs run on this thread, which the tests check
        // separately by thread id.
        inFrame = true;
        Director::getInstance()->mainLoop(0.025f);
        inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Full path of `name` on PATH, or empty.
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" (13 characters) the entries start at 0 and 9; after the last one, start
    // becomes 14 and the loop ends.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        // An empty entry, as in "a::b", is skipped; it would otherwise turn into a look-up in the
        // root folder.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts `exe args...` with its output thrown away; the child is killed with us if this
// process dies first, so a crashed test leaves no server behind.
pid_t spawn(const std::string& exe, const std::vector<std::string>& args) {
    std::vector<std::string> all{exe};
    // The pointers in argv point into the strings of `all`, so they are taken only once it has
    // stopped growing. All of this is built before the fork: other threads may be running, and a
    // lock one of them holds, such as the allocator's, would stay locked in the child.
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, the death signal would not come any more; a
        // changed parent id shows that, and the child leaves.
        if (getppid() != parent) _exit(127);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execv(exe.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which would otherwise run or be written twice.
        _exit(127);
    }
    return pid;
}

// Runs a command to its end; true when it exited with 0.
bool run(const std::string& exe, const std::vector<std::string>& args) {
    pid_t pid = spawn(exe, args);
    if (pid < 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A command ended by a signal counts as failed too, as does one that could not be executed,
    // since the child then exits with 127.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Binds with port 0, so the kernel picks a free port, and reads the choice back with getsockname.
// The port is free again once the socket closes, so another process can take it before the caller
// does; LocalTlsServer retries for that reason.
int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Tells whether something is listening on the loopback port by connecting and closing at once,
// without sending a byte. The caller polls it to learn when a child process is ready.
bool acceptsConnections(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// A python3 HTTPS server whose every GET answers 302 to argv[4].
constexpr const char* kRedirectServer = R"(import http.server, ssl, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(302)
        self.send_header("Location", sys.argv[4])
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *a):
        pass
s = http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), H)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[2], sys.argv[3])
s.socket = ctx.wrap_socket(s.socket, server_side=True)
s.serve_forever()
)";

// `openssl s_server -www` on 127.0.0.1 with a self-signed certificate for 127.0.0.1, made
// in a temporary folder; the server is killed and the folder removed when this goes. Given
// python3 and a URL, it is instead a server that redirects every request there.
class LocalTlsServer {
public:
    // Makes the certificate, starts the server and returns once it accepts connections or the
    // attempts are used up. Failure is not thrown but left in error(), so a test checks that
    // before it uses port().
    explicit LocalTlsServer(std::string openssl, std::string python = {}, std::string redirectTo = {})
        : openssl_(std::move(openssl)) {
        // The process id keeps test programs that run side by side out of each other's folder. Two
        // of these objects alive in one process would share it.
        dir_ = std::filesystem::temp_directory_path() / ("qv_tls_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        cert_ = (dir_ / "cert.pem").string();
        std::string key = (dir_ / "key.pem").string();
        if (!run(openssl_,
                 {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert_, "-days",
                  "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"})) {
            error_ = "openssl req could not make a certificate";
            return;
        }
        // The port may be taken between choosing and binding it: try a few.
        for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
            int port = freeLoopbackPort();
            // With `-c`, python puts "-c" itself in sys.argv[0], so the script finds the port,
            // certificate, key and target in argv[1] to argv[4].
            pid_ = redirectTo.empty()
                       ? spawn(openssl_, {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                                          cert_, "-key", key, "-www"})
                       : spawn(python, {"-c", kRedirectServer, std::to_string(port), cert_, key, redirectTo});
            if (pid_ < 0) break;
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                if (acceptsConnections(port)) {
                    port_ = port;
                    break;
                }
                // WNOHANG makes this return 0 while the child still runs. Once the child has been
                // reaped its id may be reused, so pid_ is cleared to keep stop() from killing a
                // stranger.
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;  // it gave up (port taken): choose another
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // Ends a child that is still running but did not listen within 3 s, before the next
            // attempt overwrites pid_.
            if (port_ == 0) stop();
        }
        if (port_ == 0) error_ = "the TLS server did not start listening";
    }
    ~LocalTlsServer() {
        // The server goes first, as it was started on files in this folder. The error_code form of
        // remove_all reports a failure without throwing out of the destructor.
        stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::string& certFile() const { return cert_; }
    [[nodiscard]] int port() const { return port_; }

private:
    void stop() {
        // The guard matters beyond a missing child: kill() with -1 signals every process it may,
        // and with 0 the whole process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        // Reaps the killed child, so it does not stay behind as a zombie.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::string openssl_;
    std::filesystem::path dir_;
    std::string cert_;
    std::string error_;
    pid_t pid_ = -1;
    // 0 means no server is listening; it is set only after a connection to the port has succeeded.
    int port_ = 0;
};

TEST(HttpClient, CompletionRunsOnTheEngineThreadInsideAFrame) {
    LocalServer server;
    HttpClient client;
    std::atomic<bool> done{false};
    HttpResponse got;
    std::thread::id cbThread;
    HttpRequest req;
    req.url = server.url("/hello");
    req.tag = "greeting";
    // `done` is set last, so whoever sees it true also finds `got` and `cbThread` filled in.
    client.send(req, [&](const HttpResponse& r) {
        got = r;
        cbThread = std::this_thread::get_id();
        done = true;
    });
    // No frame, no call-back, however long the worker has been done.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The answer has had 300 ms to arrive, yet no frame has run, so the call-back must still be
    // waiting.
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

// The server itself proves the overlap. If the client sent the requests one after the other, the
// first would wait alone for 5 s and get 503, and the second would then find the count at 2 and
// get 200.
TEST(HttpClient, DownloadsRunAtTheSameTime) {
    LocalServer server;
    HttpClient client;
    together = 0;
    std::atomic<int> answered{0};
    // Needs no lock, as the call-backs run inside mainLoop on this thread. The order of arrival
    // does not matter either, since both entries should be 200.
    std::vector<long> statuses;
    for (int i = 0; i < 2; ++i) {
        HttpRequest req;
        req.url = server.url("/together");
        client.send(req, [&](const HttpResponse& r) {
            statuses.push_back(r.status);
            ++answered;
        });
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (answered < 2 && std::chrono::steady_clock::now() < end) {
        Director::getInstance()->mainLoop(0.025f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(statuses, (std::vector<long>{200, 200})) << "the second download waited behind the first";
    Director::reset();
}

// The inner block ends the client's life while the server is still sending; the flags and the
// server live outside it, so they can be examined afterwards.
TEST(HttpClient, DestroyingTheClientAbortsATransferInFlight) {
    LocalServer server;
    tricklesHungUp = 0;
    trickleBytes = 0;
    bool called = false;
    {
        HttpClient client;
        HttpRequest req;
        req.url = server.url("/trickle");
        req.timeoutSeconds = 60;
        client.send(req, [&](const HttpResponse&) { called = true; });
        while (client.pending() == 0) std::this_thread::yield();
        // About three of the 1000 bytes are sent in this time.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // under way
    }
    // The client is gone after a few of the body's 1000 bytes (one per 0.1 s): the transfer
    // was cut, not waited out to its 60 s time-out. The server notices at its next byte.
    EXPECT_LT(trickleBytes, 50);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tricklesHungUp == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(tricklesHungUp, 1);
    // One more frame gives a call-back that was queued by mistake the chance to run and be seen.
    Director::getInstance()->mainLoop(0.025f);
    EXPECT_FALSE(called) << "an aborted transfer has no call-back";
    Director::reset();
}

TEST(HttpClient, FailuresAreReportedNotCrashed) {
    LocalServer server;
    HttpClient client;
    // Far below the 65536 bytes of "/big", and far above the other answers.
    client.setMaxResponseBytes(1024);
    // What to request and what to expect. A status of 0 or an empty errorPart means that value is
    // not compared. "/slow" answers after 3 s but is allowed 1 s; "/big" keeps its status of 200
    // and still counts as failed, because the body passes the limit.
    struct Case {
        std::string url;
        long timeout;
        long status;
        std::string errorPart;
    };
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
        client.send(req, [&](const HttpResponse& r) {
            got = r;
            done = true;
        });
        // The default bound of 10 s is longer than the longest time-out in the table, so the
        // client's own time-out comes first.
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

// "/echo" returns what followed the request's headers, so equal text shows that the body arrived
// whole and unchanged.
TEST(HttpClient, PostsABody) {
    LocalServer server;
    HttpClient client;
    std::atomic<bool> done{false};
    HttpResponse got;
    HttpRequest req;
    req.url = server.url("/echo");
    req.method = "POST";
    req.body = "a=1&b=2";
    client.send(req, [&](const HttpResponse& r) {
        got = r;
        done = true;
    });
    pumpUntil(done);
    EXPECT_EQ(got.body, "a=1&b=2");
    Director::reset();
}

TEST(HttpClient, HttpsTrustsOnlyTheGivenCertificateAuthority) {
    std::string openssl = findOnPath("openssl");
    if (openssl.empty()) GTEST_SKIP() << "the openssl command is not installed (scripts/deps.sh installs it)";
    LocalTlsServer server(openssl);
    ASSERT_TRUE(server.error().empty()) << server.error();
    std::string port = std::to_string(server.port());
    // The four cases use one server and differ only in host name and caFile, so a different result
    // comes from the certificate check. The last one shows that a CA file that cannot be read
    // fails the request and is not silently replaced by the system's store.
    struct Case {
        std::string url;
        std::string caFile;
        bool succeeds;
        std::string errorPart;
    };
    std::vector<Case> cases = {
        {"https://127.0.0.1:" + port + "/", server.certFile(), true, ""},
        // The system's store does not know our certificate.
        {"https://127.0.0.1:" + port + "/", "", false, "certificate"},
        // Trusted certificate, but it was not made for this host name.
        {"https://localhost:" + port + "/", server.certFile(), false, "localhost"},
        {"https://127.0.0.1:" + port + "/", "/nonexistent/ca.pem", false, "CA cert"},
    };
    HttpClient client;
    for (auto& c : cases) {
        std::atomic<bool> done{false};
        HttpResponse got;
        std::thread::id cbThread;
        bool cbInFrame = false;
        HttpRequest req;
        req.url = c.url;
        req.caFile = c.caFile;
        req.timeoutSeconds = 5;
        client.send(req, [&](const HttpResponse& r) {
            got = r;
            cbThread = std::this_thread::get_id();
            // Copied during the call, because pumpUntil has set inFrame back to false by the time
            // it returns.
            cbInFrame = inFrame;
            done = true;
        });
        pumpUntil(done);
        SCOPED_TRACE(c.url + " caFile='" + c.caFile + "'");
        ASSERT_TRUE(done);
        EXPECT_EQ(cbThread, std::this_thread::get_id());
        EXPECT_TRUE(cbInFrame);
        EXPECT_EQ(got.succeeded, c.succeeds) << got.error;
        if (c.succeeds) {
            EXPECT_EQ(got.status, 200);
            // The page made by `-www` mentions s_server, so finding the word shows that the body
            // came from our child process.
            EXPECT_NE(got.body.find("s_server"), std::string::npos) << got.body;
            EXPECT_TRUE(got.error.empty()) << got.error;
        } else {
            // The connection is refused before any HTTP is exchanged, so there is neither a status
            // nor a body.
            EXPECT_EQ(got.status, 0);
            EXPECT_TRUE(got.body.empty());
            EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
        }
    }
    Director::reset();
}

TEST(HttpClient, ARedirectFromHttpsToHttpIsRefused) {
    std::string openssl = findOnPath("openssl"), python = findOnPath("python3");
    if (openssl.empty() || python.empty()) GTEST_SKIP() << "openssl and python3 are needed (scripts/deps.sh)";
    // Created first, since the TLS server needs this one's port for the address it redirects to.
    LocalServer plain;
    LocalTlsServer server(openssl, python, plain.url("/hello"));
    ASSERT_TRUE(server.error().empty()) << server.error();
    HttpClient client;
    std::atomic<bool> done{false};
    HttpResponse got;
    HttpRequest req;
    req.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/picture";
    // With the certificate accepted, the first request goes through, so the failure expected below
    // must come from the redirect.
    req.caFile = server.certFile();
    req.timeoutSeconds = 5;
    client.send(req, [&](const HttpResponse& r) {
        got = r;
        done = true;
    });
    pumpUntil(done);
    ASSERT_TRUE(done);
    EXPECT_FALSE(got.succeeded);
    // "hi" is what "/hello" answers, so this body would mean that the client had followed the
    // redirect.
    EXPECT_NE(got.body, "hi") << "the plain http page was fetched";
    EXPECT_NE(got.error.find("http"), std::string::npos) << got.error;
    Director::reset();
}

}  // namespace
}  // namespace qv
