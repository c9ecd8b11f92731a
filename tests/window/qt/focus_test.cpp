// How the window hands Qt's focus changes and keys on: moving the focus into a parameter box
// empties it, the focus coming back to the window does not, and Escape closes the window
// from any control.

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "system_dialogs.h"
#include "window_controls.h"

namespace {

const char* const kParameterBoxes[] = {"Start_Offset",     "Cutoff",  "Consonant",
                                       "Offset_increment", "Overlap", "Preutterance"};

}  // namespace

class FocusTest : public QObject {
  Q_OBJECT

 private slots:
  // Every box the focus passes on its way round the window is emptied, and a box left
  // behind keeps what was typed into it after that. The path box keeps its text and selects
  // it, as every edit box does when the keyboard brings the focus.
  void KeyboardEmptiesEveryBoxItPasses_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
  }

  void KeyboardEmptiesEveryBoxItPasses() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    for (const char* name : kParameterBoxes) {
      Find<QLineEdit>(window, name)->setText(QStringLiteral("typed"));
    }
    auto* path = Find<QLineEdit>(window, "Edit_filename");
    QStringList emptied;
    for (int step = 0; step < 10; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (box == path) break;
      if (box == nullptr) continue;
      QCOMPARE(box->text(), QString());
      emptied.append(box->objectName());
      QTest::keyClicks(box, QStringLiteral("12"));
    }
    QCOMPARE(emptied.size(), 6);
    for (const char* name : kParameterBoxes) {
      QCOMPARE(Find<QLineEdit>(window, name)->text(), QStringLiteral("12"));
    }
    QCOMPARE(QApplication::focusWidget(), path);
    QCOMPARE(path->text(), QStringLiteral("Click on the browse button to choose a file."));
    QCOMPARE(path->selectedText(), path->text());
  }

  void ClickEmptiesTheBox_data() {
    QTest::addColumn<QString>("box");
    for (const char* name : kParameterBoxes) QTest::newRow(name) << QString::fromLatin1(name);
  }

  void ClickEmptiesTheBox() {
    QFETCH(QString, box);
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* edit = Find<QLineEdit>(window, qPrintable(box));
    auto* instructions = Find<QPlainTextEdit>(window, "Memo1");
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("-300"));
    // A second click into the box that has the focus moves nothing and keeps the text.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("-300"));
    QTest::mouseClick(instructions->viewport(), Qt::LeftButton);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
  }

  void ClickIntoThePathKeepsItsText() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* path = Find<QLineEdit>(window, "Edit_filename");
    QTest::mouseClick(Find<QPlainTextEdit>(window, "Memo1")->viewport(), Qt::LeftButton);
    QTest::mouseClick(path, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), path);
    QCOMPARE(path->text(), QStringLiteral("Click on the browse button to choose a file."));
  }

  void ReactivatingTheWindowKeepsTheText() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* start_offset = Find<QLineEdit>(window, "Start_Offset");
    QTest::mouseClick(start_offset, Qt::LeftButton);
    QTest::keyClicks(start_offset, QStringLiteral("500"));
    QWidget other;
    other.setGeometry(700, 0, 100, 100);
    QVERIFY(ShowActive(other));
    QVERIFY(!window.isActiveWindow());
    QVERIFY(ShowActive(window));
    QCOMPARE(QApplication::focusWidget(), start_offset);
    QCOMPARE(start_offset->text(), QStringLiteral("500"));
  }

  // A failure shows the toolkit's message box; closing it gives the focus back to the box
  // it came from, which keeps its text. Escape closes the message box, not the window.
  void ClosingAMessageBoxKeepsTheText() {
    SystemDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* start_offset = Find<QLineEdit>(window, "Start_Offset");
    QTest::mouseClick(start_offset, Qt::LeftButton);
    QTest::keyClicks(start_offset, QStringLiteral("500"));

    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    // The failure comes back from the run's thread: the box is looked for until it is up,
    // from a timer that runs inside its modal loop.
    QTimer look_for_the_box;
    QObject::connect(&look_for_the_box, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || seen) return;
      QVERIFY(QTest::qWaitForWindowActive(box));
      seen = true;
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      format = box->textFormat();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    look_for_the_box.start(10);
    // A click would move the focus; the button's own signal keeps it in the box.
    Find<QPushButton>(window, "Button2")->click();

    QTRY_VERIFY(seen);
    look_for_the_box.stop();
    QCOMPARE(caption, QStringLiteral("window_focus_test"));
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(window.isVisible());
    // The window system hands the activation back to the window; the offscreen platform
    // has none, so the test does it.
    QVERIFY(ShowActive(window));
    QCOMPARE(QApplication::focusWidget(), start_offset);
    QCOMPARE(start_offset->text(), QStringLiteral("500"));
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
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* widget = Find(window, qPrintable(control));
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(dialogs.messages.empty());
  }

  // Every other key reaches the control with the focus, the instructions box's Enter too.
  void OtherKeysReachTheControl() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    auto* path = Find<QLineEdit>(window, "Edit_filename");
    QTest::keyClicks(path, QStringLiteral("oto.ini"));
    QCOMPARE(path->text(), QStringLiteral("oto.ini"));
    auto* instructions = Find<QPlainTextEdit>(window, "Memo1");
    instructions->setFocus(Qt::TabFocusReason);
    QTest::keyClick(instructions, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(instructions, Qt::Key_Return);
    QTest::keyClicks(instructions, QStringLiteral("x"));
    QCOMPARE(instructions->document()->blockCount(), 3);
    QVERIFY(window.isVisible());
  }
};

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
