#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "dialogs.h"

// Dialogs that answer from a script instead of waiting for a user: the file dialog and the
// text dialogs give the next queued answer (nothing stands for Cancel), and every message
// box and page for the browser is recorded and dismissed at once.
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

  std::optional<QString> AskText(QWidget*, const QString& caption, const QString&,
                                 const QString& current) override {
    asked.push_back({caption, current});
    std::optional<QString> answer = next_texts.empty() ? std::nullopt : next_texts.front();
    if (!next_texts.empty()) next_texts.pop_front();
    return answer;
  }

  void ShowInformation(QWidget*, const QString& caption, const QString& message) override {
    informations.push_back({caption, message});
  }

  bool OpenInBrowser(const QString& path) override {
    opened.push_back(path);
    return true;
  }

  std::deque<std::optional<QString>> next_files;
  std::deque<std::optional<QString>> next_texts;
  std::vector<Message> asked;  // the caption and the text each text dialog started with
  std::vector<Message> informations;
  QStringList opened;
  // The path each file dialog was opened with.
  QStringList start_paths;
  std::vector<Message> messages;
};
