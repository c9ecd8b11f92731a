#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "dialogs.h"

// Dialogs that answer from a script instead of waiting for a user: the file dialog gives the
// next queued answer (nothing stands for Cancel) and every message box is recorded and
// dismissed at once.
class ScriptedDialogs final : public Dialogs {
 public:
  struct Message {
    QString caption;
    QString text;
  };

  std::optional<QString> ChooseConfigurationFile(QWidget*, const QString& last_path) override {
    start_paths.push_back(last_path);
    std::optional<QString> answer = next_files.empty() ? std::nullopt : next_files.front();
    if (!next_files.empty()) next_files.pop_front();
    return answer;
  }

  void ShowError(QWidget*, const QString& caption, const QString& message) override {
    messages.push_back({caption, message});
  }

  std::deque<std::optional<QString>> next_files;
  // The path each file dialog was opened with.
  QStringList start_paths;
  std::vector<Message> messages;
};
