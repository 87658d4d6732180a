// A watch host without a window: rows are plain records, and every call that
// changes what the user would see is written down in order, texts in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"
#include "platform/base/CodePage.h"

class CFakeHost : public CWatchHost {
public:
    struct Row {
        std::string name, url, status;  // UTF-8
    };

    ~CFakeHost() override {
        for (int i = 0; i < m_entries.GetSize(); ++i) delete m_entries.GetAt(i);
    }

    CObArray& GetEntries() override { return m_entries; }
    int GetRowCount() override { return static_cast<int>(m_rows.size()); }
    void AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR status) override {
        m_rows.push_back({cp932::ToUtf8(name), cp932::ToUtf8(url), cp932::ToUtf8(status)});
        m_calls.push_back("row " + m_rows.back().name + " | " + m_rows.back().url + " | " + m_rows.back().status);
    }
    void SetRowStatus(int row, LPCTSTR status) override {
        m_rows.at(static_cast<size_t>(row)).status = cp932::ToUtf8(status);
        m_calls.push_back("status " + std::to_string(row) + " " + cp932::ToUtf8(status));
    }
    void SetTrayIcon(UINT resourceId) override { m_calls.push_back("icon " + std::to_string(resourceId)); }
    void SetTrayTip(LPCTSTR tip) override { m_calls.push_back("tip " + cp932::ToUtf8(tip)); }

    // An entry with its row, as the entry dialog leaves them; not recorded.
    // Texts in UTF-8.
    CWatchEntry* Add(const std::string& name, const std::string& url, const std::string& status = "未更新") {
        auto* pEntry = new CWatchEntry;
        cp932::FromUtf8(name).copy(pEntry->m_szName, sizeof pEntry->m_szName - 1);
        cp932::FromUtf8(url).copy(pEntry->m_szUrl, sizeof pEntry->m_szUrl - 1);
        m_entries.Add(pEntry);
        m_rows.push_back({name, url, status});
        return pEntry;
    }
    CWatchEntry* Entry(int i) { return static_cast<CWatchEntry*>(m_entries.GetAt(i)); }

    std::vector<Row> m_rows;
    std::vector<std::string> m_calls;

private:
    CObArray m_entries;
};
