// Moving the focus into a parameter box empties it; the focus coming back to the window
// does not. Escape closes the window from any control.

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "form1.h"
#include "scripted_dialogs.h"
#include "shown_window.h"
#include "system_dialogs.h"

namespace {

const char* const kParameterBoxes[] = {"Start_Offset",     "Cutoff",  "Consonant",
                                       "Offset_increment", "Overlap", "Preutterance"};

QLineEdit* Box(TForm1& form, const char* name) {
  return form.findChild<QLineEdit*>(QString::fromLatin1(name));
}

void FillParameterBoxes(TForm1& form) {
  for (const char* name : kParameterBoxes) Box(form, name)->setText(QStringLiteral("typed"));
}

}  // namespace

class FocusTest : public QObject {
  Q_OBJECT

 private slots:
  // Every box the focus passes on its way round the window is emptied, and a box left
  // behind keeps what was typed into it after that.
  void KeyboardEmptiesEveryBoxItPasses_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
  }

  void KeyboardEmptiesEveryBoxItPasses() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    FillParameterBoxes(form);
    QStringList emptied;
    for (int step = 0; step < 10; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (box == form.Edit_filename) break;
      if (box == nullptr) continue;
      QCOMPARE(box->text(), QString());
      emptied.append(box->objectName());
      QTest::keyClicks(box, QStringLiteral("12"));
    }
    QCOMPARE(emptied.size(), 6);
    for (const char* name : kParameterBoxes) {
      QCOMPARE(Box(form, name)->text(), QStringLiteral("12"));
    }
  }

  // The path box is not emptied: it selects its text when the keyboard brings the focus.
  void KeyboardSelectsThePath() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::keyClick(form.Edit_filename, Qt::Key_Tab);
    QTest::keyClick(form.Button_Browse, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.Edit_filename);
    QCOMPARE(form.Edit_filename->text(),
             QStringLiteral("Click on the browse button to choose a file."));
    QCOMPARE(form.Edit_filename->selectedText(), form.Edit_filename->text());
  }

  void ClickEmptiesTheBox_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : kParameterBoxes) QTest::newRow(name) << QString::fromLatin1(name);
  }

  void ClickEmptiesTheBox() {
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    auto* edit = form.findChild<QLineEdit*>(box);
    const QString label = edit->text();
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("-300"));
    // A second click into the box that has the focus moves nothing and keeps the text.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("-300"));
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QVERIFY(label != edit->text());
  }

  void ClickIntoThePathKeepsItsText() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    QTest::mouseClick(form.Edit_filename, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), form.Edit_filename);
    QCOMPARE(form.Edit_filename->text(),
             QStringLiteral("Click on the browse button to choose a file."));
    QCOMPARE(form.Edit_filename->selectedText(), QString());
  }

  void ProgramFocusEmptiesTheBox() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    form.Overlap->setFocus();
    QCOMPARE(form.Overlap->text(), QString());
  }

  void ReactivatingTheWindowKeepsTheText() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::mouseClick(form.Start_Offset, Qt::LeftButton);
    QTest::keyClicks(form.Start_Offset, QStringLiteral("500"));
    QWidget other;
    other.setGeometry(700, 0, 100, 100);
    QVERIFY(ShowActive(other));
    QVERIFY(!form.isActiveWindow());
    QVERIFY(ShowActive(form));
    QCOMPARE(QApplication::focusWidget(), form.Start_Offset);
    QCOMPARE(form.Start_Offset->text(), QStringLiteral("500"));
  }

  // A failure shows the toolkit's message box; closing it gives the focus back to the box
  // it came from, which keeps its text. Escape closes the message box, not the window.
  void ClosingAMessageBoxKeepsTheText() {
    SystemDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::mouseClick(form.Start_Offset, Qt::LeftButton);
    QTest::keyClicks(form.Start_Offset, QStringLiteral("500"));

    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QVERIFY(QTest::qWaitForWindowActive(box));
      seen = true;
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      format = box->textFormat();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    // A click would move the focus; the button's own signal keeps it in the box.
    form.Button2->click();

    QVERIFY(seen);
    QCOMPARE(caption, QStringLiteral("window_focus_test"));
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(form.isVisible());
    // The window system hands the activation back to the window; the offscreen platform
    // has none, so the test does it.
    QVERIFY(ShowActive(form));
    QCOMPARE(QApplication::focusWidget(), form.Start_Offset);
    QCOMPARE(form.Start_Offset->text(), QStringLiteral("500"));
  }

  void EscapeClosesTheWindow_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"Edit_filename", "Button_Browse", "Button2", "Memo1", "Start_Offset", "Preutterance"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  void EscapeClosesTheWindow() {
    QFETCH(QString, control);
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    auto* widget = form.findChild<QWidget*>(control);
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QVERIFY(dialogs.messages.empty());
  }

  void OtherKeysReachTheControl() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::keyClicks(form.Edit_filename, QStringLiteral("oto.ini"));
    QCOMPARE(form.Edit_filename->text(), QStringLiteral("oto.ini"));
    QVERIFY(form.isVisible());
  }
};

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
