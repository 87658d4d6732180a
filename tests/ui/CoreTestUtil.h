// Helpers of the window-core tests: a presenter that records what would be
// shown and answers menus from a script, services installed for one test, and
// a window made of a toolkit widget bound to a CWnd.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/qt/Handle.h"

namespace coretest {

// Code page 932 bytes of a UTF-8 literal, for comparing texts.
inline std::string Cp(const char* utf8) { return cp932::FromUtf8(utf8); }

class CRecordingPresenter : public IModalPresenter {
public:
    struct Box {
        CWnd* pOwner;
        std::string text, caption;  // code page 932
        UINT nType;
    };
    struct Menu {
        HMENU hMenu;
        int x, y;
        CWnd* pOwner;
    };

    INT_PTR RunDialog(CDialog& dlg) override {
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
        return dlg.ModalResult();
    }
    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        m_boxes.push_back({pOwner, lpszText ? lpszText : "", lpszCaption ? lpszCaption : "", nType});
        return IDOK;
    }
    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) override {
        m_menus.push_back({hMenu, x, y, pOwner});
        return m_nMenuAnswer;
    }

    std::vector<Box> m_boxes;
    std::vector<Menu> m_menus;
    UINT m_nMenuAnswer = 0;
};

// Installs a presenter for the length of a scope.
class ScopedPresenter {
public:
    explicit ScopedPresenter(IModalPresenter* p) : m_pOld(AfxSetModalPresenter(p)) {}
    ~ScopedPresenter() { AfxSetModalPresenter(m_pOld); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    IModalPresenter* m_pOld;
};

// A top-level widget, or a child of one, bound to a CWnd for one test.
template <class TWnd>
class Window {
public:
    explicit Window(QWidget* parent = nullptr, int nID = 0) : m_widget(new QWidget(parent)) {
        BindWindow(m_widget, &m_wnd, nID);
    }
    ~Window() { delete m_widget.data(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    TWnd& wnd() { return m_wnd; }
    QWidget* widget() const { return m_widget; }

private:
    TWnd m_wnd;
    QPointer<QWidget> m_widget;
};

}  // namespace coretest
