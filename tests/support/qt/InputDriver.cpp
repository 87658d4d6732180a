// The input driver on the Qt backend: QTest's events, sent to the widget
// under the point (a control's inner parts, such as a list's rows, are
// widgets of their own).
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>

#include "platform/ui/qt/Handle.h"

namespace testkit {

namespace {

// Fails the test and gives null when the window has no widget. Every caller then sends nothing.
QWidget* Widget(CWnd& wnd) {
    QWidget* w = WidgetOf(wnd.m_hWnd);
    if (!w) ADD_FAILURE() << "no window to send input to";
    return w;
}

// The innermost widget under a point of the window, and the point in it.
QWidget* Target(CWnd& wnd, POINT pt, QPoint& at) {
    QWidget* w = Widget(wnd);
    if (!w) return nullptr;
    // childAt gives the deepest child under the point, or null when the point falls on w itself.
    // The point is then mapped into the target's coordinates.
    QWidget* inner = w->childAt(pt.x, pt.y);
    QWidget* target = inner ? inner : w;
    at = target->mapFrom(w, QPoint(pt.x, pt.y));
    return target;
}

Qt::KeyboardModifiers Modifiers(unsigned modifiers) {
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (modifiers & kShift) mods |= Qt::ShiftModifier;
    if (modifiers & kControl) mods |= Qt::ControlModifier;
    if (modifiers & kAlt) mods |= Qt::AltModifier;
    return mods;
}

// Letters and digits each run in one unbroken range in both code sets, so an offset maps them: 'C'
// (0x43) becomes Key_A + 2, which is Key_C. VK_F5 becomes Key_F1 + 4.
Qt::Key QtKey(UINT nVirtKey) {
    if (nVirtKey >= 'A' && nVirtKey <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (nVirtKey - 'A'));
    if (nVirtKey >= '0' && nVirtKey <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (nVirtKey - '0'));
    if (nVirtKey >= VK_F1 && nVirtKey < VK_F1 + 24) return static_cast<Qt::Key>(Qt::Key_F1 + (nVirtKey - VK_F1));
    switch (nVirtKey) {
        case VK_BACK:
            return Qt::Key_Backspace;
        case 0x09:  // VK_TAB
            return Qt::Key_Tab;
        case VK_RETURN:
            return Qt::Key_Return;
        case VK_ESCAPE:
            return Qt::Key_Escape;
        case VK_SPACE:
            return Qt::Key_Space;
        case 0x23:  // VK_END
            return Qt::Key_End;
        case VK_UP:
            return Qt::Key_Up;
        case VK_DOWN:
            return Qt::Key_Down;
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_DELETE:
            return Qt::Key_Delete;
        case VK_APPS:
            return Qt::Key_Menu;
        default:
            // An unmapped code fails the test, but Key_unknown is still sent.
            ADD_FAILURE() << "no key for virtual-key code " << nVirtKey;
            return Qt::Key_unknown;
    }
}

}  // namespace

// Clicks the middle of the client area. For a 100×40 client that is (50, 20), which Target then
// resolves to the innermost widget there.
void Click(CWnd& wnd) {
    RECT rc;
    wnd.GetClientRect(&rc);
    Click(wnd, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void Click(CWnd& wnd, POINT pt) {
    QPoint at;
    if (QWidget* target = Target(wnd, pt, at)) QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void DoubleClick(CWnd& wnd, POINT pt) {
    QPoint at;
    if (QWidget* target = Target(wnd, pt, at)) QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void RightClick(CWnd& wnd, POINT pt) {
    QPoint at;
    if (QWidget* target = Target(wnd, pt, at)) QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
}

void PressKey(CWnd& wnd, UINT nVirtKey, unsigned modifiers) {
    if (QWidget* w = Widget(wnd)) QTest::keyClick(w, QtKey(nVirtKey), Modifiers(modifiers));
}

void TypeText(CWnd& wnd, const std::string& utf8) {
    QWidget* w = Widget(wnd);
    if (!w) return;
    // fromStdString decodes the UTF-8. The loop then walks UTF-16 units, so a character outside
    // the BMP goes as two events, one per surrogate.
    for (QChar ch : QString::fromStdString(utf8)) {
        // ASCII goes as a real key click, so the widget's key handling sees the key itself.
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        // What an input method sends: no key, only the text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void PasteText(CWnd& wnd, const std::string& utf8) {
    // Replaces whatever the clipboard held. The paste happens only if the focused widget handles
    // Ctrl+V.
    QApplication::clipboard()->setText(QString::fromStdString(utf8));
    PressKey(wnd, 'V', kControl);
}

void ClickCloseBox(CWnd& wnd) {
    // close() on the top-level window sends the close event that the close box would send.
    if (QWidget* w = Widget(wnd)) w->window()->close();
}

void Activate(CWnd& wnd) {
    QWidget* w = Widget(wnd);
    if (!w) return;
    // The window is shown first because a hidden window cannot become active.
    w->window()->show();
    QApplication::setActiveWindow(w->window());
}

void MoveCursor(int x, int y) { QCursor::setPos(x, y); }

// Delivers the events already posted at once, instead of waiting for the event loop.
void DeliverPostedMessages() { QCoreApplication::sendPostedEvents(); }

}  // namespace testkit
