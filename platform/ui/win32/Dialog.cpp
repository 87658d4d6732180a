/*
 * Creates the dialog windows of the Win32 layer from the program's own templates. WriteTemplate
 * lays out an extended dialog template word by word in a CTemplateWriter: the header and font
 * first, then each item aligned to a DWORD. CreateDialogIndirectParamW sends WM_INITDIALOG to
 * DialogProc before it returns. DialogProc binds the CWnd, keeps the dialog's scale, sets the icon
 * statics and runs the CWnd's own WM_INITDIALOG, then records whether that handler moved the
 * window. CreateDialogWindow reads that record once creation is done.
 */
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
        // The low word is written first.
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    // UTF-16 units followed by a terminating zero.
    void Text(const std::wstring& s) {
        for (wchar_t c : s) Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword() {
        // Two WORDs make one DWORD, so an odd count gets one padding word.
        if (m_words.size() % 2) Word(0);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

void WriteClass(CTemplateWriter& w, DlgItemClass cls) {
    switch (cls) {
        case DlgItemClass::Button:
            // 0xFFFF followed by a number names one of the system's predefined classes instead of
            // a class name.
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
    // Version 1 and the 0xFFFF signature make this the extended form, followed by a help ID of 0.
    w.Word(1);
    w.Word(0xFFFF);
    w.Dword(0);
    w.Dword(t.exStyle);
    // DS_SETFONT is forced on, so the font fields written below are always read.
    w.Dword((t.style & ~WS_VISIBLE) | DS_SETFONT);
    w.Word(static_cast<WORD>(t.count));
    w.Word(static_cast<WORD>(t.x)), w.Word(static_cast<WORD>(t.y));
    w.Word(static_cast<WORD>(t.cx)), w.Word(static_cast<WORD>(t.cy));
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(ui::Utf8ToWide(t.caption));
    w.Word(t.pointSize);
    // A template that is not extended gets the default weight, no italics and DEFAULT_CHARSET. The
    // charset goes in the high byte and italics in the low one.
    w.Word(t.extended ? t.weight : FW_DONTCARE);
    w.Word(static_cast<WORD>(t.extended ? t.italic | (t.charset << 8) : DEFAULT_CHARSET << 8));
    w.Text(ui::Utf8ToWide(t.faceName));
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        w.AlignDword();
        // Each item has a help ID and extended style of 0.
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
        // No creation data follows the item.
        w.Word(0);
    }
}

void SetTemplateIcons(HWND hDlg, const DialogTemplate& t) {
    HWND hItem = nullptr;
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        // The children are taken in turn and paired with the template's items in order. The search
        // stops when there are fewer children than items.
        hItem = FindWindowExW(hDlg, hItem, nullptr, nullptr);
        if (!hItem) return;
        if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON && item.iconId)
            ::SendMessageW(hItem, STM_SETICON,
                           reinterpret_cast<WPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(item.iconId))),
                           0);
    }
}

}  // namespace

INT_PTR CALLBACK ui::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // FALSE for every other message leaves them to the system's default dialog handling.
    if (message != WM_INITDIALOG) return FALSE;
    auto* pCreation = reinterpret_cast<DialogCreation*>(lParam);
    BindWindow(hWnd, pCreation->pWnd);
    KeepDialogScale(hWnd, pCreation->pTemplate);
    SetTemplateIcons(hWnd, *pCreation->pTemplate);
    RECT before, after;
    ::GetWindowRect(hWnd, &before);
    LRESULT bSetFocus = AfxCallWndProc(pCreation->pWnd, WM_INITDIALOG, wParam, 0);
    // The top-left corner is compared before and after the CWnd's handler; the check is skipped if
    // the handler destroyed the window.
    if (::IsWindow(hWnd) && ::GetWindowRect(hWnd, &after))
        pCreation->bMoved = after.left != before.left || after.top != before.top;
    return bSetFocus;
}

HWND ui::CreateDialogWindow(const DialogTemplate& t, HWND hOwner, CWnd* pWnd, bool* pbMoved) {
    CTemplateWriter writer;
    WriteTemplate(writer, t);
    DialogCreation creation{pWnd, &t};
    HWND hWnd =
        CreateDialogIndirectParamW(Instance(), writer.Data(), hOwner, &DialogProc, reinterpret_cast<LPARAM>(&creation));
    *pbMoved = creation.bMoved;
    // nullptr also when the window was destroyed during its own initialization.
    return hWnd && ::IsWindow(hWnd) ? hWnd : nullptr;
}

void ui::SetDefID(HWND hDlg, UINT nID) {
    if (::IsWindow(hDlg)) ::SendMessageW(hDlg, DM_SETDEFID, nID, 0);
}

DWORD ui::GetDefID(HWND hDlg) {
    return ::IsWindow(hDlg) ? static_cast<DWORD>(::SendMessageW(hDlg, DM_GETDEFID, 0, 0)) : 0;
}

bool ui::GetDialogBaseUnits(HWND hWnd, BaseUnits& units) {
    if (!IsLayerDialog(hWnd)) return false;
    // A rescaled dialog's stored units come first.
    if (RescaledBaseUnits(hWnd, units)) return true;
    // 4 horizontal and 8 vertical dialog units map to exactly one base unit each in pixels, so the
    // mapped corner gives both base units.
    RECT rc = {0, 0, 4, 8};
    if (!::MapDialogRect(hWnd, &rc)) return false;
    units = {rc.right, rc.bottom};
    return true;
}
