// The cost of showing what changed on a page: DiffPages on two snapshots of
// a page of 1 and 5 MB with three lines changed far apart (the usual
// change), and on the same page with changes spread all over it, as many
// as the work bound allows; beside it the reading of both pages' text
// alone, which every difference costs first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/PageDiff.h"
#include "engine/PageText.h"
#include "platform/base/String.h"
#include "platform/file/File.h"

namespace {

const char* const kOld = "b.old";
const char* const kNew = "b.htc";

// Lines as pages have them, about nBytes of them; the lines numbered in
// `changed` read otherwise. Written as the check writes snapshots.
void WritePage(const char* name, size_t nBytes, const std::vector<size_t>& changed) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>bench</title></head><body>\n";
    for (size_t i = 1, k = 0; page.size() < nBytes; ++i) {
        const bool bChanged = k < changed.size() && changed[k] == i;
        k += bChanged;
        page += "<p>" + std::string(bChanged ? "変更 " : "行 ") + std::to_string(i) +
                ": the quick brown fox jumps over the lazy dog.</p>\n";
    }
    page += "</body></html>\n";
    CStdioFile file;
    if (!file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) std::abort();
    file.WriteString(CString(std::move(page)));
    file.Close();
}

// Fewer than the lines of the page: every change falls on one.
size_t LinesOf(size_t nBytes) { return nBytes / 64; }

void Prepare(benchmark::State& state, size_t nChanges) {
    const size_t nBytes = static_cast<size_t>(state.range(0));
    std::vector<size_t> changed;
    for (size_t k = 0; k < nChanges; ++k) changed.push_back(1 + (2 * k + 1) * LinesOf(nBytes) / (2 * nChanges));
    WritePage(kOld, nBytes, {});
    WritePage(kNew, nBytes, changed);
}

void RunDiff(benchmark::State& state) {
    for (auto _ : state) {
        const CPageDiff diff = DiffPages(kOld, kNew);
        if (diff.nResult != CPageDiff::kOk || diff.lines.empty()) {
            state.SkipWithError("no difference found");
            break;
        }
        benchmark::DoNotOptimize(diff.lines.data());
    }
    state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}

void BM_DiffFewChanges(benchmark::State& state) {
    Prepare(state, 3);
    RunDiff(state);
}

// As many changes as the bound allows with a fifth to spare, spread evenly.
void BM_DiffManyChanges(benchmark::State& state) {
    Prepare(state, static_cast<size_t>(kDiffWorkLimit / static_cast<long long>(2 * LinesOf(state.range(0)))) * 4 / 5);
    RunDiff(state);
}

// Both pages' text alone, read as DiffPages reads them.
void BM_ReadText(benchmark::State& state) {
    Prepare(state, 3);
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        size_t nLines = 0;
        for (const char* name : {kOld, kNew}) {
            CFile file;
            if (!file.Open(name, CFile::modeRead | CFile::typeBinary)) std::abort();
            CPageText page([&nLines](std::u16string&&) { ++nLines; });
            while (const UINT n = file.Read(buffer.data(), static_cast<UINT>(buffer.size())))
                page.Write(std::string_view(buffer.data(), n));
            page.Close();
        }
        benchmark::DoNotOptimize(nLines);
    }
    state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_DiffFewChanges)->Apply(Sizes);
BENCHMARK(BM_DiffManyChanges)->Apply(Sizes);
BENCHMARK(BM_ReadText)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksInFreshFolder("page_diff_bench", argc, argv); }
