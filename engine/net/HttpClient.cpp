/*
 * Moves each request from the caller through a queue and libcurl's multi handle to a response
 * call-back. send() puts the request in queue_ and wakes the worker, whose loop wraps it in a
 * Transfer, hands that to curl and sleeps in curl_multi_poll until there is something to do. When
 * curl reports a transfer done, finish() turns the result into an HttpResponse and deliver() posts
 * it to the engine thread. queue_, running_ and stopping_ are shared between threads under mutex_,
 * while the map of active transfers belongs to the worker alone.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace qv {

namespace {
struct Sink {
    std::string* body;
    size_t limit;
    bool overflow = false;
};

// Takes a chunk whole or not at all. With a limit of 10 and 8 bytes held, 2 more are accepted
// (exactly the limit is fine), but 3 set overflow and none of them is stored.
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

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool allowedScheme(const std::string& url) {
    return startsWith(url, "http://") || startsWith(url, "https://");
}

CURLM* multiOf(void* m) {
    return static_cast<CURLM*>(m);
}

// The closure owns both the call-back and the response, because the Transfer they came from is
// destroyed while the closure may still be waiting for its frame.
void deliver(HttpClient::Callback cb, HttpResponse response) {
    if (!cb) return;
    Director::getInstance()->performInEngineThread(
        [cb = std::move(cb), response = std::move(response)] { cb(response); });
}
}  // namespace

// One transfer in flight: what curl writes into lives here, at a fixed address.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback callback;
    HttpResponse response;
    Sink sink{nullptr, 0};
    // curl writes here through a raw pointer for as long as the easy handle exists, so the buffer
    // shares the handle's lifetime.
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { workerLoop(); });
}

// The join must come before the cleanup, since the worker uses the multi handle until its loop
// ends. Without the wake-up the join could wait out a poll of up to a second.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(multiOf(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest request, Callback callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(std::move(request), std::move(callback));
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a
    // request queued just before the worker goes to sleep is not left waiting.
    if (multi_) curl_multi_wakeup(multiOf(multi_));
}

size_t HttpClient::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + running_;
}

// Uses the transfer up: its call-back and response are moved out.
void HttpClient::finish(Transfer& t, int curlCode) {
    HttpResponse& res = t.response;
    const auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &res.status);
    // Tested before the curl code, which for an oversized body is only a general write error. The
    // partial body is dropped here, whereas an HTTP error such as 404 keeps the body the server
    // sent.
    if (t.sink.overflow) {
        res.error = "response larger than " + std::to_string(t.sink.limit) + " bytes";
        res.body.clear();
    } else if (code != CURLE_OK) {
        res.error = curl_easy_strerror(code);
        // curl's own detail names the cause, e.g. which certificate check failed.
        if (t.detail[0]) res.error += std::string(": ") + t.detail;
    } else if (res.status < 200 || res.status >= 300) {
        res.error = "HTTP status " + std::to_string(res.status);
    } else {
        res.succeeded = true;
    }
    deliver(std::move(t.callback), std::move(res));
}

void HttpClient::workerLoop() {
    CURLM* multi = multiOf(multi_);
    if (!multi) {
        logError("http: curl_multi_init failed, no request is sent");
        return;
    }
    // Keyed by easy handle, which is how curl's messages identify a transfer. The unique_ptr keeps
    // each Transfer at one address, as curl holds pointers into it.
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::pair<HttpRequest, Callback>> starting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Counts the requests just taken as well: with 3 active and 5 queued, one is taken and
            // the loop stops at 4.
            while (!queue_.empty() && active.size() + starting.size() < kMaxTransfers) {
                starting.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            running_ = active.size() + starting.size();
        }
        for (auto& [req, cb] : starting) {
            auto t = std::make_unique<Transfer>();
            // Set before any early exit, so a refused request also gets its tag back.
            t->response.tag = req.tag;
            if (!allowedScheme(req.url)) {
                t->response.error = "only http:// and https:// URLs are allowed: " + req.url;
                logWarning("http: " + t->response.error);
                deliver(std::move(cb), std::move(t->response));
                continue;
            }
            t->easy = curl_easy_init();
            if (!t->easy) {
                t->response.error = "curl_easy_init failed";
                deliver(std::move(cb), std::move(t->response));
                continue;
            }
            // Moved into the Transfer before the options are set, because some of them point into
            // the request.
            t->request = std::move(req);
            t->callback = std::move(cb);
            const HttpRequest& r = t->request;
            CURL* curl = t->easy;
            t->sink = Sink{&t->response.body, r.maxResponseBytes ? r.maxResponseBytes : maxResponseBytes_};
            // curl_slist_append copies the text, so the temporary string may go.
            for (auto& [k, v] : r.headers) t->headers = curl_slist_append(t->headers, (k + ": " + v).c_str());
            curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // A redirect may go from http to https, never from https to http.
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                             startsWith(r.url, "https://") ? "https" : "http,https");
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
            // Keeps curl from using signals for timeouts, which is unsuitable in a program with
            // several threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, r.timeoutSeconds);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, r.connectTimeoutSeconds);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!r.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, r.caFile.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t->sink);
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t->detail);
            if (t->headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t->headers);
            if (r.method == "POST") {
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                // curl does not copy this body; it reads it from the Transfer's request while
                // sending. The explicit size lets the body contain zero bytes.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
            }
            curl_multi_add_handle(multi, curl);
            active.emplace(curl, std::move(t));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            curl_multi_remove_handle(multi, it->first);
            finish(*it->second, msg->data.result);
            active.erase(it);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = active.size();
            if (stopping_) break;
            // Goes round again without sleeping, so a queued request takes over a finished
            // transfer's slot at once.
            if (active.size() < kMaxTransfers && !queue_.empty()) continue;  // a slot is free
        }
        // Sleeps until a socket is ready, a timer is due or send()/the destructor wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Exit: whatever is in flight is aborted, without call-backs.
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    // Destroying the transfers frees their easy handles, which must already be out of the multi
    // handle.
    active.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    running_ = 0;
}

}  // namespace qv
