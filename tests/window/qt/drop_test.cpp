// A configuration file dropped on the window is taken as if picked in the file dialog.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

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

// The widget under a point of the window, which the window system gives the drag to; the
// application passes it on to the nearest parent that takes drops.
QWidget* Receiver(TForm1& form, const QPoint& at) {
  QWidget* widget = form.childAt(at);
  return widget == nullptr ? &form : widget;
}

QPoint Over(TForm1& form, const QString& name) {
  if (name == QStringLiteral("Form1")) return {4, 4};  // between the controls
  const auto* control = form.findChild<QWidget*>(name);
  return control->mapTo(&form, control->rect().center());
}

// One drag that ends with a drop over a control: whether the window took the drag, and
// whether it took the drop. Like the window system, the events start out refused.
std::pair<bool, bool> DragAndDrop(TForm1& form, const QString& over, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = Over(form, over);
  QWidget* receiver = Receiver(form, at);
  const QPoint local = receiver->mapFrom(&form, at);
  QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(receiver, &enter);
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(receiver, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

}  // namespace

class DropTest : public QObject {
  Q_OBJECT

 private slots:
  void DropPicksTheFile_data() {
    QTest::addColumn<QString>("target");
    for (const char* name : {"Form1", "Edit_filename", "Button_Browse", "Button2", "Memo1",
                             "Start_Offset", "Overlap"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  // The path box, the current directory and FileChosen change as after a pick, so the run
  // finds the table beside the dropped file and the dialog opens there next time.
  void DropPicksTheFile() {
    QFETCH(QString, target);
    TempDir bank;
    WriteBytes(bank / "tableroma.txt", Cp932Lines({"あ=a"}));
    WriteBytes(bank / "OTO.INI", Cp932Lines({"_ああ.wav=,,,,,"}));
    const QString oto = QString::fromStdString((bank / "OTO.INI").string());
    TempDir elsewhere;
    CurrentDirectory outside(elsewhere.path());
    ScriptedDialogs dialogs;
    dialogs.next_files = {std::nullopt};
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    for (QLineEdit* box : {form.Start_Offset, form.Offset_increment, form.Consonant, form.Cutoff,
                           form.Preutterance, form.Overlap}) {
      box->setText(QStringLiteral("1"));
    }

    QCOMPARE(DragAndDrop(form, target, {QUrl::fromLocalFile(oto)}), std::make_pair(true, true));
    QCOMPARE(form.Edit_filename->text(), QDir::toNativeSeparators(oto));
    QVERIFY(form.FileChosen);
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(QString::fromStdString(bank.path().string())).canonicalFilePath());

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(ReadBytes(bank / "OTO.INIedit"),
             Cp932Lines({"_ああ.wav=- a,1,1,1,1,1", "_ああ.wav=あ a,2,1,1,1,1"}));
    // After a drop, cancelling the dialog is a later cancel: no message, nothing changes.
    QTest::mouseClick(form.Button_Browse, Qt::LeftButton);
    QCOMPARE(dialogs.start_paths, QStringList{oto});
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(form.Edit_filename->text(), QDir::toNativeSeparators(oto));
  }

  // Anything but one local .ini file is left to the control under the mouse (the
  // instructions box takes a link as text, like any text box) and picks nothing.
  void OtherDropsAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    const QUrl ini = QUrl::fromLocalFile(QStringLiteral("/bank/oto.ini"));
    QTest::newRow("another kind of file")
        << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/bank/tableroma.txt"))};
    QTest::newRow("two files") << QList<QUrl>{ini, QUrl::fromLocalFile("/bank2/oto.ini")};
    QTest::newRow("not a local file") << QList<QUrl>{QUrl(QStringLiteral("https://x/oto.ini"))};
    QTest::newRow("nothing") << QList<QUrl>{};
  }

  void OtherDropsAreRefused() {
    QFETCH(QList<QUrl>, urls);
    const QString start = QDir::currentPath();
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    for (const char* target : {"Form1", "Edit_filename", "Button2", "Start_Offset", "Memo1"}) {
      DragAndDrop(form, QString::fromLatin1(target), urls);
    }
    QCOMPARE(form.Edit_filename->text(),
             QStringLiteral("Click on the browse button to choose a file."));
    QVERIFY(!form.FileChosen);
    QCOMPARE(QDir::currentPath(), start);
  }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
