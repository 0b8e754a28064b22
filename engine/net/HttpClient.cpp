/*
 * Runs HTTP transfers one at a time on a single worker thread and hands each finished response to
 * the engine thread. send() queues a request with its callback and wakes workerLoop(), which takes
 * the front entry, has perform() do the blocking libcurl transfer and posts the callback through
 * the Director. The queue, the running count and the stop flag are shared between threads under
 * mutex_. Failures reach the callback as an HttpResponse with an error text, not as exceptions.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace qv {

namespace {
struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

// libcurl may call this many times per transfer. A chunk that would pass the limit is refused
// whole: with a limit of 100 and 90 bytes stored, a chunk of 20 stops the transfer, while one of
// 10 still fits.
size_t writeBody(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * n;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

bool allowedScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Global libcurl setup comes before the worker exists, so no transfer can run ahead of it.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { workerLoop(); });
}

// Waits for a transfer in progress to end, which can take up to that request's timeout. Requests
// still queued are dropped without their callbacks, because the worker tests stopping_ before it
// looks at the queue.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest request, Callback callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(std::move(request), std::move(callback));
    }
    cv_.notify_one();
}

size_t HttpClient::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + running_;
}

void HttpClient::workerLoop() {
    for (;;) {
        std::pair<HttpRequest, Callback> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        // The lock is released here, so send() and pending() don't block during a transfer.
        HttpResponse response = perform(job.first);
        Callback cb = std::move(job.second);
        Director::getInstance()->performInEngineThread([cb, response] {
            if (cb) cb(response);
        });
        // Lowered after the callback is posted, so pending() doesn't reach 0 while a response is
        // still to be handed over.
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
}

HttpResponse HttpClient::perform(const HttpRequest& req) const {
    HttpResponse res;
    res.tag = req.tag;
    if (!allowedScheme(req.url)) {
        res.error = "only http:// and https:// URLs are allowed: " + req.url;
        logWarning("http: " + res.error);
        return res;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        res.error = "curl_easy_init failed";
        return res;
    }
    const size_t limit = req.maxResponseBytes ? req.maxResponseBytes : maxResponseBytes_;
    Sink sink{&res.body, limit};
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for timeouts, which are unsuitable in a multithreaded
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, req.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, req.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!req.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, req.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (req.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so req must outlive the transfer. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(req.body.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &res.status);
    // Tested before the curl code, since a refused chunk also ends in a write error, which would
    // hide the real reason.
    if (sink.overflow) {
        res.error = "response larger than " + std::to_string(limit) + " bytes";
        res.body.clear();
    } else if (code != CURLE_OK) {
        res.error = curl_easy_strerror(code);
        // curl's own detail names the cause, e.g. which certificate check failed.
        if (detail[0]) res.error += std::string(": ") + detail;
    } else if (res.status < 200 || res.status >= 300) {
        // The body is kept here, so a callback can read the server's error text.
        res.error = "HTTP status " + std::to_string(res.status);
    } else {
        res.succeeded = true;
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return res;
}

}  // namespace qv
