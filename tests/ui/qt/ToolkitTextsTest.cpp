// The toolkit's own texts speak the program's language from the start: the
// context menu of an edit box in a dialog, opened as a right click opens it.
// Also writes a picture of the dialog with that menu for a human to look at.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

class CScriptApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_script();
        return FALSE;
    }
    std::function<void()> m_script;
};

// The dialog's picture with the popup drawn over it where it stands.
QImage DialogWithPopup(QWidget* dialog, QWidget* popup) {
    QRect frame = dialog->geometry().united(popup->geometry());
    QImage shot(frame.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter p(&shot);
    p.drawPixmap(dialog->geometry().topLeft() - frame.topLeft(), dialog->grab());
    p.drawPixmap(popup->geometry().topLeft() - frame.topLeft(), popup->grab());
    return shot;
}

TEST(ToolkitTexts, AnEditBoxsContextMenuIsJapaneseWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<std::string> texts;
    QImage shot;
    CScriptApp app;
    app.m_script = [&] {
        CDialog dlg(IDD_TEST_EDITS);
        OpenDialog open(dlg);
        ASSERT_TRUE(open.Created());
        Activate(open.Window());
        auto* edit = qobject_cast<QLineEdit*>(ControlOf(dlg, IDC_TEST_EDIT));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("http://127.0.0.1/"));
        edit->setFocus();
        edit->selectAll();
        QPoint at(10, edit->height() / 2);
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &right);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        for (QAction* a : menu->actions()) texts.push_back(a->text().section(QLatin1Char('\t'), 0, 0).toStdString());
        shot = DialogWithPopup(open.Window(), menu);
        menu->close();
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    QLocale::setDefault(QLocale::system());

    const std::vector<std::string> expected{"元に戻す(&U)", "やり直す(&R)", "", "切り取り(&T)", "コピー(&C)",
                                            "貼り付け(&P)", "削除",         "", "すべてを選択"};
    EXPECT_EQ(texts, expected);

    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(ZANDOWA_SCREENSHOTS));
    QString file = QStringLiteral(ZANDOWA_SCREENSHOTS "/edit-context-menu.png");
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

}  // namespace
