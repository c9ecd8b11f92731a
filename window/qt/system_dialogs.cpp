#include "system_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "messages.h"

std::optional<QString> SystemDialogs::ChooseConfigurationFile(QWidget* parent,
                                                              const QString& last_path) {
  // An open dialog that still takes a name that does not exist: the run reports it.
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The toolkit takes the pattern from the brackets of the description and matches it
  // without regard to case, so "OTO.INI" is listed too.
  dialog.setNameFilter(QStringView(renzoku::kOtoFileFilterName).toString());
  if (last_path.isEmpty()) {
    dialog.setDirectory(QDir::currentPath());
  } else {
    dialog.selectFile(last_path);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return QFileInfo(files.front()).absoluteFilePath();
}

void SystemDialogs::ShowError(QWidget* parent, const QString& caption, const QString& message) {
  QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok, parent);
  // Messages quote paths and typed text, which must never be taken for markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::optional<QString> SystemDialogs::AskText(QWidget* parent, const QString& caption,
                                              const QString& prompt, const QString& current) {
  QInputDialog dialog(parent);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(current);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

void SystemDialogs::ShowInformation(QWidget* parent, const QString& caption,
                                    const QString& message) {
  QMessageBox box(QMessageBox::Information, caption, message, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool SystemDialogs::OpenInBrowser(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
