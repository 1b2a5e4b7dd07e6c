// Opening a read-me: the viewer reads the whole file and splits it into lines when it is
// created. Budget: a file of 400,000 lines in under 0.5 s, the heap it keeps proportional to the
// file (the counter heap/file: bytes kept per byte of the file; under 2).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/read_me.h"
#include "bench/bench_table.h"
#include "bench/figures.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr double kBudget = 0.5;
constexpr double kKeptBudget = 2.0;

size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Lines of 0 to 144 characters, 72 on average, like running text with blank lines between.
size_t writeText(const std::string& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    const std::string words = "Wagers on the club day are settled by the referee the bet names. ";
    size_t size = 0;
    for (int i = 0; i < lines; ++i) {
        const size_t length = static_cast<size_t>(i * 37 % 145);
        std::string line;
        while (line.size() < length) line += words;
        line.resize(length);
        line += '\n';
        out << line;
        size += line.size();
    }
    return size;
}

void BM_OpenReadMe(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.file("read.me");
    const int lines = static_cast<int>(state.range(0));
    const size_t fileSize = writeText(path, lines);
    double kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto viewer = std::make_unique<TFileViewer>(TRect(0, 0, 78, 22), nullptr, nullptr, path);
        kept = static_cast<double>(heapInUse() - before);
        if (viewer->lineCount() != lines) state.SkipWithError("the viewer lost lines");
        benchmark::DoNotOptimize(viewer.get());
    }
    state.counters["heap/file"] = kept / static_cast<double>(fileSize);
    state.SetLabel(std::to_string(fileSize >> 20) + " MiB");
}
BENCHMARK(BM_OpenReadMe)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto figures = bench::runBenchmarks(argc, argv);
    const auto found = figures.find("BM_OpenReadMe/400000");
    if (found == figures.end() || !found->second.measured) {
        bench::tableRow("read-me of 400,000 lines: opening", "-", "0.5 s", "-",
                        bench::Verdict::failed);
        return 1;
    }
    const double open = found->second.cpuSeconds;
    const double kept = found->second.counters.at("heap/file");
    char perByte[48];
    std::snprintf(perByte, sizeof perByte, "%.2f bytes a byte of the file", kept);
    bench::tableRow("read-me of 400,000 lines: opening", bench::duration(open), "0.5 s", "-",
                    bench::within(open < kBudget));
    bench::tableRow("read-me of 400,000 lines: heap kept", perByte, "proportional: under 2", "-",
                    bench::within(kept < kKeptBudget));
    return open < kBudget && kept < kKeptBudget ? 0 : 1;
}
