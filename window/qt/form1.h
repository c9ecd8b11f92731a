#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "alias_run.h"

class Dialogs;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The program's one window: a path box with its browse button, the "Alias" button, the
// instructions, and six boxes for the values that go into every alias line.
// Controls and handlers keep the names of the window's layout.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);

  QLineEdit* Edit_filename;
  QPushButton* Button_Browse;
  QPushButton* Button2;
  QPlainTextEdit* Memo1;
  QLineEdit* Start_Offset;
  QLineEdit* Cutoff;
  QLineEdit* Consonant;
  QLineEdit* Offset_increment;
  QLineEdit* Overlap;
  QLineEdit* Preutterance;
  // The lines of the last run; never shown.
  renzoku::OutputList Memo2;
  // Set by the first file picked in the dialog, never cleared.
  bool FileChosen = false;

  // Handlers. Each may throw; the window's events reach them only through Handle().
  void Button_BrowseClick();
  void Button2Click();
  void Start_OffsetEnter(QLineEdit* Sender);
  void FormKeyPress(QChar Key);
  // A configuration file dropped anywhere on the window counts as picked in the dialog.
  void FormDragDrop(const QString& Path);

 protected:
  // Sees the keys, focus changes and file drops of every control before the control does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a handler; a failure ends it and is shown in a message box, and the window goes on.
  template <typename Handler>
  void Handle(Handler&& handler);
  void ShowFailure(std::u16string message);
  QLineEdit* ParameterBox(QObject* object) const;
  void ChooseFile(const QString& path);

  Dialogs& UserDialogs;
  // The dialog opens where the last pick was made.
  QString LastChosenPath;
  std::array<QLineEdit*, 6> ParameterBoxes;
};
