/*
 * Builds a dialog's widget from a template and gives it the window system's dialog keyboard
 * behaviour. The constructor measures base units from the template font, sizes the window, then
 * creates each control, binds it to a handle with its id and filters its events. Clicks, Enter,
 * Escape and Alt+F4 become WM_COMMAND or WM_SYSCOMMAND messages sent to the dialog's window.
 * m_nDefId and the focused widget together decide which push button looks and acts as the default.
 */
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/qt/Accessible.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace ui {

namespace {

Qt::WindowFlags WindowFlags(const DialogTemplate& t) {
    // WS_EX_APPWINDOW gives an independent top-level window, otherwise a dialog;
    // CustomizeWindowHint makes only the hints added below show.
    Qt::WindowFlags f = (t.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    f |= Qt::CustomizeWindowHint;
    // WS_CAPTION holds more than one bit, so all of them must be set.
    if ((t.style & WS_CAPTION) == WS_CAPTION) f |= Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((t.style & WS_SYSMENU) && (t.style & WS_MINIMIZEBOX)) f |= Qt::WindowMinimizeButtonHint;
    if ((t.style & WS_SYSMENU) && (t.style & WS_MAXIMIZEBOX)) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// RECT's right and bottom lie past the last pixel: {10, 20, 110, 45} becomes a 100 by 25 rectangle
// at (10, 20).
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool IsDefPushButton(DWORD style) { return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
bool IsAutoCheckBox(DWORD style) { return (style & BS_TYPEMASK) == BS_AUTOCHECKBOX; }

// The label a user reads for a control: of the texts that end above it and
// overlap its columns, or end at its left and overlap its lines, the nearest.
// Nearness, not the order of the template, because the templates list some
// labels after the controls they name.
StaticText* LabelOf(QWidget* control, const std::vector<QWidget*>& controls) {
    const QRect c = control->geometry();
    StaticText* best = nullptr;
    // Starting at the largest int lets any first candidate win; a later label must be strictly
    // nearer, so ties keep the earlier one.
    int bestGap = std::numeric_limits<int>::max();
    for (QWidget* w : controls) {
        auto* label = dynamic_cast<StaticText*>(w);
        if (!label || label->text().isEmpty()) continue;
        const QRect l = label->geometry();
        int gap;
        // A label whose bottom() is 40 above a control whose top() is 48, sharing columns with it,
        // gets gap 8; labels beside the control are measured across instead.
        if (l.bottom() < c.top() && l.left() <= c.right() && l.right() >= c.left())
            gap = c.top() - l.bottom();
        else if (l.right() < c.left() && l.top() <= c.bottom() && l.bottom() >= c.top())
            gap = c.left() - l.right();
        else
            continue;
        if (gap < bestGap) {
            best = label;
            bestGap = gap;
        }
    }
    return best;
}

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& t) : QWidget(nullptr, WindowFlags(t)) {
    // The font comes first: m_units is measured from it, and both the window size and every
    // control's geometry convert dialog units through m_units.
    setFont(TemplateFont(t));
    m_units = MeasureBaseUnits(font());
    InstallAccessibleFactory();
    setWindowTitle(TemplateText(t.caption));
    RECT rc = DialogToPixels(t.x, t.y, t.cx, t.cy, m_units);
    setFixedSize(rc.right - rc.left, rc.bottom - rc.top);
    CreateControls(t);
}

void DialogWindow::CreateControls(const DialogTemplate& t) {
    // Only the first BS_DEFPUSHBUTTON in the template becomes the default id.
    bool bHasDefault = false;
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        QWidget* w = nullptr;
        switch (item.cls) {
            case DlgItemClass::Button: {
                if (IsAutoCheckBox(item.style)) {
                    auto* check = new CheckBox(this);
                    check->setText(TemplateText(item.text));
                    // A click sends WM_COMMAND with the control id as wParam and its handle as
                    // lParam; the handle exists once BindWindow below has run.
                    QObject::connect(check, &QCheckBox::clicked, this, [this, check] {
                        HWND h = HandleOf(check);
                        if (h) SendTo(this, WM_COMMAND, static_cast<WORD>(h->id), reinterpret_cast<LPARAM>(h));
                    });
                    w = check;
                    break;
                }
                auto* button = new PushButton(this);
                button->setText(TemplateText(item.text));
                if (IsDefPushButton(item.style) && !bHasDefault) {
                    m_nDefId = item.id;
                    bHasDefault = true;
                }
                QObject::connect(button, &QPushButton::clicked, this, [this, button] {
                    HWND h = HandleOf(button);
                    if (h) SendTo(this, WM_COMMAND, static_cast<WORD>(h->id), reinterpret_cast<LPARAM>(h));
                });
                w = button;
                break;
            }
            case DlgItemClass::Edit:
                w = new EditBox(this, item.style);
                if (item.text) static_cast<EditBox*>(w)->setText(TemplateText(item.text));
                break;
            case DlgItemClass::Static:
                // An icon static shows the resource named by iconId at 32 pixels, scaled for the
                // widget's pixel ratio.
                if ((item.style & 0x1F) == SS_ICON) {
                    auto* label = new QLabel(this);
                    // The window system sizes an icon static to its icon.
                    QPixmap pm = IconPixmap(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(item.iconId)), 32,
                                            label->devicePixelRatioF());
                    label->setPixmap(pm);
                    w = label;
                } else {
                    w = new StaticText(this, item.style);
                    static_cast<StaticText*>(w)->setText(TemplateText(item.text));
                }
                break;
            case DlgItemClass::ListView:
                w = new ListView(this, item.style);
                w->setWindowTitle(TemplateText(item.text));
                break;
            case DlgItemClass::UpDown:
                w = new UpDown(this, item.style);
                w->setWindowTitle(TemplateText(item.text));
                break;
        }
        QRect geometry = ToQRect(DialogToPixels(item.x, item.y, item.cx, item.cy, m_units));
        // The icon static keeps its template position but takes the 32 by 32 size of its picture.
        if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON) geometry.setSize(QSize(32, 32));
        w->setGeometry(geometry);
        // Statics and up-downs never take focus; other controls are reached by Tab only with
        // WS_TABSTOP, and by clicking always.
        if (item.cls == DlgItemClass::Static || item.cls == DlgItemClass::UpDown)
            w->setFocusPolicy(Qt::NoFocus);
        else
            w->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (!(item.style & WS_VISIBLE)) w->hide();
        // Bound with no CWnd and with the template id, which Control, Command and the click
        // handlers read back.
        BindWindow(w, nullptr, item.id);
        // The dialog filters each control's events, so DialogKey sees key presses before the
        // control does and ShowDefault follows focus.
        w->installEventFilter(this);
        // With UDS_AUTOBUDDY an up-down attaches to the control just before it in the template,
        // and only if that is an EditBox.
        if (item.cls == DlgItemClass::UpDown && (item.style & UDS_AUTOBUDDY) && !m_controls.empty())
            if (auto* buddy = dynamic_cast<EditBox*>(m_controls.back())) static_cast<UpDown*>(w)->SetBuddy(buddy);
        m_controls.push_back(w);
    }
    // An edit box is named by its label, as the window system's dialog
    // manager names it for a screen reader; its up-down takes the name
    // from it.
    for (QWidget* w : m_controls)
        if (dynamic_cast<EditBox*>(w))
            if (StaticText* label = LabelOf(w, m_controls)) label->setBuddy(w);
    // Tab order follows template order over the controls whose policy includes TabFocus, chaining
    // each to the previous one.
    QWidget* previous = nullptr;
    for (QWidget* w : m_controls) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // No focus yet, so the button with m_nDefId shows as default.
    ShowDefault(nullptr);
}

void DialogWindow::SetDefId(int nID) {
    m_nDefId = nID;
    // Reapplied against the current focus: a focused push button keeps the default look whatever
    // the new id is.
    ShowDefault(focusWidget());
}

// The first control whose handle has id nID, in template order; null when none has it.
QWidget* DialogWindow::Control(int nID) const {
    for (QWidget* w : m_controls) {
        HWND h = HandleOf(w);
        if (h && h->id == nID) return w;
    }
    return nullptr;
}

// The first visible, enabled tab stop in template order, or null; CreateDialogWindow uses it for
// WM_INITDIALOG's wParam and for initial focus.
QWidget* DialogWindow::FirstTabStop() const {
    for (QWidget* w : m_controls)
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabled()) return w;
    return nullptr;
}

void DialogWindow::ShowDefault(QWidget* focus) {
    auto* focused = dynamic_cast<PushButton*>(focus);
    for (QWidget* w : m_controls) {
        auto* button = dynamic_cast<PushButton*>(w);
        if (!button) continue;
        HWND h = HandleOf(button);
        // A focused push button is the only default; otherwise the button whose id equals m_nDefId
        // is.
        button->setDefault(focused ? button == focused : (h && h->id == m_nDefId));
    }
}

void DialogWindow::Command(int nID) {
    QWidget* control = Control(nID);
    // lParam is null when no control has nID, as for IDCANCEL in a dialog without such a button.
    SendTo(this, WM_COMMAND, static_cast<WORD>(nID), reinterpret_cast<LPARAM>(HandleOf(control)));
}

bool DialogWindow::DialogKey(QWidget* focus, QKeyEvent* e) {
    // The keypad flag is dropped so keypad Enter and arrows count as their main-keyboard keys.
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Alt+Enter and Ctrl+Enter go on to the control.
            if (mods & (Qt::AltModifier | Qt::ControlModifier)) return false;
            if (auto* button = dynamic_cast<PushButton*>(focus)) {
                if (HWND h = HandleOf(button)) Command(h->id);
                return true;
            }
            QWidget* def = Control(m_nDefId);
            // A disabled default button swallows Enter without a command; a default id with no
            // control still sends its command, with a null lParam.
            if (!def || def->isEnabled()) Command(m_nDefId);
            return true;
        }
        case Qt::Key_Escape:
            if (mods != Qt::NoModifier) return false;
            Command(IDCANCEL);
            return true;
        case Qt::Key_F4:
            if (mods != Qt::AltModifier) return false;
            SendTo(this, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            auto* edit = dynamic_cast<EditBox*>(focus);
            // Arrows step an up-down only for an unmodified key in an edit box whose spin accepts
            // arrow keys; Up steps up.
            if (mods != Qt::NoModifier || !edit || !edit->Spin() || !edit->Spin()->ArrowKeys()) return false;
            edit->Spin()->Step(e->key() == Qt::Key_Up);
            return true;
        }
        default:
            return false;
    }
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Returning DialogKey's answer consumes the keys it handled, so the control never sees them;
    // other keys reach the control.
    if (w && e->type() == QEvent::KeyPress) return DialogKey(w, static_cast<QKeyEvent*>(e));
    if (w && e->type() == QEvent::FocusIn) ShowDefault(w);
    return QWidget::eventFilter(watched, e);
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the dialog itself are judged against the widget that has focus.
    if (!DialogKey(focusWidget(), e)) QWidget::keyPressEvent(e);
}

// The close box: the window system's Close command, which the dialog turns
// into IDCANCEL. The window stays until its dialog destroys it.
void DialogWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    SendTo(this, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    // While scope lives this widget is the one being painted, so a CPaintDC made in the WM_PAINT
    // handler can open a painter on it.
    PaintScope scope(this);
    SendTo(this, WM_PAINT);
}

}  // namespace ui
