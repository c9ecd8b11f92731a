#pragma once

#include <QMainWindow>
#include <QThread>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main_window.h"

class Dialogs;
class QAction;
class QEvent;
class QLineEdit;
class QPlainTextEdit;

// The program's one window drawn with Qt: the Options menu in its menu bar and, below it,
// the form: a path box with its browse button, the "Alias" button, the instructions, and six
// boxes for the values that go into every alias line.
// It only draws; what the window does is renzoku::MainWindow's, which gets Qt's events here
// and asks for what it needs through renzoku::MainWindowView. The controls' object names are
// those of the window's layout (Edit_filename, Button_Browse, Button2, Memo1, Start_Offset,
// ...), for tests and tools; the form is the central widget, whose size is the client
// area of the native window.
class QtMainWindow final : public QMainWindow, private renzoku::MainWindowView {
  Q_OBJECT

 public:
  // The menu's choices are kept in the settings file at `settings_path` (none: not kept).
  explicit QtMainWindow(Dialogs& dialogs, std::u16string settings_path = {},
                        QWidget* parent = nullptr);
  // Stops a run that goes on and waits for its thread.
  ~QtMainWindow() override;

  const renzoku::MainWindow& behaviour() const { return behaviour_; }

 protected:
  // Sees the keys, focus changes and file drops of every control before the control does.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // During a run the window closes only once the run has stopped.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::u16string Text(renzoku::Box box) const override;
  void SetText(renzoku::Box box, std::u16string_view text) override;
  std::optional<std::u16string> ChooseConfigurationFile(const std::u16string& last_path) override;
  void ShowError(const std::u16string& caption, const std::u16string& message) override;
  void Close() override;
  std::optional<std::u16string> AskText(const std::u16string& caption, const std::u16string& prompt,
                                        const std::u16string& current) override;
  void ShowInformation(const std::u16string& caption, const std::u16string& message) override;
  void OpenInBrowser(const std::u16string& path) override;
  void ShowBusy(bool busy) noexcept override;
  void ShowProgress(std::size_t done, std::size_t total) noexcept override;
  std::u16string MessageAreaText() const override;
  void SetMessageAreaText(std::u16string_view text) override;
  void StartWork(std::function<void()> job) override;
  void PostToWindow(std::function<void()> message) override;

  void CreateOptionsMenu();
  // Marks the radio and check items as the behaviour's choices stand.
  void ShowChoices();

  QLineEdit* BoxControl(renzoku::Box box) const;
  std::optional<renzoku::Box> BoxOf(const QObject* control) const;

  Dialogs& dialogs_;
  std::vector<std::pair<renzoku::Box, QLineEdit*>> boxes_;
  std::vector<std::pair<renzoku::MenuItemId, QAction*>> menu_items_;
  QPlainTextEdit* message_area_ = nullptr;
  renzoku::MainWindow behaviour_;
  // The thread of the last run, kept until the next starts or the window goes.
  std::unique_ptr<QThread> worker_;
};
