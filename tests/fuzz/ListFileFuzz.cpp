// The list-file loader fed any bytes as "pelkin.dat": every started record of
// 2056 bytes becomes one entry and one row, each text field ends within its
// 1024 bytes, and the list that is saved loads back as the same list.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"

namespace {

class CListHost : public CWatchHost {
public:
    ~CListHost() override {
        for (int i = 0; i < m_entries.GetSize(); ++i) delete m_entries.GetAt(i);
    }
    CObArray& GetEntries() override { return m_entries; }
    int GetRowCount() override { return static_cast<int>(m_rows.size()); }
    void AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR) override { m_rows.push_back(std::string(name) + '\n' + url); }
    void SetRowStatus(int, LPCTSTR) override {}
    void SetTrayIcon(UINT) override {}
    void SetTrayTip(LPCTSTR) override {}

    std::vector<std::string> m_rows;

private:
    CObArray m_entries;
};

std::string ReadList() {
    std::ifstream in("pelkin.dat", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Check(bool b) {
    if (!b) std::abort();
}

char g_szDir[] = "/tmp/zandowa-fuzz-list-XXXXXX";

void RemoveDir() {
    ::unlink((std::string(g_szDir) + "/pelkin.dat").c_str());
    ::rmdir(g_szDir);
}

}  // namespace

// The list file lives in the working directory: a fresh one for the run.
// Corpus folders must therefore be given with absolute paths.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!::mkdtemp(g_szDir) || ::chdir(g_szDir) != 0) std::abort();
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out("pelkin.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const size_t records = (size + 2055) / 2056;
    std::string saved;
    std::vector<std::string> rows;
    {
        CListHost host;
        host.LoadList();
        Check(host.GetEntries().GetSize() == static_cast<int>(records));
        Check(host.m_rows.size() == records);
        for (size_t i = 0; i < records; ++i) {
            const auto* p = static_cast<const CWatchEntry*>(host.GetEntries().GetAt(static_cast<int>(i)));
            Check(std::memchr(p->m_szUrl, 0, sizeof p->m_szUrl) != nullptr);
            Check(std::memchr(p->m_szName, 0, sizeof p->m_szName) != nullptr);
            Check(host.m_rows[i] == std::string(p->m_szName) + '\n' + p->m_szUrl);
        }
        host.SaveList();
        saved = ReadList();
        rows = host.m_rows;
    }
    Check(saved.size() == records * 2056);
    CListHost again;
    again.LoadList();
    Check(again.m_rows == rows);
    again.SaveList();
    Check(ReadList() == saved);
    return 0;
}
