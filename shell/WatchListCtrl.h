// The watch list: a report list whose rows the program draws itself, one row
// per watch entry (name, URL, status). Its Delete key and double-click become
// commands of the window that holds it.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"

// What the list asks of the window that holds it.
class IWatchListOwner {
public:
    virtual ~IWatchListOwner() = default;
    virtual void DeleteSelected() = 0;
    virtual void EditEntry(int nIndex) = 0;
};

class CWatchListCtrl : public CListCtrl {
public:
    int AddColumn(LPCTSTR lpszHeading, int nColumn, int nWidth, int nFormat);
    // Column 0 inserts row nRow, selected and focused; other columns fill a cell of it.
    BOOL InsertCell(LPCTSTR lpszText, int nRow, int nColumn, LPARAM lParam);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnItemClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemDblClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    IWatchListOwner* Owner() const;
};
