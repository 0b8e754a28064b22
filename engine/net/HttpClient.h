// HTTP(S) requests on one worker thread that runs up to kMaxTransfers at once (libcurl's
// multi interface); each completion call-back runs on the engine thread at the start of a
// frame (through the director), never on the worker. Only http and https URLs are
// followed, and a redirect never leaves https for http; certificates and host names are
// always verified (against the system's CA store, or the request's caFile); a body larger
// than the request's or else the client's maxResponseBytes is cut off and reported as a
// failure.
//
// Destroying the client (process exit) wakes the worker at once: transfers in flight are
// aborted and queued ones dropped, without their call-backs, so a slow host never holds
// the game's exit up.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qv {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // GET or POST
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long timeoutSeconds = 20;
    long connectTimeoutSeconds = 10;
    std::string tag;  // handed back in the response
    // PEM file of the certificate authorities to trust for https; empty uses the system's.
    std::string caFile;
    // A larger body is cut off and reported as a failure; 0 uses the client's limit.
    size_t maxResponseBytes = 0;
};

struct HttpResponse {
    bool succeeded = false;  // transport worked and the status is 2xx
    long status = 0;         // 0 when no answer arrived
    std::string body;
    std::string error;  // readable reason when not succeeded
    std::string tag;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Transfers run at once; more wait in the queue, first come, first served.
    static constexpr size_t kMaxTransfers = 4;

    static HttpClient& getInstance();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, Callback callback);
    void setMaxResponseBytes(size_t n) { maxResponseBytes_ = n; }
    // Requests queued or running.
    [[nodiscard]] size_t pending() const;

private:
    struct Transfer;
    void workerLoop();
    void finish(Transfer& t, int curlCode);

    mutable std::mutex mutex_;
    std::deque<std::pair<HttpRequest, Callback>> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    size_t maxResponseBytes_ = 32u << 20;
    void* multi_ = nullptr;  // CURLM*, made before the worker and freed after it
    std::thread worker_;
};

}  // namespace qv
