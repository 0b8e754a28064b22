// What the largest friend list answer the game accepts costs in memory: a text just under
// the size cap made of empty objects (about 2.8 million elements, the most a text of that
// size can hold). Run it alone for a clean figure, since the peak of a process only grows:
//   build/bench/game/bench_facebook --benchmark_filter=LargestAnswer
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "Classes/block/sdk/FacebookJson.h"

namespace {

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_LargestAnswerPeakMemory(benchmark::State& state) {
    std::string text = "{\"data\":[";
    const std::string element = "{},";
    while (text.size() + element.size() + 2 < FacebookJson::kMaxAnswerBytes) text += element;
    text.back() = ']';
    text += '}';
    const long before = peakKiB();
    size_t friends = 0;
    for (auto _ : state) {
        std::vector<FB_USERINFO> list = FacebookJson::parseFriends(text.c_str());
        friends = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["answer_MiB"] = double(text.size()) / (1 << 20);
    state.counters["friends_kept"] = double(friends);
    state.counters["peak_rise_MB"] = double(peakKiB() - before) / 1000.0;
}
BENCHMARK(BM_LargestAnswerPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
