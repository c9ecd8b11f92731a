// A whole run as the user makes it: typing the path and the six values, and a click on
// "Alias".

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "window_controls.h"
#include "worked_example.h"

using renzoku::test::CurrentDirectory;
using renzoku::test::ReadBytes;
using renzoku::test::TempDir;
using renzoku::test::WriteBytes;

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  // The focus starts in the path box with its text selected, so typing replaces it; Tab
  // then walks through the parameter boxes, each emptied as the focus enters it.
  void TypedRun() {
    TempDir bank;
    WriteBytes(bank / "oto.ini", renzoku::test::kExampleConfiguration);
    WriteBytes(bank / "tableroma.txt", renzoku::test::kExampleTable);
    CurrentDirectory inside(bank.path());
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("oto.ini"));
    // Past "...", "Alias" and the instructions, then the boxes in tab order.
    const char* const typed[] = {nullptr, nullptr, nullptr, "100", "-300",
                                 "80",    "250",   "40",    "120"};
    for (const char* text : typed) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (text != nullptr) QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    }
    QCOMPARE(Find<QLineEdit>(window, "Preutterance")->text(), QStringLiteral("120"));
    QTest::mouseClick(Find<QPushButton>(window, "Button2"), Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(ReadBytes(bank / "oto.iniedit"), renzoku::test::kExampleResult);
  }
};

QTEST_MAIN(RunTest)
#include "run_test.moc"
