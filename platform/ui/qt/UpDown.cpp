/*
 * A spin control of two stacked arrow buttons that steps an integer position within a range and,
 * with UDS_SETBUDDYINT, mirrors it into a buddy edit box as comma-grouped text. Each step first
 * reads the buddy back through ReadBuddy and CurrentPos, so a typed value becomes the base, then
 * clamps and writes. Holding the left button steps at once and then again on each repeat tick
 * until release. m_nPressed is 1 for the upper half, -1 for the lower and 0 when idle, and drives
 * both stepping and painting.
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
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace ui {

UpDown::UpDown(QWidget* parent, DWORD style) : QWidget(parent), m_style(style) {
    m_repeat.setInterval(100);
    // The first tick follows the 500 ms start in mousePressEvent; resetting the interval here
    // makes the later ticks 100 ms apart.
    QObject::connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(100);
        if (m_nPressed) Step(m_nPressed > 0);
    });
}

void UpDown::SetBuddy(EditBox* buddy) {
    m_buddy = buddy;
    if (!buddy) return;
    buddy->SetSpin(this);
    // The spin takes the buddy's right end, at most the buddy's width: a 100-wide buddy and a
    // 16-wide spin leave the buddy 84 wide, with the spin at its old left plus 84 and the buddy's
    // height.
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

int UpDown::CurrentPos() const {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy) return m_nPos;
    std::string text = FromQ(m_buddy->text()).Bytes();
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Text that is not wholly a decimal number, or lies outside the range, keeps the old position.
    // Commas are stripped first, so "1,234" reads as 1234, and an empty buddy reads as 0.
    if (*end != '\0') return m_nPos;
    if (value < std::min(m_nLower, m_nUpper) || value > std::max(m_nLower, m_nUpper)) return m_nPos;
    return static_cast<int>(value);
}

void UpDown::ReadBuddy() { m_nPos = CurrentPos(); }

void UpDown::WriteBuddy() {
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy) return;
    // Groups the magnitude in threes from the right, so 1234567 becomes 1,234,567; the sign goes
    // on afterwards so it never gets a comma.
    QString digits = QString::number(std::abs(static_cast<long long>(m_nPos)));
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    if (m_nPos < 0) digits.prepend(u'-');
    m_buddy->setText(digits);
}

void UpDown::SetPos(int nPos) {
    m_nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    WriteBuddy();
}

void UpDown::Step(bool bUp) {
    ReadBuddy();
    // With the upper bound below the lower one the range runs backwards, so the up arrow lowers
    // the value.
    int delta = (bUp ? 1 : -1) * (m_nUpper < m_nLower ? -1 : 1);
    int low = std::min(m_nLower, m_nUpper);
    int high = std::max(m_nLower, m_nUpper);
    int pos = std::clamp(m_nPos + delta, low, high);
    // At a bound nothing changes and the buddy is not rewritten.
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
        if (m_nPressed == (i == 0 ? 1 : -1))
            button.state |= QStyle::State_Sunken;
        else
            button.state |= QStyle::State_Raised;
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
    // The upper half of the control counts as up.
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

}  // namespace ui
