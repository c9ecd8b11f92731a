// The caption of message boxes, made from the program file's name.

#include "application_title.h"

#include <QTest>

// Runs each program path in the table through ApplicationTitle and compares the exact caption.
class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void Title_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("title");
    const auto row = [](const char* program, const char* title) {
      QTest::newRow(program) << QString::fromUtf8(program) << QString::fromUtf8(title);
    };
    row("/usr/bin/renzoku", "renzoku");
    // The first letter keeps its case, the rest turn lower case.
    row("C:/Tools/RENZOKU.EXE", "Renzoku");
    row("C:/Tools/renzoku.exe", "renzoku");
    // The name is cut at its first dot, not its last.
    row("/opt/Renzoku.Tool.exe", "Renzoku");
    row("/home/u/MyRenzoku", "Myrenzoku");
    row("/odd.dir/ÄÖÜ", "Äöü");
    // A leading dot leaves nothing before it, so the title is empty.
    row("/opt/.hidden", "");
    row("R", "R");
  }

  void Title() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(program), title);
  }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "application_title_test.moc"
