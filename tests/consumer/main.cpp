// Loads the list file of the folder it runs in through the engine, as a
// program of its own, and prints the entries.
#include <cstdio>

#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"

namespace {

class CPrintingHost : public CWatchHost {
public:
    CObArray& GetEntries() override { return m_entries; }
    int GetRowCount() override { return m_nRows; }
    void AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR) override {
        std::printf("%s\t%s\n", name, url);
        ++m_nRows;
    }
    void SetRowStatus(int, LPCTSTR) override {}
    void SetTrayIcon(UINT) override {}
    void SetTrayTip(LPCTSTR) override {}
    ~CPrintingHost() override {
        for (int i = 0; i < m_entries.GetSize(); ++i) delete static_cast<CWatchEntry*>(m_entries.GetAt(i));
    }

private:
    CObArray m_entries;
    int m_nRows = 0;
};

}  // namespace

int main() {
    CPrintingHost host;
    host.LoadList();
    std::printf("%d entries\n", host.GetRowCount());
    return 0;
}
