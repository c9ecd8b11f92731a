// Runs made through the window: typing, picking a file, pressing "Alias", and the message
// box of every failure.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "form1.h"
#include "scripted_dialogs.h"
#include "shown_window.h"
#include "test_files.h"

using renzoku::test::Cp932Lines;
using renzoku::test::CurrentDirectory;
using renzoku::test::ReadBytes;
using renzoku::test::TempDir;
using renzoku::test::WriteBytes;

namespace {

// A voice bank folder: its oto file with one sample still to set up, and the table.
struct BankFolder {
  BankFolder() {
    WriteBytes(folder / "tableroma.txt", Cp932Lines({"あ=a", "か=ka"}));
    WriteBytes(folder / "oto.ini", Cp932Lines({"_あかあ.wav=,,,,,", "_い.wav=い,10,20,30,40,50"}));
  }
  QString Oto() const { return QString::fromStdString((folder / "oto.ini").string()); }

  TempDir folder;
};

const std::string kExpected = Cp932Lines({
    "_あかあ.wav=- a,100,80,-300,120,40",
    "_あかあ.wav=あ ka,350,80,-300,120,40",
    "_あかあ.wav=か a,600,80,-300,120,40",
    "_い.wav=い,10,20,30,40,50",
});

void TypeValues(TForm1& form) {
  const std::pair<QLineEdit*, const char*> values[] = {
      {form.Start_Offset, "100"}, {form.Offset_increment, "250"}, {form.Consonant, "80"},
      {form.Cutoff, "-300"},      {form.Preutterance, "120"},     {form.Overlap, "40"}};
  for (const auto& [box, value] : values) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QString::fromLatin1(value));
  }
}

QString Caption() {
  return QStringLiteral("window_run_test");
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  // The focus starts in the path box with its text selected, so typing replaces it; Tab
  // then walks through the parameter boxes, each emptied as the focus enters it.
  void TypedRun() {
    BankFolder bank;
    CurrentDirectory inside(bank.folder.path());
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::keyClicks(form.Edit_filename, QStringLiteral("oto.ini"));
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Tab, nullptr}, {Qt::Key_Tab, nullptr}, {Qt::Key_Tab, nullptr},
        {Qt::Key_Tab, "100"},   {Qt::Key_Tab, "-300"},  {Qt::Key_Tab, "80"},
        {Qt::Key_Tab, "250"},   {Qt::Key_Tab, "40"},    {Qt::Key_Tab, "120"}};
    for (const auto& [key, text] : keys) {
      QTest::keyClick(QApplication::focusWidget(), key);
      if (text != nullptr) QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    }
    QCOMPARE(form.Preutterance->text(), QStringLiteral("120"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(ReadBytes(bank.folder / "oto.iniedit"), kExpected);
    QCOMPARE(form.Memo2.size(), std::size_t{4});
  }

  // A bank kept in UTF-8, with the byte-order mark some editors write, gives the aliases
  // of the same bank in code page 932, written back in UTF-8 after the mark.
  void Utf8Bank() {
    TempDir folder;
    WriteBytes(folder / "tableroma.txt", "あ=a\r\nか=ka\r\n");
    WriteBytes(folder / "oto.ini",
               "\xef\xbb\xbf_あかあ.wav=,,,,,\r\n_い.wav=い,10,20,30,40,50\r\n");
    CurrentDirectory inside(folder.path());
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::keyClicks(form.Edit_filename, QStringLiteral("oto.ini"));
    TypeValues(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(ReadBytes(folder / "oto.iniedit"),
             std::string("\xef\xbb\xbf"
                         "_あかあ.wav=- a,100,80,-300,120,40\r\n"
                         "_あかあ.wav=あ ka,350,80,-300,120,40\r\n"
                         "_あかあ.wav=か a,600,80,-300,120,40\r\n"
                         "_い.wav=い,10,20,30,40,50\r\n"));
  }

  void Failure_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing chosen or typed")
        << QString() << true << QStringLiteral("File not found.");
    QTest::newRow("missing file") << QStringLiteral("missing.ini") << true
                                  << QStringLiteral("File not found.");
    QTest::newRow("labels still in the boxes")
        << QStringLiteral("oto.ini") << false
        << QStringLiteral("''Start Offset'' is not a valid integer value.");
  }

  void Failure() {
    QFETCH(QString, path);
    QFETCH(bool, values);
    QFETCH(QString, message);
    BankFolder bank;
    CurrentDirectory inside(bank.folder.path());
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    if (!path.isEmpty()) QTest::keyClicks(form.Edit_filename, path);
    if (values) TypeValues(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].caption, Caption());
    QCOMPARE(dialogs.messages[0].text, message);
    QVERIFY(!std::filesystem::exists(bank.folder / "oto.iniedit"));
    // The window goes on: the next run, with everything in place, succeeds.
    form.Edit_filename->setText(bank.Oto());
    TypeValues(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(ReadBytes(bank.folder / "oto.iniedit"), kExpected);
  }

  void CancelBeforeAnyPick() {
    ScriptedDialogs dialogs;
    dialogs.next_files = {std::nullopt};
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::mouseClick(form.Button_Browse, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].caption, Caption());
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Select a file first."));
    QCOMPARE(form.Edit_filename->text(),
             QStringLiteral("Click on the browse button to choose a file."));
    QVERIFY(!form.FileChosen);
    QCOMPARE(dialogs.start_paths, QStringList{QString()});
  }

  // A pick moves the current directory next to the file, where the run finds the table.
  // A later cancel keeps everything; the dialog opens where the last pick was made.
  void PickThenCancel() {
    BankFolder bank;
    TempDir elsewhere;
    CurrentDirectory outside(elsewhere.path());
    ScriptedDialogs dialogs;
    dialogs.next_files = {bank.Oto(), std::nullopt};
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));

    QTest::mouseClick(form.Button_Browse, Qt::LeftButton);
    QCOMPARE(form.Edit_filename->text(), QDir::toNativeSeparators(bank.Oto()));
    QVERIFY(form.FileChosen);
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(QString::fromStdString(bank.folder.path().string())).canonicalFilePath());

    QTest::mouseClick(form.Button_Browse, Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(dialogs.start_paths, (QStringList{QString(), bank.Oto()}));
    QCOMPARE(form.Edit_filename->text(), QDir::toNativeSeparators(bank.Oto()));
    QVERIFY(form.FileChosen);

    TypeValues(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(ReadBytes(bank.folder / "oto.iniedit"), kExpected);
  }

  // The dialog takes a name that does not exist; only the run reports it.
  void PickOfAMissingFile() {
    TempDir folder;
    CurrentDirectory inside(folder.path());
    const QString missing = QString::fromStdString((folder / "new.ini").string());
    ScriptedDialogs dialogs;
    dialogs.next_files = {missing};
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QTest::mouseClick(form.Button_Browse, Qt::LeftButton);
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(form.Edit_filename->text(), QDir::toNativeSeparators(missing));
    TypeValues(form);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("File not found."));
  }
};

QTEST_MAIN(RunTest)
#include "run_test.moc"
