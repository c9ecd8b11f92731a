#pragma once

#include "dialogs.h"

// The toolkit's own file dialog and message box.
class SystemDialogs final : public Dialogs {
 public:
  std::optional<QString> ChooseConfigurationFile(QWidget* parent,
                                                 const QString& last_path) override;
  void ShowError(QWidget* parent, const QString& caption, const QString& message) override;
};
