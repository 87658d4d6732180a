// What a screen reader reads of the layer's owner-drawn list through the
// system's accessibility (MSAA, AccessibleObjectFromWindow): the list draws
// its rows itself, but keeps each item's texts in the system's list view,
// where Windows' proxy for the list finds them (Wine's has none: the test
// says what Wine gives instead).
#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstring>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/System.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CRowsDialog : public CDialog {
public:
    CRowsDialog() : CDialog(IDD_TEST_LIST) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_list.SubclassDlgItem(IDC_TEST_LIST, this)) {
            m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
            m_list.InsertColumn(1, "URL", LVCFMT_LEFT, 100);
            m_list.InsertColumn(2, "State", LVCFMT_LEFT, 60);
            for (const auto& row : kRows) {
                const int n = m_list.InsertItem(m_list.GetItemCount(), row[0]);
                m_list.SetItemText(n, 1, row[1]);
                m_list.SetItemText(n, 2, row[2]);
            }
        }
        return TRUE;
    }
    CListCtrl m_list;
    static constexpr const char* kRows[][3] = {
        {"News", "http://127.0.0.1/news.html", "Updated"},
        {"R&D", "http://127.0.0.1/rd/", "Error"},
    };
};

class ComApartment {
public:
    ComApartment() : m_hr(CoInitialize(nullptr)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_hr)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_hr;
};

std::wstring Text(BSTR s) {
    std::wstring text = s ? std::wstring(s, SysStringLen(s)) : std::wstring();
    SysFreeString(s);
    return text;
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring ItemText(HWND hList, int nItem, int nColumn) {
    wchar_t text[256] = L"";
    LVITEMW item = {};
    item.iSubItem = nColumn;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(hList, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

TEST(Win32Accessibility, ListRowsReadAsTheirTexts) {
    ComApartment com;
    CRowsDialog dlg;
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    const HWND hList = dlg.m_list.m_hWnd;
    // What the system's proxy for a list view reads from the control: each
    // cell's text, though the layer's object draws the rows.
    ASSERT_EQ(2, ::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(Wide(CRowsDialog::kRows[row][col]), ItemText(hList, row, col)) << row << "," << col;

    IAccessible* pAcc = nullptr;
    ASSERT_EQ(S_OK,
              AccessibleObjectFromWindow(hList, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&pAcc)));
    ASSERT_NE(nullptr, pAcc);
    HWND hOf = nullptr;
    EXPECT_EQ(S_OK, WindowFromAccessibleObject(pAcc, &hOf));
    EXPECT_EQ(hList, hOf);
    VARIANT role;
    VariantInit(&role);
    long nChildren = -1;
    EXPECT_EQ(S_OK, pAcc->get_accRole(Child(CHILDID_SELF), &role));
    EXPECT_EQ(S_OK, pAcc->get_accChildCount(&nChildren));
    if (testsupport::UnderWine()) {
        // Wine 8's accessibility has no proxy for the list view: the list is
        // a plain client area whose one child is its header window, and its
        // rows have no names.
        EXPECT_EQ(ROLE_SYSTEM_CLIENT, role.lVal);
        EXPECT_EQ(1, nChildren);
        BSTR name = nullptr;
        EXPECT_EQ(E_INVALIDARG, pAcc->get_accName(Child(1), &name));
    } else {
        EXPECT_EQ(ROLE_SYSTEM_LIST, role.lVal);
        EXPECT_EQ(2, nChildren);
        for (long row = 0; row < 2; ++row) {
            BSTR name = nullptr;
            EXPECT_EQ(S_OK, pAcc->get_accName(Child(row + 1), &name)) << row;
            EXPECT_EQ(Wide(CRowsDialog::kRows[row][0]), Text(name)) << row;
        }
    }
    pAcc->Release();
}

}  // namespace
