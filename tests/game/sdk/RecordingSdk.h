// The Java side as the unit tests see it: records every call as "name(arg,...)" (texts
// in double quotes) and answers what the test sets. Installed with SDKInterface::setBackend.
#pragma once

#include <string>
#include <vector>

#include "Classes/block/sdk/SdkBackend.h"

namespace sdktest {

// Turns each backend call into one line of text appended to calls, and takes the return values of
// queries from answers. Both objects belong to the test, so it can read the record and change
// answers while the backend is installed elsewhere. The helpers rec, n and q give the lines one
// format, which tests compare as exact strings. Nothing is locked, so calls and checks belong on
// one thread.
class RecordingSdk : public SdkBackend {
public:
    // Fields are read at the moment of each query, so a change takes effect from the next call on.
    struct Answers {
        bool hasNative = false, hasVideo = false, hasInters = false, facebookLogin = false;
        int value = kNoValue;
    };
    // Shared with the test, which keeps a pointer to them after handing the backend over.
    std::vector<std::string>* calls;
    Answers* answers;
    // Neither pointer is checked or owned: both must be non-null and outlive this backend.
    RecordingSdk(std::vector<std::string>* c, Answers* a) : calls(c), answers(a) {}

    void showInters(int t) override { rec("showInters(" + n(t) + ")"); }
    void loadInters(int t) override { rec("loadInters(" + n(t) + ")"); }
    void showBanner(int t) override { rec("showBanner(" + n(t) + ")"); }
    void hideBanner(int t) override { rec("hideBanner(" + n(t) + ")"); }
    void showNative(int t) override { rec("showNative(" + n(t) + ")"); }
    void hideNative(int t) override { rec("hideNative(" + n(t) + ")"); }
    void loadNative(int t) override { rec("loadNative(" + n(t) + ")"); }
    // Queries are recorded as well as answered, so a test can tell a false from here apart from a
    // query that never arrived.
    bool hasNative(int t) override {
        rec("hasNative(" + n(t) + ")");
        return answers->hasNative;
    }
    void showVideo(int t) override { rec("showVideo(" + n(t) + ")"); }
    void loadVideo(int t) override { rec("loadVideo(" + n(t) + ")"); }
    bool hasVideo(int t) override {
        rec("hasVideo(" + n(t) + ")");
        return answers->hasVideo;
    }
    bool hasInters(int t) override {
        rec("hasInters(" + n(t) + ")");
        return answers->hasInters;
    }
    // The level calls are recorded under other names than the methods: startLevel("1") gives
    // UMStartLevel("1").
    void startLevel(const char* l) override { rec("UMStartLevel(" + q(l) + ")"); }
    void finishLevel(const char* l) override { rec("UMFinishLevel(" + q(l) + ")"); }
    void failLevel(const char* l) override { rec("UMFailLevel(" + q(l) + ")"); }
    // Recorded as UMUserAgent: the arguments "k", null, 1, 2 give UMUserAgent("k","",1,2).
    void umUserEvent(const char* k, const char* nm, int a, int b) override {
        rec("UMUserAgent(" + q(k) + "," + q(nm) + "," + n(a) + "," + n(b) + ")");
    }
    void dataPoint(const char* e, const char* v, const char* x) override {
        rec("dataPoint(" + q(e) + "," + q(v) + "," + q(x) + ")");
    }
    // The key is only recorded; every key gets the same value.
    int getValue(int k) override {
        rec("getValue(" + n(k) + ")");
        return answers->value;
    }
    bool isFacebookLogin() override {
        rec("isFacebookLogin()");
        return answers->facebookLogin;
    }
    void facebookLogin() override { rec("facebookLogin()"); }
    void facebookShare() override { rec("facebookShare()"); }
    void facebookLoginOut() override { rec("facebookLoginOut()"); }
    void toRate() override { rec("toRate()"); }

private:
    void rec(std::string s) { calls->push_back(std::move(s)); }
    static std::string n(int v) { return std::to_string(v); }
    // Null becomes "", so the record cannot tell it from an empty text. Quotes inside a text are
    // not escaped.
    static std::string q(const char* s) { return std::string("\"") + (s ? s : "") + "\""; }
};

}  // namespace sdktest
