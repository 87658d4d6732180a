// The modal loops, message boxes and popup menus of the toolkit.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Menu.h"
#include "platform/ui/qt/Qt.h"

namespace {

// The menus and message boxes open now, innermost last.
std::vector<QPointer<QWidget>> s_popups;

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

}  // namespace

// A plain event loop, not the toolkit's modal dialog loop: that one ends
// when its window hides, and the main window hides into the tray while it
// runs.
void ui::RunModalLoop(const std::function<bool()>& bDone) {
    if (bDone()) return;
    QEventLoop loop;
    // Looked at whenever the loop has nothing left to do.
    auto conn =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (bDone()) loop.quit();
        });
    loop.exec();
    QObject::disconnect(conn);
}

void ui::WakeModalLoop() {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void ui::MessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    QMessageBox box(BoxIcon(nType), ToQ(lpszCaption), ToQ(lpszText), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // The owner is disabled rather than made the box's parent: a child
    // window of a disabled widget would be disabled with it.
    QWidget* owner = WidgetOf(hOwner);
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
}

UINT ui::TrackPopupMenu(HMENU hMenu, int x, int y, HWND) {
    QMenu menu;
    ui::FillMenu(menu, *hMenu);
    s_popups.emplace_back(&menu);
    // A screen reader chooses an item by triggering its action, which the
    // menu's own loop does not take for a choice: the menu takes it here.
    QPointer<QAction> chosen;
    QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* action) {
        chosen = action;
        menu.close();
    });
    if (QAction* clicked = menu.exec(QPoint(x, y))) chosen = clicked;
    s_popups.pop_back();
    return chosen ? chosen->data().toUInt() : 0;
}

void ui::EndModalPopups() {
    for (auto it = s_popups.rbegin(); it != s_popups.rend(); ++it) {
        if (auto* box = qobject_cast<QMessageBox*>(it->data()))
            box->done(QMessageBox::Ok);
        else if (*it)
            (*it)->close();
    }
}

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
