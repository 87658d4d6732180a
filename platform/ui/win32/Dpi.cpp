// The screen's scale. The manifest makes the program aware of each monitor's
// DPI: Windows no longer stretches its bitmap, so the layer draws at the
// window's DPI itself, and lays a dialog out again when its window moves to
// a monitor of another scale. The functions of Windows 10 are looked up at
// run time: the program also runs on Windows 7, which has only the one DPI
// of the system.
#include <cwchar>

#include "platform/ui/Layout.h"
#include "platform/ui/Resource.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The DPI the layer laid the top-level window out at: the window's own at
// first, then what the last WM_DPICHANGED said.
const wchar_t kDpi[] = L"ZandowaDpi";
// The dialog's template, for laying it out again.
const wchar_t kTemplate[] = L"ZandowaTemplate";
// The font made for the dialog at a new DPI (the layer's to delete) and the
// base units it gives.
const wchar_t kFont[] = L"ZandowaFont";
const wchar_t kBaseUnitX[] = L"ZandowaBaseUnitX";
const wchar_t kBaseUnitY[] = L"ZandowaBaseUnitY";

template <typename F>
F User32(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT ScreenDpi() {
    HDC hdc = GetDC(nullptr);
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

HANDLE Handle(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }
uintptr_t Value(HWND hWnd, const wchar_t* name) { return reinterpret_cast<uintptr_t>(GetPropW(hWnd, name)); }

// The base units of the font as the dialog manager measures them: the
// average width of the Latin letters and the font's height.
ui::BaseUnits UnitsOf(HWND hWnd, HFONT hFont) {
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC hdc = GetDC(hWnd);
    HGDIOBJ old = SelectObject(hdc, hFont);
    TEXTMETRICW tm = {};
    GetTextMetricsW(hdc, &tm);
    SIZE size = {};
    GetTextExtentPoint32W(hdc, kLetters, 52, &size);
    SelectObject(hdc, old);
    ReleaseDC(hWnd, hdc);
    return {ui::AverageCharWidth(size.cx), tm.tmHeight};
}

bool IsClass(HWND hWnd, const wchar_t* cls) {
    wchar_t name[64] = L"";
    GetClassNameW(hWnd, name, 64);
    return std::wcscmp(name, cls) == 0;
}

void DropFont(HWND hDlg) {
    if (auto hFont = static_cast<HFONT>(RemovePropW(hDlg, kFont))) DeleteObject(hFont);
}

}  // namespace

UINT ui::SystemDpi() {
    if (auto getDpiForSystem = User32<UINT(WINAPI*)()>("GetDpiForSystem")) return getDpiForSystem();
    return ScreenDpi();
}

UINT ui::WindowDpi(HWND hWnd) {
    if (!::IsWindow(hWnd)) return SystemDpi();
    if (UINT dpi = static_cast<UINT>(Value(GetAncestor(hWnd, GA_ROOT), kDpi))) return dpi;
    if (auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow"))
        if (UINT dpi = getDpiForWindow(hWnd)) return dpi;
    return SystemDpi();
}

int ui::MetricForDpi(int nIndex, UINT dpi) {
    if (auto getSystemMetricsForDpi = User32<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi"))
        return getSystemMetricsForDpi(nIndex, dpi);
    return MulDiv(GetSystemMetrics(nIndex), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

// The system's own rescaling of a dialog (Windows 10 1703 and later, per
// monitor v2) would scale the pixels it finds; the layer's goes from the
// template's dialog units, the same rule on every version of Windows.
void ui::KeepDialogScale(HWND hDlg, const DialogTemplate* pTemplate) {
    SetPropW(hDlg, kTemplate, const_cast<DialogTemplate*>(pTemplate));
    SetPropW(hDlg, kDpi, Handle(WindowDpi(hDlg)));
    using SetBehavior = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    if (auto setBehavior = User32<SetBehavior>("SetDialogDpiChangeBehavior"))
        setBehavior(hDlg, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    using SetControlBehavior =
        BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
    if (auto setControlBehavior = User32<SetControlBehavior>("SetDialogControlDpiChangeBehavior")) {
        // DCDC_DISABLE_FONTUPDATE | DCDC_DISABLE_RELAYOUT, whose names the
        // headers spell in two ways.
        const auto all = static_cast<DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS>(0x0001 | 0x0002);
        for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) setControlBehavior(h, all, all);
    }
}

void ui::ForgetDialogScale(HWND hDlg) {
    DropFont(hDlg);
    RemovePropW(hDlg, kTemplate);
    RemovePropW(hDlg, kDpi);
    RemovePropW(hDlg, kBaseUnitX);
    RemovePropW(hDlg, kBaseUnitY);
}

bool ui::RescaledBaseUnits(HWND hDlg, BaseUnits& units) {
    if (!GetPropW(hDlg, kFont)) return false;
    units = {static_cast<int>(Value(hDlg, kBaseUnitX)), static_cast<int>(Value(hDlg, kBaseUnitY))};
    return true;
}

// The template's font at the new DPI, the controls where its dialog units
// put them with that font, the list's columns in proportion, the icons at
// the sizes of that DPI, and the frame where the system suggests.
void ui::RescaleWindow(HWND hWnd, UINT dpi, const RECT& rcSuggested) {
    const UINT dpiBefore = WindowDpi(hWnd);
    SetPropW(hWnd, kDpi, Handle(dpi));
    const auto* t = static_cast<const DialogTemplate*>(GetPropW(hWnd, kTemplate));
    if (t && dpi != dpiBefore) {
        LOGFONTW lf = {};
        GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        lf.lfHeight = -MulDiv(t->pointSize, static_cast<int>(dpi), 72);
        lf.lfWidth = 0;
        HFONT hFont = CreateFontIndirectW(&lf);
        const BaseUnits units = UnitsOf(hWnd, hFont);
        HWND hItem = ::GetWindow(hWnd, GW_CHILD);
        for (int i = 0; i < t->count && hItem; ++i, hItem = ::GetWindow(hItem, GW_HWNDNEXT)) {
            const DialogItem& item = t->items[i];
            const RECT rc = DialogToPixels(item.x, item.y, item.cx, item.cy, units);
            ::SendMessageW(hItem, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
            // An icon takes its picture's size, the picture of the new DPI.
            UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
            if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON) {
                auto hIcon = reinterpret_cast<HICON>(::SendMessageW(hItem, STM_GETICON, 0, 0));
                if (hIcon)
                    ::SendMessageW(hItem, STM_SETICON, reinterpret_cast<WPARAM>(IconForDpi(hIcon, dpi, false)), 0);
                flags |= SWP_NOSIZE;
            }
            SetWindowPos(hItem, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, flags);
            if (IsClass(hItem, WC_LISTVIEWW)) {
                HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(hItem, LVM_GETHEADER, 0, 0));
                const int nColumns = hHeader ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
                for (int c = 0; c < nColumns; ++c) {
                    const int cx = static_cast<int>(::SendMessageW(hItem, LVM_GETCOLUMNWIDTH, c, 0));
                    ::SendMessageW(hItem, LVM_SETCOLUMNWIDTH, c,
                                   MulDiv(cx, static_cast<int>(dpi), static_cast<int>(dpiBefore)));
                }
            }
        }
        // An up-down control beside its buddy is aligned to the buddy's new
        // place once every control has one.
        for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (!IsClass(h, UPDOWN_CLASSW) || !(GetWindowLongPtrW(h, GWL_STYLE) & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
                continue;
            if (HWND hBuddy = reinterpret_cast<HWND>(::SendMessageW(h, UDM_GETBUDDY, 0, 0)))
                ::SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBuddy), 0);
        }
        DropFont(hWnd);
        SetPropW(hWnd, kFont, hFont);
        SetPropW(hWnd, kBaseUnitX, Handle(static_cast<uintptr_t>(units.cx)));
        SetPropW(hWnd, kBaseUnitY, Handle(static_cast<uintptr_t>(units.cy)));
    }
    ShowIcons(hWnd);
    SetWindowPos(hWnd, nullptr, rcSuggested.left, rcSuggested.top, rcSuggested.right - rcSuggested.left,
                 rcSuggested.bottom - rcSuggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(hWnd, nullptr, TRUE);
}

UINT AfxGetDpiForWindow(HWND hWnd) { return ui::WindowDpi(hWnd); }
