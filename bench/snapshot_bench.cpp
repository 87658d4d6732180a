// The in-process costs of a check: writing a snapshot and comparing two, each
// beside the least the same work can cost (a plain write() of the same body;
// read() of both files and memcmp into buffers made once). Sizes: a small
// page, a large one, and one near the fetcher's 64 MB limit.
//
// Files go to a fresh folder under $ZANDOWA_BENCH_DIR (default: $TMPDIR or
// /tmp), which is removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchMain.h"
#include "platform/base/String.h"
#include "platform/file/File.h"
#include "res/Texts.h"

namespace {

// Text as pages have it: short lines ended by LF, which text mode writes as
// CR LF. Exactly nBytes long.
CString PageText(size_t nBytes) {
    std::string text;
    text.reserve(nBytes + 128);
    for (int i = 0; text.size() < nBytes; ++i)
        text += "<p>line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog.</p>\n";
    text.resize(nBytes);
    return CString(std::move(text));
}

void WritePlain(const char* name, const std::string& bytes) {
    int fd = ::open(name, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

void ReadPlain(const char* name, std::vector<char>& buffer) {
    int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    struct stat st;
    ::fstat(fd, &st);
    size_t size = static_cast<size_t>(st.st_size);
    if (buffer.size() < size + 1) std::abort();
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, buffer.data() + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    buffer[size] = '\0';
    ::close(fd);
}

// Writes left dirty by the case before would be written out during this one.
void Settle() { ::sync(); }

void BM_WriteSnapshot(benchmark::State& state) {
    CString strBody = PageText(static_cast<size_t>(state.range(0)));
    Settle();
    for (auto _ : state) {
        CStdioFile file;
        if (!file.Open("w.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
            state.SkipWithError("cannot open w.dat");
            break;
        }
        file.WriteString(strBody);
        file.Close();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainWrite(benchmark::State& state) {
    CString strBody = PageText(static_cast<size_t>(state.range(0)));
    Settle();
    for (auto _ : state) WritePlain("w.dat", strBody.Bytes());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Both snapshot files exist and are equal, so the comparison touches no
// network and leaves both files as they are: every iteration does the same.
void BM_CompareSnapshots(benchmark::State& state) {
    CString strBody = PageText(static_cast<size_t>(state.range(0)));
    WritePlain("c.htc", strBody.Bytes());
    WritePlain("c.dat", strBody.Bytes());
    Settle();
    CBenchHost host;
    CWatchEntry* pEntry = host.Add("c", "http://127.0.0.1:9/c", TXT_NOT_UPDATED);
    for (auto _ : state) {
        if (host.CompareSnapshots(pEntry) != 0) {
            state.SkipWithError("equal snapshots compared as different");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadAndMemcmp(benchmark::State& state) {
    CString strBody = PageText(static_cast<size_t>(state.range(0)));
    WritePlain("m.htc", strBody.Bytes());
    WritePlain("m.dat", strBody.Bytes());
    std::vector<char> a(strBody.Bytes().size() + 1);
    std::vector<char> b(a.size());
    Settle();
    for (auto _ : state) {
        ReadPlain("m.htc", a);
        ReadPlain("m.dat", b);
        if (std::memcmp(a.data(), b.data(), a.size()) != 0) {
            state.SkipWithError("equal files read as different");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Real time, not CPU time: much of a write is the file system's, which the
// process spends waiting.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(20 << 10)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_WriteSnapshot)->Apply(Sizes);
BENCHMARK(BM_PlainWrite)->Apply(Sizes);
BENCHMARK(BM_CompareSnapshots)->Apply(Sizes);
BENCHMARK(BM_ReadAndMemcmp)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksInFreshFolder("snapshot_bench", argc, argv); }
