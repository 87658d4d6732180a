#include "platform/ui/Dialog.h"

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Resource.h"
#include "platform/ui/win32/Win32.h"

namespace {

// A DLGTEMPLATEEX in memory, built from the layer's template: the same
// dialog units, font, styles and items in their order.
class CTemplateWriter {
public:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const std::wstring& s) {
        for (wchar_t c : s) Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword() {
        if (m_words.size() % 2) Word(0);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

void WriteClass(CTemplateWriter& w, DlgItemClass cls) {
    switch (cls) {
        case DlgItemClass::Button:
            w.Word(0xFFFF), w.Word(0x0080);
            break;
        case DlgItemClass::Edit:
            w.Word(0xFFFF), w.Word(0x0081);
            break;
        case DlgItemClass::Static:
            w.Word(0xFFFF), w.Word(0x0082);
            break;
        case DlgItemClass::ListView:
            w.Text(WC_LISTVIEWW);
            break;
        case DlgItemClass::UpDown:
            w.Text(UPDOWN_CLASSW);
            break;
    }
}

// The dialog is shown by the layer once it is placed, never by the system.
void WriteTemplate(CTemplateWriter& w, const DialogTemplate& t) {
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(0);
    w.Dword(t.exStyle);
    w.Dword((t.style & ~WS_VISIBLE) | DS_SETFONT);
    w.Word(static_cast<WORD>(t.count));
    w.Word(static_cast<WORD>(t.x)), w.Word(static_cast<WORD>(t.y));
    w.Word(static_cast<WORD>(t.cx)), w.Word(static_cast<WORD>(t.cy));
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(ui::Utf8ToWide(t.caption));
    w.Word(t.pointSize);
    w.Word(t.extended ? t.weight : FW_DONTCARE);
    w.Word(static_cast<WORD>(t.extended ? t.italic | (t.charset << 8) : DEFAULT_CHARSET << 8));
    w.Text(ui::Utf8ToWide(t.faceName));
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        w.AlignDword();
        w.Dword(0);
        w.Dword(0);
        w.Dword(item.style);
        w.Word(static_cast<WORD>(item.x)), w.Word(static_cast<WORD>(item.y));
        w.Word(static_cast<WORD>(item.cx)), w.Word(static_cast<WORD>(item.cy));
        w.Dword(static_cast<DWORD>(item.id));
        WriteClass(w, item.cls);
        // An icon static gets its picture from the program's table once it
        // exists: the executable's own resources are not the table.
        w.Text(item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON ? std::wstring()
                                                                                  : ui::Utf8ToWide(item.text));
        w.Word(0);
    }
}

void SetTemplateIcons(HWND hDlg, const DialogTemplate& t) {
    HWND hItem = nullptr;
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        hItem = FindWindowExW(hDlg, hItem, nullptr, nullptr);
        if (!hItem) return;
        if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON && item.iconId)
            ::SendMessageW(hItem, STM_SETICON,
                           reinterpret_cast<WPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(item.iconId))),
                           0);
    }
}

// The placement of a dialog that its initialisation neither moved nor
// showed: over its owner when that is shown, else in the middle of the work
// area of the main window's monitor.
void Center(HWND hDlg, HWND hOwner) {
    bool bOwnerShown = hOwner && IsWindowVisible(hOwner) && !IsIconic(hOwner);
    HWND hMonitorOf = bOwnerShown ? hOwner : nullptr;
    if (!hMonitorOf)
        if (CWnd* pMain = AfxGetMainWnd(); pMain && IsWindowVisible(pMain->m_hWnd)) hMonitorOf = pMain->m_hWnd;
    HMONITOR hMonitor = hMonitorOf ? MonitorFromWindow(hMonitorOf, MONITOR_DEFAULTTONEAREST)
                                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(hMonitor, &mi)) return;
    RECT rcOwner = {0, 0, 0, 0};
    if (hOwner) GetWindowRect(hOwner, &rcOwner);
    RECT rc;
    GetWindowRect(hDlg, &rc);
    POINT pt =
        ui::CenterDialog(rc.right - rc.left, rc.bottom - rc.top, hOwner ? &rcOwner : nullptr, bOwnerShown, mi.rcWork);
    SetWindowPos(hDlg, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CALLBACK ui::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    auto* pCreation = reinterpret_cast<DialogCreation*>(lParam);
    BindWindow(hWnd, pCreation->pWnd);
    SetTemplateIcons(hWnd, *pCreation->pTemplate);
    RECT before, after;
    GetWindowRect(hWnd, &before);
    LRESULT bSetFocus = AfxCallWndProc(pCreation->pWnd, WM_INITDIALOG, wParam, 0);
    if (::IsWindow(hWnd) && GetWindowRect(hWnd, &after))
        pCreation->bMoved = after.left != before.left || after.top != before.top;
    return bSetFocus;
}

BOOL CDialog::CreateModalWindow() {
    m_bModalEnded = FALSE;
    m_nModalResult = -1;
    const DialogTemplate* pTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!pTemplate) return FALSE;

    // The owner is the parent's window, or the main window for a dialog
    // without a parent; it is disabled while the dialog runs.
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND hOwner =
        pOwner && pOwner != this && ::IsWindow(pOwner->m_hWnd) ? GetAncestor(pOwner->m_hWnd, GA_ROOT) : nullptr;
    m_hWndOwner = nullptr;
    if (hOwner && ::IsWindowEnabled(hOwner)) {
        CWnd::FromHandle(hOwner)->EnableWindow(FALSE);
        m_hWndOwner = hOwner;
    }

    CTemplateWriter writer;
    WriteTemplate(writer, *pTemplate);
    ui::DialogCreation creation{this, pTemplate};
    HWND hWnd = CreateDialogIndirectParamW(ui::Instance(), writer.Data(), hOwner, &ui::DialogProc,
                                           reinterpret_cast<LPARAM>(&creation));
    if (!hWnd || !::IsWindow(hWnd) || m_hWnd != hWnd) return FALSE;
    if (!::IsWindowVisible(hWnd) && !creation.bMoved && (!hOwner || !::IsWindowEnabled(hOwner))) Center(hWnd, hOwner);
    if ((pTemplate->style & WS_VISIBLE) && !::IsWindowVisible(hWnd)) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The owner is enabled before the dialog hides, as the system's own end of a
// dialog does: the system activates the next window as the active one hides,
// and it passes over a disabled owner for another program's window, which
// the owner could then not take the foreground back from.
void CDialog::DestroyModalWindow() {
    CWnd* pOwner = m_hWndOwner ? CWnd::FromHandle(m_hWndOwner) : nullptr;
    if (pOwner) pOwner->EnableWindow(TRUE);
    if (::IsWindow(m_hWnd)) ::ShowWindow(m_hWnd, SW_HIDE);
    if (pOwner && ::IsWindowVisible(m_hWndOwner) && ::GetActiveWindow() != m_hWndOwner) ::SetActiveWindow(m_hWndOwner);
    m_hWndOwner = nullptr;
    if (m_hWnd) DestroyWindow();
}

void CDialog::SetDefID(UINT nID) {
    if (::IsWindow(m_hWnd)) ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const {
    return ::IsWindow(m_hWnd) ? static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)) : 0;
}

bool ui::GetDialogBaseUnits(HWND hWnd, BaseUnits& units) {
    if (!IsLayerDialog(hWnd)) return false;
    RECT rc = {0, 0, 4, 8};
    if (!::MapDialogRect(hWnd, &rc)) return false;
    units = {rc.right, rc.bottom};
    return true;
}
