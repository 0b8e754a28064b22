// What one store write costs the engine thread: a committed write of an existing key (the
// common case: counters, timers), of a new key, and a read. With synchronous NORMAL (what the
// game uses) and FULL (an fsync per commit) for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace qv {
namespace {

std::string freshDir(const char* name) {
    const std::string dir = std::string(QV_BENCH_DATA_DIR) + "/" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

KeyValueStore::Synchronous syncOf(const benchmark::State& state) {
    return state.range(0) ? KeyValueStore::Synchronous::Full : KeyValueStore::Synchronous::Normal;
}

void BM_SetIntegerExistingKey(benchmark::State& state) {
    KeyValueStore store;
    if (!store.open(freshDir("overwrite"), syncOf(state))) state.SkipWithError("cannot open the store");
    int i = 0;
    for (auto _ : state) store.setIntegerForKey("Coin", ++i);
    state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_SetIntegerExistingKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SetIntegerNewKey(benchmark::State& state) {
    KeyValueStore store;
    if (!store.open(freshDir("insert"), syncOf(state))) state.SkipWithError("cannot open the store");
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.setIntegerForKey("key_" + std::to_string(i), i);
    }
    state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_SetIntegerNewKey)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SetBool(benchmark::State& state) {
    KeyValueStore store;
    if (!store.open(freshDir("bool"))) state.SkipWithError("cannot open the store");
    bool b = false;
    for (auto _ : state) store.setBoolForKey("soundOn", b = !b);
}
BENCHMARK(BM_SetBool)->Unit(benchmark::kMicrosecond);

// A star award's nine writes (stars, grade, unlock, goal progress): one by one, or as the
// one transaction the game uses.
void BM_NineWrites(benchmark::State& state) {
    KeyValueStore store;
    if (!store.open(freshDir("group"))) state.SkipWithError("cannot open the store");
    const std::string keys[] = {"GET_STARS_ACHIEVE", "GET_STARS_TASK",     "Star_Number",
                                "User_Grade",        "LEVEL_UP_ACHIEVE",   "LEVEL_UP_TASK",
                                "Unlock0_2",         "EASY_SCENE_ACHIEVE", "NEW_SCENE_TASK"};
    int i = 0;
    for (auto _ : state) {
        ++i;
        if (state.range(0)) {
            KeyValueStore::Transaction t(store);
            for (const std::string& k : keys) store.setIntegerForKey(k, i);
        } else {
            for (const std::string& k : keys) store.setIntegerForKey(k, i);
        }
    }
    state.SetLabel(state.range(0) ? "one transaction" : "nine commits");
}
BENCHMARK(BM_NineWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetInteger(benchmark::State& state) {
    KeyValueStore store;
    if (!store.open(freshDir("read"))) state.SkipWithError("cannot open the store");
    for (int i = 0; i < 500; ++i) store.setIntegerForKey("key_" + std::to_string(i), i);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey("key_250", ++i));
}
BENCHMARK(BM_GetInteger)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
