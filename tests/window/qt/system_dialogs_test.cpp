// The toolkit's dialogs as the window opens them: the file dialog (where it starts, what it
// lists, what it gives back), the text dialog of the Options menu and the information box.

#include "system_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "test_files.h"

using renzoku::test::CurrentDirectory;
using renzoku::test::TempDir;
using renzoku::test::WriteBytes;

namespace {

QString Path(const TempDir& folder, const char* name) {
  return QString::fromStdString((folder / name).string());
}

// Reads the names through the list view's model, under its root index, so the result is what the
// dialog shows after filtering, not what the folder holds. The view is looked up by the object
// name it has inside Qt's own file dialog. With no such view the list comes back empty.
QStringList Listed(QFileDialog& dialog) {
  QStringList names;
  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (list == nullptr) return names;
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row) {
    names.append(list->model()->index(row, 0, root).data().toString());
  }
  // The sort is case-sensitive, so capitals come first: "OTO.INI" before "b.ini", whatever order
  // the view uses.
  names.sort();
  return names;
}

}  // namespace

class SystemDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void ChooseConfigurationFile_data() {
    QTest::addColumn<bool>("from_last_pick");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("a name that does not exist") << false << "new.ini" << false << "new.ini";
    // An empty typed name leaves the name box untouched, so Return accepts the name the dialog
    // took from the last path.
    QTest::newRow("from the last pick") << true << QString() << false << "OTO.INI";
    QTest::newRow("cancel") << false << "b.ini" << true << QString();
  }

  void ChooseConfigurationFile() {
    QFETCH(bool, from_last_pick);
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, chosen);
    TempDir folder;
    for (const char* name : {"OTO.INI", "b.ini", "a.txt"}) WriteBytes(folder / name, "");
    TempDir elsewhere;
    // For the last pick the current directory is a different, empty folder, so finding the two
    // files proves that the dialog started from the path it was given.
    CurrentDirectory inside(from_last_pick ? elsewhere.path() : folder.path());

    QString title;
    QStringList listed;
    bool closed_by_key = false;
    // The timer has to be set before the dialog opens, because the call below blocks. It fires
    // inside the dialog's own event loop, where the dialog is the active modal widget, and copies
    // what it sees into locals that are checked after the call returns.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      title = dialog->windowTitle();
      // The folder is read in the background.
      QTRY_COMPARE(Listed(*dialog).size(), 2);
      listed = Listed(*dialog);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      if (!typed.isEmpty()) name->setText(typed);
      QTest::keyClick(name, cancel ? Qt::Key_Escape : Qt::Key_Return);
      // A dialog that refused the name would wait for a user forever.
      closed_by_key = !dialog->isVisible();
      // Rejecting lets the blocked call return, so a refused name fails the check on closed_by_key
      // instead of hanging the test.
      if (!closed_by_key) dialog->reject();
    });
    SystemDialogs dialogs;
    const std::optional<QString> result = dialogs.ChooseConfigurationFile(
        nullptr, from_last_pick ? Path(folder, "OTO.INI") : QString());

    QVERIFY(closed_by_key);
    QCOMPARE(title, QStringLiteral("Open"));
    // "a.txt" is filtered out, while "OTO.INI" stays although its extension is in capitals.
    QCOMPARE(listed, (QStringList{"OTO.INI", "b.ini"}));
    if (cancel) {
      QVERIFY(!result.has_value());
    } else {
      QVERIFY(result.has_value());
      QCOMPARE(*result, Path(folder, chosen.toLatin1().constData()));
    }
  }

  // The text dialog starts with the current text selected, so typing replaces it; Enter
  // gives what the box holds and Escape gives nothing.
  void AskText_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("OK") << false;
    QTest::newRow("cancel") << true;
  }

  void AskText() {
    QFETCH(bool, cancel);
    QString title, label, shown;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog != nullptr);
      title = dialog->windowTitle();
      label = dialog->labelText();
      auto* box = dialog->findChild<QLineEdit*>();
      QVERIFY(box != nullptr);
      // Taking the selected text rather than the whole text shows that "A3" is selected, which is
      // why the keys typed next give "C4" and not "A3C4".
      shown = box->selectedText();
      QTest::keyClicks(box, QStringLiteral("C4"));
      QTest::keyClick(box, cancel ? Qt::Key_Escape : Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();
    });
    SystemDialogs dialogs;
    const std::optional<QString> result = dialogs.AskText(
        nullptr, QStringLiteral("Pitch suffix"), QStringLiteral("Appended:"), QStringLiteral("A3"));
    QCOMPARE(title, QStringLiteral("Pitch suffix"));
    QCOMPARE(label, QStringLiteral("Appended:"));
    QCOMPARE(shown, QStringLiteral("A3"));
    if (cancel) {
      QVERIFY(!result.has_value());
    } else {
      QCOMPARE(result, std::optional<QString>(QStringLiteral("C4")));
    }
  }

  // What was heard is shown with the information icon, as plain text.
  void ShowInformation() {
    // The starting icon and format differ from the expected ones, so the checks fail if the
    // timer's code never reads the box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      icon = box->icon();
      format = box->textFormat();
      text = box->text();
      box->accept();
    });
    SystemDialogs dialogs;
    // The tags tell the formats apart: Qt's automatic detection would take this text as rich text
    // and draw it bold, while plain text shows the tags themselves.
    dialogs.ShowInformation(nullptr, QStringLiteral("Renzoku"), QStringLiteral("<b>3 aliases</b>"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("<b>3 aliases</b>"));
  }
};

QTEST_MAIN(SystemDialogsTest)
#include "system_dialogs_test.moc"
