// The watch list: a report list whose rows the program draws itself, one row
// per watch entry (name, URL, status). Its Delete key and double-click become
// commands of the window that holds it; a right click on a row, or the menu
// key, opens the row's menu, whose commands go to that window too.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"

// What the list asks of the window that holds it.
class IWatchListOwner {
public:
    virtual ~IWatchListOwner() = default;
    virtual void DeleteSelected() = 0;
    virtual void EditEntry(int nIndex) = 0;
    virtual BOOL HasPreviousVersion(int nIndex) = 0;
    virtual void ShowDiff(int nIndex) = 0;
    virtual void OpenInBrowser(int nIndex) = 0;
};

class CWatchListCtrl : public CListCtrl {
public:
    // nWidth in pixels at 96 DPI: the column is as wide at the list's DPI.
    int AddColumn(LPCTSTR lpszHeading, int nColumn, int nWidth, int nFormat);
    // Column 0 inserts row nRow, selected and focused; other columns fill a cell of it.
    BOOL InsertCell(LPCTSTR lpszText, int nRow, int nColumn, LPARAM lParam);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnItemClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    IWatchListOwner* Owner() const;
    // The row's menu at a point of the list, its commands sent to the owner.
    void ShowRowMenu(int nRow, POINT ptClient);
};
