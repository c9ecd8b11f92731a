// A whole run as the user makes it: typing the path and the six values, and a click on
// "Alias".

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "child_process.h"
#include "messages.h"
#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "slow_bank.h"
#include "test_files.h"
#include "window_controls.h"
#include "worked_example.h"

using renzoku::test::CurrentDirectory;
using renzoku::test::ReadBytes;
using renzoku::test::TempDir;
using renzoku::test::WriteBytes;

namespace {

// The focus starts in the path box with its text selected, so typing replaces it; Tab
// then walks through the parameter boxes, each emptied as the focus enters it.
void TypeTheExample(QtMainWindow& window) {
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("oto.ini"));
  // Past "...", "Alias" and the instructions, then the boxes in tab order.
  const char* const typed[] = {nullptr, nullptr, nullptr, "100", "-300", "80", "250", "40", "120"};
  for (const char* text : typed) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (text != nullptr) QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
  }
  QCOMPARE(Find<QLineEdit>(window, "Preutterance")->text(), QStringLiteral("120"));
}

// Listening on, the path and the example's values typed, and "Alias" clicked.
void StartListening(QtMainWindow& window, const std::filesystem::path& bank) {
  for (QAction* action : Find<QMenu>(window, "Options")->actions()) {
    if (action->text() == QStringView(renzoku::kListenItem).toString()) action->trigger();
  }
  QVERIFY(window.behaviour().options().listen);
  Find<QLineEdit>(window, "Edit_filename")
      ->setText(QString::fromStdU16String((bank / "oto.ini").u16string()));
  const renzoku::AliasParameters& example = renzoku::test::kExampleParameters;
  const std::pair<const char*, std::u16string> values[] = {
      {"Start_Offset", example.start_offset}, {"Offset_increment", example.offset_increment},
      {"Consonant", example.consonant},       {"Cutoff", example.cutoff},
      {"Preutterance", example.preutterance}, {"Overlap", example.overlap}};
  for (const auto& [name, value] : values) {
    Find<QLineEdit>(window, name)->setText(QString::fromStdU16String(value));
  }
  QTest::mouseClick(Find<QPushButton>(window, "Button2"), Qt::LeftButton);
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  void TypedRun() {
    TempDir bank;
    WriteBytes(bank / "oto.ini", renzoku::test::kExampleConfiguration);
    WriteBytes(bank / "tableroma.txt", renzoku::test::kExampleTable);
    CurrentDirectory inside(bank.path());
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    TypeTheExample(window);
    QTest::mouseClick(Find<QPushButton>(window, "Button2"), Qt::LeftButton);
    // The run goes on its own thread; the window's event loop sees its end.
    QTRY_VERIFY(!window.behaviour().running());
    QVERIFY(dialogs.messages.empty());
    QVERIFY(dialogs.informations.empty());
    QVERIFY(dialogs.opened.empty());
    QCOMPARE(ReadBytes(bank / "oto.iniedit"), renzoku::test::kExampleResult);
  }

  // Every option chosen from the menu with the keyboard: the window writes what renzoku-cli
  // writes with the same options, tells what it heard as the command prints it, and opens
  // the review page.
  void TypedRunWithTheOptionsOfTheCommandLine() {
    const std::string configuration = renzoku::test::Cp932Lines({"_あかあか.wav=,,,,,"});
    TempDir bank, by_command;
    for (const TempDir* dir : {&bank, &by_command}) {
      WriteBytes(*dir / "oto.ini", configuration);
      WriteBytes(*dir / "tableroma.txt", renzoku::test::kExampleTable);
    }
    CurrentDirectory inside(bank.path());
    ScriptedDialogs dialogs;
    dialogs.next_texts = {QStringLiteral("A3"), QStringLiteral("R")};
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    QMenu* menu = Find<QMenu>(window, "Options");
    // Vowel and kana, numbered repeats, suffix, ending, listening, review page.
    for (const Qt::Key key : {Qt::Key_K, Qt::Key_N, Qt::Key_S, Qt::Key_E, Qt::Key_T, Qt::Key_W}) {
      QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
      QTRY_VERIFY(menu->isVisible());
      QTest::keyClick(menu, key);
      QTRY_VERIFY(!menu->isVisible());
    }
    // The focus is back in the path box, which keeps its text: select it to type over it.
    QCOMPARE(QApplication::focusWidget(), Find(window, "Edit_filename"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TypeTheExample(window);
    QTest::mouseClick(Find<QPushButton>(window, "Button2"), Qt::LeftButton);
    QTRY_VERIFY(!window.behaviour().running());
    QCOMPARE(dialogs.messages.size(), 0u);

    std::vector<std::string> args = renzoku::test::kExampleArguments;
    for (const char* option : {"--alias-style=vowel-kana", "--duplicates=number", "--suffix=A3",
                               "--ending=R", "--listen", "--review", "oto.ini"}) {
      args.push_back(option);
    }
    const auto command = renzoku::test::RunProcess(RENZOKU_CLI, args, by_command.path());
    QCOMPARE(command.exit_code, 0);
    const std::string written = ReadBytes(bank / "oto.iniedit");
    QCOMPARE(written, ReadBytes(by_command / "oto.iniedit"));
    QVERIFY(written.find("A3") != std::string::npos);
    QCOMPARE(dialogs.informations.size(), 1u);
    QCOMPARE(dialogs.informations[0].text.toStdString(),
             command.out.substr(0, command.out.size() - 1).substr(std::string("oto.ini: ").size()) +
                 ".");
    QCOMPARE(dialogs.opened,
             QStringList{QString::fromStdU16String((bank / "oto.iniedit.html").u16string())});
  }

  // During a long run the window handles what is posted to it, shows how far the run is,
  // and Escape stops it: the earlier result stays, and the message area says so.
  void TheWindowAnswersDuringALongRunAndEscapeStopsIt() {
    TempDir bank;
    renzoku::test::WriteSlowBank(bank.path());
    CurrentDirectory inside(bank.path());
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    StartListening(window, bank.path());
    QVERIFY(window.behaviour().running());

    bool handled = false;
    QMetaObject::invokeMethod(
        &window, [&] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(handled, 5000);
    QVERIFY(window.behaviour().running());
    auto* message_area = Find<QPlainTextEdit>(window, "Memo1");
    QTRY_VERIFY_WITH_TIMEOUT(message_area->toPlainText().startsWith(QStringLiteral("Listening: ")),
                             10000);
    QVERIFY(message_area->toPlainText().endsWith(QStringLiteral(" of 3000 recordings")));
    QVERIFY(window.behaviour().running());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!window.behaviour().running(), 10000);
    QVERIFY(window.isVisible());
    QVERIFY(message_area->toPlainText().startsWith(QStringLiteral("Stopped after ")));
    QCOMPARE(ReadBytes(bank / "oto.iniedit"), renzoku::test::kEarlierResult);
    QCOMPARE(
        renzoku::test::FileNames(bank.path()),
        (std::vector<std::string>{"_あかあか.wav", "oto.ini", "oto.iniedit", "tableroma.txt"}));
    QVERIFY(dialogs.messages.empty());
    QVERIFY(dialogs.informations.empty());
  }

  // Closing the window during a run stops the run first; the window goes once it has.
  void ClosingDuringALongRunStopsItFirst() {
    TempDir bank;
    renzoku::test::WriteSlowBank(bank.path());
    CurrentDirectory inside(bank.path());
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    StartListening(window, bank.path());
    QVERIFY(window.behaviour().running());
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QVERIFY(!window.behaviour().running());
    QCOMPARE(ReadBytes(bank / "oto.iniedit"), renzoku::test::kEarlierResult);
  }
};

QTEST_MAIN(RunTest)
#include "run_test.moc"
