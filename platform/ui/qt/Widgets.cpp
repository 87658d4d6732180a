#include "platform/ui/qt/Widgets.h"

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
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"

namespace ui {

LRESULT SendTo(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandle(HandleOf(widget));
    return pWnd ? pWnd->SendMessage(message, wParam, lParam) : 0;
}

QString TemplateText(const char* utf8) { return utf8 ? ToQ(cp932::FromUtf8(utf8).c_str()) : QString(); }

namespace {

// The faces the templates name are not on this system; IPA P Gothic shows
// the same Japanese texts at the same sizes.
void InsertFontSubstitutes() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    for (const char* face : {"MS UI Gothic", "ＭＳ Ｐゴシック", "MS PGothic"})
        QFont::insertSubstitution(TemplateText(face), QStringLiteral("IPAPGothic"));
}

}  // namespace

QFont TemplateFont(const DialogTemplate& t) {
    InsertFontSubstitutes();
    QFont font(TemplateText(t.faceName));
    // Points at 96 pixels an inch, as the window system sizes dialog fonts.
    font.setPixelSize(MulDiv(t.pointSize, 96, 72));
    font.setWeight(t.weight == 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp<int>(t.weight, 1, 1000)));
    font.setItalic(t.italic != 0);
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
    QFontMetrics fm(font);
    int advance = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {AverageCharWidth(advance), fm.height()};
}

int Cp932Length(const QString& s) { return FromQ(s).GetLength(); }

// ---- The dialog window ----

namespace {

Qt::WindowFlags WindowFlags(const DialogTemplate& t) {
    Qt::WindowFlags f = (t.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    f |= Qt::CustomizeWindowHint;
    if ((t.style & WS_CAPTION) == WS_CAPTION) f |= Qt::WindowTitleHint;
    if (t.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((t.style & WS_SYSMENU) && (t.style & WS_MINIMIZEBOX)) f |= Qt::WindowMinimizeButtonHint;
    if ((t.style & WS_SYSMENU) && (t.style & WS_MAXIMIZEBOX)) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool IsDefPushButton(DWORD style) { return (style & 0xF) == BS_DEFPUSHBUTTON; }

}  // namespace

DialogWindow::DialogWindow(const DialogTemplate& t) : QWidget(nullptr, WindowFlags(t)) {
    setFont(TemplateFont(t));
    m_units = MeasureBaseUnits(font());
    setWindowTitle(TemplateText(t.caption));
    RECT rc = DialogToPixels(t.x, t.y, t.cx, t.cy, m_units);
    setFixedSize(rc.right - rc.left, rc.bottom - rc.top);
    CreateControls(t);
}

void DialogWindow::CreateControls(const DialogTemplate& t) {
    bool bHasDefault = false;
    for (int i = 0; i < t.count; ++i) {
        const DialogItem& item = t.items[i];
        QWidget* w = nullptr;
        switch (item.cls) {
        case DlgItemClass::Button: {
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
            if ((item.style & 0x1F) == SS_ICON) {
                auto* label = new QLabel(this);
                // The window system sizes an icon static to its icon.
                QPixmap pm = IconPixmap(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(item.iconId)), 32);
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
        if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON) geometry.setSize(QSize(32, 32));
        w->setGeometry(geometry);
        if (item.cls == DlgItemClass::Static || item.cls == DlgItemClass::UpDown)
            w->setFocusPolicy(Qt::NoFocus);
        else
            w->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (!(item.style & WS_VISIBLE)) w->hide();
        BindWindow(w, nullptr, item.id);
        w->installEventFilter(this);
        if (item.cls == DlgItemClass::UpDown && (item.style & UDS_AUTOBUDDY) && !m_controls.empty())
            if (auto* buddy = dynamic_cast<EditBox*>(m_controls.back())) static_cast<UpDown*>(w)->SetBuddy(buddy);
        m_controls.push_back(w);
    }
    QWidget* previous = nullptr;
    for (QWidget* w : m_controls) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    ShowDefault(nullptr);
}

void DialogWindow::SetDefId(int nID) {
    m_nDefId = nID;
    ShowDefault(focusWidget());
}

QWidget* DialogWindow::Control(int nID) const {
    for (QWidget* w : m_controls) {
        HWND h = HandleOf(w);
        if (h && h->id == nID) return w;
    }
    return nullptr;
}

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
        button->setDefault(focused ? button == focused : (h && h->id == m_nDefId));
    }
}

void DialogWindow::Command(int nID) {
    QWidget* control = Control(nID);
    SendTo(this, WM_COMMAND, static_cast<WORD>(nID), reinterpret_cast<LPARAM>(HandleOf(control)));
}

bool DialogWindow::DialogKey(QWidget* focus, QKeyEvent* e) {
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (mods & (Qt::AltModifier | Qt::ControlModifier)) return false;
        if (auto* button = dynamic_cast<PushButton*>(focus)) {
            if (HWND h = HandleOf(button)) Command(h->id);
            return true;
        }
        QWidget* def = Control(m_nDefId);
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
    if (w && e->type() == QEvent::KeyPress) return DialogKey(w, static_cast<QKeyEvent*>(e));
    if (w && e->type() == QEvent::FocusIn) ShowDefault(w);
    return QWidget::eventFilter(watched, e);
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
    if (!DialogKey(focusWidget(), e)) QWidget::keyPressEvent(e);
}

// The close box: the window system's Close command, which the dialog turns
// into IDCANCEL. The window stays until its dialog destroys it.
void DialogWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    SendTo(this, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    PaintScope scope(this);
    SendTo(this, WM_PAINT);
}

// ---- Push button and labels ----

PushButton::PushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

StaticText::StaticText(QWidget* parent, DWORD style) : QLabel(parent), m_style(style) {}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    CPainterDC dc(p);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(FromQColor(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                               QPalette::WindowText)));
    RECT rc{0, 0, width(), height()};
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (m_style & SS_NOPREFIX) format |= DT_NOPREFIX;
    dc.DrawText(FromQ(text()), &rc, format);
}

// ---- Edit ----

EditBox::EditBox(QWidget* parent, DWORD style) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setFrame((style & WS_BORDER) != 0);
    setAlignment(((style & 0x3) == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& now) { OnEdited(now); });
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString&) { m_previous = text(); });
}

namespace {

// Index of the code point boundary at or before i.
int Boundary(const QString& s, int i) {
    if (i > 0 && i < s.size() && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate()) return i - 1;
    return i;
}

}  // namespace

void EditBox::OnEdited(const QString& now) {
    if (m_nLimit <= 0 || Cp932Length(now) <= m_nLimit) return;
    const QString& old = m_previous;
    int prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    prefix = Boundary(now, prefix);
    int suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    int insertedEnd = Boundary(now, now.size() - suffix);
    suffix = now.size() - insertedEnd;
    QString kept = old.left(prefix) + old.right(suffix);
    int budget = std::max(0, m_nLimit - Cp932Length(kept));
    QString inserted = now.mid(prefix, insertedEnd - prefix);
    int n = 0;
    int used = 0;
    while (n < inserted.size()) {
        int len = (inserted[n].isHighSurrogate() && n + 1 < inserted.size()) ? 2 : 1;
        int bytes = Cp932Length(inserted.mid(n, len));
        if (used + bytes > budget) break;
        used += bytes;
        n += len;
    }
    QString fitted = now.left(prefix) + inserted.left(n) + now.right(suffix);
    if (fitted == now) return;
    setText(fitted);
    setCursorPosition(prefix + n);
}

// ---- Up-down ----

UpDown::UpDown(QWidget* parent, DWORD style) : QWidget(parent), m_style(style) {
    m_repeat.setInterval(100);
    QObject::connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(100);
        if (m_nPressed) Step(m_nPressed > 0);
    });
}

void UpDown::SetBuddy(EditBox* buddy) {
    m_buddy = buddy;
    if (!buddy) return;
    buddy->SetSpin(this);
    if (m_style & UDS_ALIGNRIGHT) {
        QRect r = buddy->geometry();
        int w = std::min(width(), r.width());
        buddy->setGeometry(r.left(), r.top(), r.width() - w, r.height());
        setGeometry(r.left() + r.width() - w, r.top(), w, r.height());
    }
}

void UpDown::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void UpDown::ReadBuddy() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy) return;
    std::string text = FromQ(m_buddy->text()).Bytes();
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return;
    if (value < std::min(m_nLower, m_nUpper) || value > std::max(m_nLower, m_nUpper)) return;
    m_nPos = static_cast<int>(value);
}

void UpDown::WriteBuddy() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy) return;
    QString digits = QString::number(std::abs(static_cast<long long>(m_nPos)));
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    if (m_nPos < 0) digits.prepend(u'-');
    m_buddy->setText(digits);
}

void UpDown::Step(bool bUp) {
    ReadBuddy();
    int delta = (bUp ? 1 : -1) * (m_nUpper < m_nLower ? -1 : 1);
    int low = std::min(m_nLower, m_nUpper);
    int high = std::max(m_nLower, m_nUpper);
    int pos = std::clamp(m_nPos + delta, low, high);
    if (pos == m_nPos) return;
    m_nPos = pos;
    WriteBuddy();
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if (m_nPressed == (i == 0 ? 1 : -1)) button.state |= QStyle::State_Sunken;
        else button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (m_buddy) {
        m_buddy->setFocus(Qt::MouseFocusReason);
        m_buddy->selectAll();
    }
    m_nPressed = e->position().y() < height() / 2 ? 1 : -1;
    Step(m_nPressed > 0);
    m_repeat.start(500);
    update();
}

void UpDown::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_nPressed = 0;
    m_repeat.stop();
    update();
}

// ---- Report list ----

ListView::ListView(QWidget* parent, DWORD style) : QAbstractScrollArea(parent), m_header(new QHeaderView(Qt::Horizontal, this)) {
    setFrameStyle((style & WS_BORDER) ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_header->setModel(&m_headings);
    m_header->setSectionsClickable(false);
    m_header->setSectionsMovable(false);
    m_header->setHighlightSections(false);
    m_header->setSortIndicatorShown(false);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(0);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_header, &QHeaderView::sectionResized, this, [this] {
        Relayout();
        viewport()->update();
    });
    Relayout();
}

int ListView::InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth, int nSubItem) {
    if (nCol < 0) return -1;
    nCol = std::min(nCol, ColumnCount());
    m_columns.insert(m_columns.begin() + nCol, Column{nFormat, nSubItem});
    m_headings.insertColumn(nCol);
    m_headings.setHeaderData(nCol, Qt::Horizontal, ToQ(heading));
    Qt::Alignment align = (nFormat & 3) == 1 ? Qt::AlignRight : (nFormat & 3) == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_headings.setHeaderData(nCol, Qt::Horizontal, QVariant::fromValue(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
    m_header->resizeSection(nCol, std::max(0, nWidth));
    Relayout();
    viewport()->update();
    return nCol;
}

int ListView::ColumnWidth(int nCol) const {
    return nCol >= 0 && nCol < ColumnCount() ? m_header->sectionSize(nCol) : 0;
}

bool ListView::SetColumnWidth(int nCol, int cx) {
    if (nCol < 0 || nCol >= ColumnCount()) return false;
    m_header->resizeSection(nCol, std::max(0, cx));
    return true;
}

int ListView::InsertItem(int nItem, const CString& text, LPARAM lParam, UINT nState, UINT nStateMask) {
    if (nItem < 0) return -1;
    nItem = std::min(nItem, Count());
    Row row;
    row.texts.push_back(text);
    row.lParam = lParam;
    m_rows.insert(m_rows.begin() + nItem, row);
    if (m_nFocus >= nItem) ++m_nFocus;
    SetState(nItem, nState, nStateMask);
    Relayout();
    viewport()->update();
    return nItem;
}

bool ListView::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= Count()) return false;
    m_rows.erase(m_rows.begin() + nItem);
    // The focus stays at its index (the next row takes it), or moves to the
    // new last row.
    if (m_nFocus > nItem)
        --m_nFocus;
    else if (m_nFocus == nItem)
        m_nFocus = std::min(nItem, Count() - 1);
    Relayout();
    viewport()->update();
    return true;
}

void ListView::DeleteAllItems() {
    m_rows.clear();
    m_nFocus = -1;
    Relayout();
    viewport()->update();
}

bool ListView::SetText(int nItem, int nSubItem, const CString& text) {
    if (nItem < 0 || nItem >= Count() || nSubItem < 0) return false;
    std::vector<CString>& texts = m_rows[nItem].texts;
    if (static_cast<int>(texts.size()) <= nSubItem) texts.resize(nSubItem + 1);
    texts[nSubItem] = text;
    viewport()->update();
    return true;
}

CString ListView::Text(int nItem, int nSubItem) const {
    if (nItem < 0 || nItem >= Count() || nSubItem < 0) return CString();
    const std::vector<CString>& texts = m_rows[nItem].texts;
    return nSubItem < static_cast<int>(texts.size()) ? texts[nSubItem] : CString();
}

LPARAM ListView::Param(int nItem) const { return nItem >= 0 && nItem < Count() ? m_rows[nItem].lParam : 0; }

UINT ListView::State(int nItem, UINT nMask) const {
    if (nItem < 0 || nItem >= Count()) return 0;
    UINT state = (m_rows[nItem].bSelected ? LVIS_SELECTED : 0) | (m_nFocus == nItem ? LVIS_FOCUSED : 0);
    return state & nMask;
}

bool ListView::SetState(int nItem, UINT nState, UINT nMask) {
    if (nItem == -1) {
        for (int i = 0; i < Count(); ++i) SetState(i, nState, nMask & ~LVIS_FOCUSED);
        return true;
    }
    if (nItem < 0 || nItem >= Count()) return false;
    if (nMask & LVIS_SELECTED) {
        if (nState & LVIS_SELECTED)
            SelectOnly(nItem);
        else
            m_rows[nItem].bSelected = false;
    }
    if (nMask & LVIS_FOCUSED) {
        if (nState & LVIS_FOCUSED)
            m_nFocus = nItem;
        else if (m_nFocus == nItem)
            m_nFocus = -1;
    }
    viewport()->update();
    return true;
}

int ListView::SelectedCount() const {
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.bSelected; }));
}

int ListView::NextItem(int nItem, int nFlags) const {
    for (int i = std::max(0, nItem + 1); i < Count(); ++i) {
        if ((nFlags & LVNI_SELECTED) && !m_rows[i].bSelected) continue;
        if ((nFlags & LVNI_FOCUSED) && m_nFocus != i) continue;
        return i;
    }
    return -1;
}

void ListView::SelectOnly(int nItem) {
    for (int i = 0; i < Count(); ++i) m_rows[i].bSelected = (i == nItem);
}

int ListView::RowHeight() const { return QFontMetrics(font()).height() + 1; }

int ListView::TopRow() const { return verticalScrollBar()->value(); }

int ListView::HorizontalPos() const { return horizontalScrollBar()->value(); }

int ListView::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

RECT ListView::RowRect(int nItem) const {
    LONG top = (nItem - TopRow()) * RowHeight();
    LONG left = -HorizontalPos();
    return {left, top, left + m_header->length(), top + RowHeight()};
}

int ListView::HitTest(const QPoint& pt) const {
    if (pt.y() < 0) return -1;
    int row = TopRow() + pt.y() / RowHeight();
    int x = pt.x() + HorizontalPos();
    if (row >= Count() || x < 0 || x >= m_header->length()) return -1;
    return row;
}

void ListView::Relayout() {
    int headerHeight = m_header->sizeHint().height();
    setViewportMargins(0, headerHeight, 0, 0);
    QRect vg = viewport()->geometry();
    m_header->setGeometry(vg.left(), vg.top() - headerHeight, vg.width(), headerHeight);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_header->length() - vg.width()));
    h->setPageStep(vg.width());
    h->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth()));
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, Count() - VisibleRows()));
    v->setPageStep(VisibleRows());
    v->setSingleStep(1);
    m_header->setOffset(h->value());
}

void ListView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Relayout();
}

void ListView::scrollContentsBy(int, int) {
    m_header->setOffset(HorizontalPos());
    viewport()->update();
}

// Each visible row goes to the window that draws it: WM_DRAWITEM to the
// parent, which hands it to the list's object.
void ListView::paintEvent(QPaintEvent*) {
    QPointer<ListView> self(this);
    QPainter p(viewport());
    p.setFont(font());
    HWND hSelf = HandleOf(this);
    UINT nID = hSelf ? static_cast<UINT>(hSelf->id) : 0;
    bool bFocus = hasFocus();
    for (int i = TopRow(); self && i < Count() && (i - TopRow()) * RowHeight() < viewport()->height(); ++i) {
        CPainterDC dc(p);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(FromQColor(palette().color(QPalette::Active, QPalette::Text)));
        dc.SetBkColor(FromQColor(palette().color(QPalette::Active, QPalette::Base)));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = nID;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        if (bFocus && m_rows[i].bSelected) dis.itemState |= ODS_SELECTED;
        if (bFocus && m_nFocus == i) dis.itemState |= ODS_FOCUS;
        dis.hwndItem = hSelf;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RowRect(i);
        dis.itemData = static_cast<UINT_PTR>(m_rows[i].lParam);
        p.save();
        SendTo(parentWidget(), WM_DRAWITEM, nID, reinterpret_cast<LPARAM>(&dis));
        if (self) p.restore();
    }
}

void ListView::Notify(UINT code, int nItem, const QPoint& pt) {
    HWND hSelf = HandleOf(this);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = hSelf;
    nm.hdr.idFrom = hSelf ? static_cast<UINT_PTR>(hSelf->id) : 0;
    nm.hdr.code = code;
    nm.iItem = nItem;
    nm.iSubItem = 0;
    int x = pt.x() + HorizontalPos();
    for (int c = 0, left = 0; c < ColumnCount(); left += ColumnWidth(c), ++c)
        if (x >= left && x < left + ColumnWidth(c)) nm.iSubItem = c;
    QPoint client = viewport()->mapTo(this, pt);
    nm.ptAction = {client.x(), client.y()};
    SendTo(parentWidget(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// A right click selects and focuses the row under it, as a left click does,
// but below the rows it keeps the selection: it is about what is selected.
void ListView::mousePressEvent(QMouseEvent* e) {
    bool bLeft = e->button() == Qt::LeftButton;
    if (!bLeft && e->button() != Qt::RightButton) return;
    setFocus(Qt::MouseFocusReason);
    int row = HitTest(e->position().toPoint());
    if (row >= 0) {
        SelectOnly(row);
        m_nFocus = row;
    } else if (bLeft) {
        SelectOnly(-1);
    }
    viewport()->update();
    if (bLeft) m_bClickPending = true;
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_bClickPending) return;
    m_bClickPending = false;
    QPoint pt = e->position().toPoint();
    Notify(NM_CLICK, HitTest(pt), pt);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_bClickPending = false;
    QPoint pt = e->position().toPoint();
    Notify(NM_DBLCLK, HitTest(pt), pt);
}

void ListView::MoveTo(int nItem) {
    if (Count() == 0) return;
    nItem = std::clamp(nItem, 0, Count() - 1);
    SelectOnly(nItem);
    m_nFocus = nItem;
    EnsureVisible(nItem);
    viewport()->update();
}

void ListView::EnsureVisible(int nItem) {
    QScrollBar* v = verticalScrollBar();
    if (nItem < v->value())
        v->setValue(nItem);
    else if (nItem >= v->value() + VisibleRows())
        v->setValue(nItem - VisibleRows() + 1);
}

// Every key goes to the parent as LVN_KEYDOWN first; then the list moves
// its selection.
void ListView::keyPressEvent(QKeyEvent* e) {
    QPointer<ListView> self(this);
    if (WORD vk = VirtualKey(e->key())) {
        HWND hSelf = HandleOf(this);
        NMLVKEYDOWN nm{};
        nm.hdr.hwndFrom = hSelf;
        nm.hdr.idFrom = hSelf ? static_cast<UINT_PTR>(hSelf->id) : 0;
        nm.hdr.code = LVN_KEYDOWN;
        nm.wVKey = vk;
        nm.flags = 0;
        SendTo(parentWidget(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        if (!self) return;
    }
    int focus = m_nFocus;
    switch (e->key()) {
    case Qt::Key_Up:
        MoveTo(focus < 0 ? 0 : focus - 1);
        break;
    case Qt::Key_Down:
        MoveTo(focus + 1);
        break;
    case Qt::Key_Home:
        MoveTo(0);
        break;
    case Qt::Key_End:
        MoveTo(Count() - 1);
        break;
    case Qt::Key_PageUp:
        MoveTo(std::max(0, focus) - (VisibleRows() - 1));
        break;
    case Qt::Key_PageDown:
        MoveTo(std::max(0, focus) + (VisibleRows() - 1));
        break;
    case Qt::Key_Space:
        if (focus >= 0) MoveTo(focus);
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        e->ignore();
        break;
    }
}

void ListView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

WORD VirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

}  // namespace ui
