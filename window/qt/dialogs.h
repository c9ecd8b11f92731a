#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal dialogs the window opens, and the browser it hands the review page to. The window talks
// to them only through this interface, so that tests can choose files and read messages without a
// user at the screen.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Asks for a configuration file, starting from `last_path` (empty: the current directory).
  // Gives the full path of the file picked, which need not exist, or nothing on cancel.
  virtual std::optional<QString> ChooseConfigurationFile(QWidget* parent,
                                                         const QString& last_path) = 0;

  // Shows a failure modally, with the error icon and one OK button.
  virtual void ShowError(QWidget* parent, const QString& caption, const QString& message) = 0;

  // A small modal dialog with one text box starting with `current`: what the box holds on
  // OK, nothing on Cancel.
  virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                         const QString& prompt, const QString& current) = 0;

  // Shows a message modally, with the information icon and one OK button.
  virtual void ShowInformation(QWidget* parent, const QString& caption, const QString& message) = 0;

  // Opens a local file in the user's browser; false when the system cannot.
  virtual bool OpenInBrowser(const QString& path) = 0;
};
