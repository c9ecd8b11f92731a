// Qt's drag and drop events reach the window's behaviour: a local configuration file
// dropped anywhere on the window is taken as if picked in the file dialog; other drags are
// left to the control under the mouse.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "window_controls.h"

using renzoku::test::CurrentDirectory;
using renzoku::test::TempDir;

namespace {

const char* const kTargets[] = {"Form1", "Edit_filename", "Button_Browse", "Button2",
                                "Memo1", "Start_Offset",  "Overlap"};

QPoint Over(QWidget& window, const QString& name) {
  if (name == QStringLiteral("Form1")) return {4, 4};  // between the controls
  const auto* control = Find(window, qPrintable(name));
  return control->mapTo(&window, control->rect().center());
}

// One drag that ends with a drop over a control: whether the window took the drag, and
// whether it took the drop. Like the window system, the events go to the widget under the
// mouse, which hands them on to the nearest parent that takes drops, and start out refused.
std::pair<bool, bool> DragAndDrop(QWidget& window, const QString& over, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = Over(window, over);
  QWidget* receiver = window.childAt(at);
  if (receiver == nullptr) receiver = &window;
  const QPoint local = receiver->mapFrom(&window, at);
  QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(receiver, &enter);
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.ignore();
  QApplication::sendEvent(receiver, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

QString Canonical(const QString& folder) {
  return QFileInfo(folder).canonicalFilePath();
}

}  // namespace

class DropTest : public QObject {
  Q_OBJECT

 private slots:
  void DropPicksTheFile_data() {
    QTest::addColumn<QString>("target");
    for (const char* name : kTargets) QTest::newRow(name) << QString::fromLatin1(name);
  }

  void DropPicksTheFile() {
    QFETCH(QString, target);
    TempDir bank;
    const QString oto = QString::fromStdString((bank / "OTO.INI").string());
    TempDir elsewhere;
    CurrentDirectory outside(elsewhere.path());
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));

    QCOMPARE(DragAndDrop(window, target, {QUrl::fromLocalFile(oto)}), std::make_pair(true, true));
    QCOMPARE(Find<QLineEdit>(window, "Edit_filename")->text(), QDir::toNativeSeparators(oto));
    QCOMPARE(Canonical(QDir::currentPath()),
             Canonical(QString::fromStdString(bank.path().string())));
    QVERIFY(dialogs.messages.empty());
  }

  // What is not one local .ini file picks nothing, wherever it is dropped.
  void OtherDropsAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    const QUrl ini = QUrl::fromLocalFile(QStringLiteral("/bank/oto.ini"));
    QTest::newRow("not a local file") << QList<QUrl>{QUrl(QStringLiteral("https://x/oto.ini"))};
    QTest::newRow("a local file and a link")
        << QList<QUrl>{ini, QUrl(QStringLiteral("https://x/a.txt"))};
    QTest::newRow("two files") << QList<QUrl>{ini, QUrl::fromLocalFile("/bank2/oto.ini")};
    QTest::newRow("another kind of file")
        << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/bank/tableroma.txt"))};
  }

  void OtherDropsAreRefused() {
    QFETCH(QList<QUrl>, urls);
    const QString start = QDir::currentPath();
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    for (const char* target : kTargets) {
      const std::pair<bool, bool> taken = DragAndDrop(window, QString::fromLatin1(target), urls);
      // The window's background takes no other drop; a control may take a link as text.
      if (QString::fromLatin1(target) == QStringLiteral("Form1")) {
        QCOMPARE(taken, std::make_pair(false, false));
      }
    }
    QCOMPARE(Find<QLineEdit>(window, "Edit_filename")->text(),
             QStringLiteral("Click on the browse button to choose a file."));
    QCOMPARE(QDir::currentPath(), start);
  }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
