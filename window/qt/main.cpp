// renzoku: the window that turns a voice bank's unconfigured oto lines into alias lines.

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include "form1.h"
#include "system_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The classic look, whatever theme the desktop has.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/renzoku-32.png")));
  SystemDialogs dialogs;
  TForm1 form(dialogs);
  form.show();
  return QApplication::exec();
}
