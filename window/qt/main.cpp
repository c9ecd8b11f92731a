// renzoku: the window that turns a voice bank's unconfigured oto lines into alias lines.

#include <QApplication>
#include <QIcon>

#include "classic_look.h"
#include "qt_main_window.h"
#include "settings_path.h"
#include "system_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  UseClassicLook();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/renzoku-32.png")));
  SystemDialogs dialogs;
  QtMainWindow window(
      dialogs, renzoku::SettingsPath(QCoreApplication::applicationFilePath().toStdU16String()));
  window.show();
  return QApplication::exec();
}
