// The report list of the main window's template in an open dialog, with the
// program's three columns, bound to a list that records the rows it is asked
// to draw and the notifications it reflects to itself: the fixture of the
// list's tests with every backend (ListCtrlTest.cpp) and of each backend's
// own.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/TestWindow.h"

class CRecordingList : public CListCtrl {
public:
    struct Draw {
        DRAWITEMSTRUCT dis;
        bool hasDc;
    };
    struct Note {
        UINT code;
        int item;
        WORD key;
    };
    std::vector<Draw> m_draws;
    std::vector<Note> m_notes;

    void DrawItem(LPDRAWITEMSTRUCT p) override;

protected:
    void OnClick(NMHDR* p, LRESULT*);
    void OnDblClick(NMHDR* p, LRESULT*);
    void OnKeyDown(NMHDR* p, LRESULT*);
    DECLARE_MESSAGE_MAP()
};

class CListDlg : public CDialog {
public:
    CListDlg();
    CRecordingList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class ListCtrlFixture : public ::testing::Test {
protected:
    // Opens the dialog and adds the columns: "名前" (64 pixels), "url" (256)
    // and "status" (64).
    void SetUp() override;

    // Rows that hold only "row".
    void AddRows(int n);
    // A row as the program adds one: column 0 inserts it selected and
    // focused.
    void AddRow(const char* name, LPARAM param = 0);
    // LVIS_SELECTED and LVIS_FOCUSED of the row.
    UINT State(int nItem);
    CRect Row(int nItem);
    // A point in the first column of the row, which need not exist, in the
    // list's client coordinates.
    POINT RowPoint(int nItem);

    CListDlg m_dlg;
    testkit::OpenDialog m_open{m_dlg};
    CRecordingList& m_list = m_dlg.m_list;
};
