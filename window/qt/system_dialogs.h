#pragma once

#include "dialogs.h"

// The toolkit's own file dialog, message boxes and input dialog, and the desktop's browser.
class SystemDialogs final : public Dialogs {
 public:
  std::optional<QString> ChooseConfigurationFile(QWidget* parent,
                                                 const QString& last_path) override;
  void ShowError(QWidget* parent, const QString& caption, const QString& message) override;
  std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& current) override;
  void ShowInformation(QWidget* parent, const QString& caption, const QString& message) override;
  bool OpenInBrowser(const QString& path) override;
};
