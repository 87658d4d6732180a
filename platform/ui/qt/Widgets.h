// The toolkit widgets behind dialogs and their controls. Each one turns the
// user's actions into the messages its window would send: push buttons send
// WM_COMMAND to the dialog, the list sends WM_NOTIFY and WM_DRAWITEM to its
// parent, the dialog window turns Enter, Escape and the close box into
// commands. Private to platform/ui.
#pragma once

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Styles.h"

class QHeaderView;

namespace ui {

// Sends a message to the window behind a widget; 0 when it has no handle.
LRESULT SendTo(QWidget* widget, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// A text of the templates (UTF-8) as the window system shows it: through
// code page 932, like every text of the program.
QString TemplateText(const char* utf8);

// The template's font, with the substitutes for the fonts the templates name.
QFont TemplateFont(const DialogTemplate& t);
BaseUnits MeasureBaseUnits(const QFont& font);

// Code page 932 bytes of a text.
int Cp932Length(const QString& s);

class UpDown;

// The top-level window of a dialog, sized and filled from its template.
class DialogWindow : public QWidget {
public:
    explicit DialogWindow(const DialogTemplate& t);

    BaseUnits Units() const { return m_units; }
    // The push button Enter presses while no push button has the focus.
    int DefId() const { return m_nDefId; }
    void SetDefId(int nID);
    QWidget* Control(int nID) const;
    // The first control that Tab reaches: a visible, enabled tab stop.
    QWidget* FirstTabStop() const;
    const std::vector<QWidget*>& Controls() const { return m_controls; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls(const DialogTemplate& t);
    // The keys the dialog manager takes before any control: Enter, Escape,
    // Alt+F4, and Up and Down in an up-down control's buddy.
    bool DialogKey(QWidget* focus, QKeyEvent* e);
    void Command(int nID);
    // A push button with the focus looks like the default one; otherwise the
    // default push button does.
    void ShowDefault(QWidget* focus);

    BaseUnits m_units;
    int m_nDefId = IDOK;
    std::vector<QWidget*> m_controls;  // template order
};

class PushButton : public QPushButton {
public:
    explicit PushButton(QWidget* parent);
};

// A button of style BS_AUTOCHECKBOX: a click turns its check over and sends
// WM_COMMAND to the dialog, as a push button's does. The whole of its place
// takes the click, past the end of its text too, as the window system's
// check box does.
class CheckBox : public QCheckBox {
public:
    explicit CheckBox(QWidget* parent) : QCheckBox(parent) {}

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A label; "&" marks a mnemonic unless SS_NOPREFIX. It wraps at the words
// like the window system's left-aligned static and is cut at its edges.
class StaticText : public QLabel {
public:
    StaticText(QWidget* parent, DWORD style);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    DWORD m_style;
};

// A single-line edit whose limit counts code page 932 bytes.
class EditBox : public QLineEdit {
public:
    EditBox(QWidget* parent, DWORD style);

    // 0: no limit.
    void SetByteLimit(int nBytes) { m_nLimit = nBytes; }
    int ByteLimit() const { return m_nLimit; }
    UpDown* Spin() const { return m_pSpin; }
    void SetSpin(UpDown* spin) { m_pSpin = spin; }

private:
    // Typing and pasting never leave more bytes than the limit: what was
    // inserted is cut at its end to fit (nothing fits when the text was at
    // the limit already).
    void OnEdited(const QString& now);

    int m_nLimit = 0;
    QString m_previous;
    UpDown* m_pSpin = nullptr;
};

// An up-down control. Its position runs between the range's two ends; up
// moves it toward the upper end, which may be the smaller number (the
// window system's default range is 100 to 0). With UDS_SETBUDDYINT it reads
// the buddy's number before each step and writes the new position back.
class UpDown : public QWidget {
public:
    UpDown(QWidget* parent, DWORD style);

    // The edit before it in the template, when UDS_AUTOBUDDY: with
    // UDS_ALIGNRIGHT the up-down takes the edit's right end.
    void SetBuddy(EditBox* buddy);
    EditBox* Buddy() const { return m_buddy; }
    void SetRange(int nLower, int nUpper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    int Pos() const { return m_nPos; }
    // With UDS_SETBUDDYINT the buddy's number, when it is one within the
    // range; else the position.
    int CurrentPos() const;
    // Within the range; written to the buddy as a step would.
    void SetPos(int nPos);
    void Step(bool bUp);
    bool ArrowKeys() const { return (m_style & UDS_ARROWKEYS) != 0; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ReadBuddy();
    void WriteBuddy();

    DWORD m_style;
    QPointer<EditBox> m_buddy;
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
    int m_nPressed = 0;  // +1 up, -1 down, 0 none
    QTimer m_repeat;
};

// The report list: a heading whose columns the user can resize (a click on
// a heading does nothing) and rows of fixed height that the list's window
// object draws (WM_DRAWITEM to the parent, reflected to the list). Single
// selection; the selection shows only while the list has the focus.
class ListView : public QAbstractScrollArea {
public:
    ListView(QWidget* parent, DWORD style);

    int InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth, int nSubItem);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int ColumnWidth(int nCol) const;
    bool SetColumnWidth(int nCol, int cx);
    // The subitem whose text the column shows.
    int ColumnSubItem(int nCol) const { return nCol >= 0 && nCol < ColumnCount() ? m_columns[nCol].nSubItem : -1; }
    QHeaderView* Header() const { return m_header; }

    int InsertItem(int nItem, const CString& text, LPARAM lParam, UINT nState, UINT nStateMask);
    bool DeleteItem(int nItem);
    void DeleteAllItems();
    int Count() const { return static_cast<int>(m_rows.size()); }
    bool SetText(int nItem, int nSubItem, const CString& text);
    CString Text(int nItem, int nSubItem) const;
    LPARAM Param(int nItem) const;
    UINT State(int nItem, UINT nMask) const;
    bool SetState(int nItem, UINT nState, UINT nMask);
    int SelectedCount() const;
    int NextItem(int nItem, int nFlags) const;
    int FocusedItem() const { return m_nFocus; }

    int RowHeight() const;
    int TopRow() const;
    int HorizontalPos() const;
    // The row under a point of the viewport, or -1 (below the last row, or
    // right of the last column).
    int HitTest(const QPoint& pt) const;
    // The row's rectangle in the viewport, as DrawItem gets it.
    RECT RowRect(int nItem) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct Column {
        int nFormat;
        int nSubItem;
    };
    struct Row {
        std::vector<CString> texts;  // by subitem
        LPARAM lParam = 0;
        bool bSelected = false;
    };

    void SelectOnly(int nItem);
    void MoveTo(int nItem);
    void EnsureVisible(int nItem);
    void Relayout();
    // The parent's answer.
    LRESULT Notify(UINT code, int nItem, const QPoint& pt);
    // WM_CONTEXTMENU to the list itself, at a point of the screen or, for
    // none, (-1, -1).
    void AskForContextMenu(const QPoint* pGlobal);
    int VisibleRows() const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_nFocus = -1;
    bool m_bClickPending = false;
    bool m_bRightClickPending = false;
    QHeaderView* m_header;
    QStandardItemModel m_headings;
};

// The window system's code of a key, or 0 for keys the program never sees.
WORD VirtualKey(int qtKey);

}  // namespace ui
