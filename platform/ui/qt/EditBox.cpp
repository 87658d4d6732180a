/*
 * A line edit whose limit counts Cp932Length bytes rather than characters. m_previous follows each
 * text change, and OnEdited, run on user edits, compares the new text with it and cuts the
 * inserted part to whole code points that fit.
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

EditBox::EditBox(QWidget* parent, DWORD style) : QLineEdit(parent) {
    // The toolkit's own character cap is moved out of the way; OnEdited enforces the limit.
    setMaxLength(std::numeric_limits<int>::max());
    setFrame((style & WS_BORDER) != 0);
    setAlignment(((style & 0x3) == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& now) { OnEdited(now); });
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString&) { m_previous = text(); });
}

namespace {

// Index of the code point boundary at or before i.
int Boundary(const QString& s, int i) {
    // A low surrogate after a high one is the second half of a pair, so i steps back to the pair's
    // start.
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
    // With one byte per character, limit 4, old "ab" and "cde" pasted at the end: prefix 2, suffix
    // 0 and budget 2, so "cd" is kept, the text becomes "abcd" and the cursor goes to 4.
    QString kept = old.left(prefix) + old.right(suffix);
    int budget = std::max(0, m_nLimit - Cp932Length(kept));
    QString inserted = now.mid(prefix, insertedEnd - prefix);
    int n = 0;
    int used = 0;
    while (n < inserted.size()) {
        // A high surrogate is counted and cut together with its low half.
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

}  // namespace ui
