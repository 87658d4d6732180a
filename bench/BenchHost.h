// A watch host for measuring the engine: rows are only their status texts,
// and the tray is not there. What it keeps costs next to nothing, so a
// measurement sees the engine's own work.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"

class CBenchHost : public CWatchHost {
public:
    ~CBenchHost() override {
        for (int i = 0; i < m_entries.GetSize(); ++i) delete m_entries.GetAt(i);
    }

    CObArray& GetEntries() override { return m_entries; }
    int GetRowCount() override { return static_cast<int>(m_status.size()); }
    void AddRow(LPCTSTR, LPCTSTR, LPCTSTR status) override { m_status.emplace_back(status); }
    void SetRowStatus(int row, LPCTSTR status) override { m_status.at(static_cast<size_t>(row)) = status; }
    void SetTrayIcon(UINT) override {}
    void SetTrayTip(LPCTSTR) override {}

    // An entry with its row, as the entry dialog leaves them.
    CWatchEntry* Add(LPCTSTR name, LPCTSTR url, LPCTSTR status) {
        auto pEntry = std::make_unique<CWatchEntry>();
        pEntry->SetName(name);
        pEntry->SetUrl(url);
        m_entries.Add(pEntry.get());
        AddRow(name, url, status);
        return pEntry.release();
    }

    int CountStatus(LPCTSTR status) const {
        int n = 0;
        for (const std::string& s : m_status) n += s == status;
        return n;
    }

private:
    CObArray m_entries;
    std::vector<std::string> m_status;  // code page 932
};
