#include "platform/ui/Modal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Menu.h"
#include "platform/ui/qt/Qt.h"

namespace {

// What the real presenter has open, innermost last: the session's end closes
// it from the top down.
std::vector<CDialog*> s_dialogs;
std::vector<QPointer<QWidget>> s_popups;  // menus and message boxes
bool s_bEnding = false;

QMessageBox::Icon BoxIcon(UINT nType) {
    switch (nType & 0xF0) {
        case 0x10:
            return QMessageBox::Critical;
        case 0x20:
            return QMessageBox::Question;
        case 0x30:
            return QMessageBox::Warning;
        case 0x40:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

class CRealModalPresenter : public IModalPresenter {
public:
    // A plain event loop, not the toolkit's modal dialog loop: that one ends
    // when its window hides, and the main window hides into the tray while
    // it runs.
    INT_PTR RunDialog(CDialog& dlg) override {
        s_dialogs.push_back(&dlg);
        if (!s_bEnding && !dlg.IsModalEnded()) {
            QEventLoop loop;
            // Looked at whenever the loop has nothing left to do.
            auto conn = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                         &loop, [&] {
                                             if (dlg.IsModalEnded() || s_bEnding) loop.quit();
                                         });
            loop.exec();
            QObject::disconnect(conn);
        }
        // At the session's end the dialog is cancelled; for the main window
        // that is the program's exit path, after which its loop ends anyway.
        if (s_bEnding && !dlg.IsModalEnded()) dlg.SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
        s_dialogs.pop_back();
        return dlg.ModalResult();
    }

    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        if (s_bEnding) return IDOK;
        QMessageBox box(BoxIcon(nType), ToQ(lpszCaption), ToQ(lpszText), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        // The owner is disabled rather than made the box's parent: a child
        // window of a disabled widget would be disabled with it.
        QWidget* owner = pOwner ? WidgetOf(pOwner->m_hWnd) : nullptr;
        if (owner) owner = owner->window();
        QPointer<QWidget> guard(owner);
        bool bWasEnabled = owner && owner->isEnabled();
        if (bWasEnabled) owner->setEnabled(false);
        box.winId();
        if (owner && owner->isVisible() && owner->windowHandle())
            box.windowHandle()->setTransientParent(owner->windowHandle());
        s_popups.emplace_back(&box);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec();
        s_popups.pop_back();
        if (bWasEnabled && guard) guard->setEnabled(true);
        return IDOK;
    }

    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd*) override {
        if (s_bEnding || !hMenu) return 0;
        QMenu menu;
        ui::FillMenu(menu, *hMenu);
        s_popups.emplace_back(&menu);
        QAction* chosen = menu.exec(QPoint(x, y));
        s_popups.pop_back();
        return chosen ? chosen->data().toUInt() : 0;
    }
};

}  // namespace

void ui::FillMenu(QMenu& menu, const HMENU__& hMenu) {
    for (size_t i = 0; i < hMenu.items.size(); ++i) {
        const HMENU__::Item& item = hMenu.items[i];
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* action;
        if (item.popup) {
            QMenu* sub = menu.addMenu(ToQ(item.text));
            FillMenu(*sub, *item.popup);
            action = sub->menuAction();
        } else {
            action = menu.addAction(ToQ(item.text));
            action->setData(item.id);
        }
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        if (static_cast<int>(i) == hMenu.defaultPos) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
    }
}

IModalPresenter& ui::SystemModalPresenter() {
    static CRealModalPresenter presenter;
    return presenter;
}

void AfxEndSession() {
    if (s_bEnding) return;
    s_bEnding = true;
    for (auto it = s_popups.rbegin(); it != s_popups.rend(); ++it) {
        if (auto* box = qobject_cast<QMessageBox*>(it->data()))
            box->done(QMessageBox::Ok);
        else if (*it)
            (*it)->close();
    }
    // Each dialog above the main window is cancelled now; its loop ends when
    // it next waits, and the main window's loop after it.
    for (size_t i = s_dialogs.size(); i-- > 1;)
        if (!s_dialogs[i]->IsModalEnded()) s_dialogs[i]->SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    if (s_dialogs.empty()) {
        // No dialog runs: the main window (if any) gets its command here.
        if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    }
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void ui::NewSession() { s_bEnding = false; }
