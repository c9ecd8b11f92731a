#include "form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <limits>

#include "application_title.h"
#include "dialogs.h"
#include "failure.h"
#include "messages.h"

namespace {

QLineEdit* MakeEdit(QWidget* form, const char* name, const QRect& bounds, const QString& text) {
  auto* edit = new QLineEdit(text, form);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(bounds);
  edit->setMaxLength(std::numeric_limits<int>::max());
  // Show the start of a label too long for its box, not its end.
  edit->setCursorPosition(0);
  return edit;
}

QPushButton* MakeButton(QWidget* form, const char* name, const QRect& bounds,
                        const QString& caption) {
  auto* button = new QPushButton(caption, form);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(bounds);
  return button;
}

// The fonts are given in pixels: the bounds of the controls are pixels at 96 dpi too, and
// the toolkit scales both together on other displays. A missing font falls back by hint.
QFont PixelFont(const QString& family, int pixels, QFont::StyleHint hint) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setStyleHint(hint);
  return font;
}

// The path of the one local .ini file that a drag carries; empty for anything else, which
// the control under the mouse handles as usual (text dropped into a box, say).
QString DroppedFile(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  QString path = urls.front().toLocalFile();
  if (!path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) return {};
  return path;
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent) : QWidget(parent), UserDialogs(dialogs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, QFont::SansSerif));
  resize(659, 201);

  Edit_filename = MakeEdit(this, "Edit_filename", {8, 8, 513, 21},
                           QStringLiteral("Click on the browse button to choose a file."));
  Button_Browse = MakeButton(this, "Button_Browse", {528, 8, 25, 25}, QStringLiteral("..."));
  Button2 = MakeButton(this, "Button2", {559, 8, 92, 25}, QStringLiteral("Alias"));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(8, 40, 545, 154);
  Memo1->setFont(PixelFont(QStringLiteral("ＭＳ Ｐ明朝"), 13, QFont::Serif));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setTabChangesFocus(true);
  Memo1->setPlainText(
      QStringLiteral("Please choose your file and click on \"Alias\".\n"
                     "This only works with VCV in hiragana."));

  // The boxes show their own names as labels; top to bottom on screen they run Start Offset,
  // Offset increment, Consonant, Cutoff, Preutterance, Overlap, but not in tab order.
  Start_Offset = MakeEdit(this, "Start_Offset", {559, 39, 92, 21}, QStringLiteral("Start Offset"));
  Cutoff = MakeEdit(this, "Cutoff", {559, 120, 92, 21}, QStringLiteral("Cutoff"));
  Consonant = MakeEdit(this, "Consonant", {559, 93, 92, 21}, QStringLiteral("Consonant"));
  Offset_increment =
      MakeEdit(this, "Offset_increment", {559, 66, 92, 21}, QStringLiteral("Offset increment"));
  Overlap = MakeEdit(this, "Overlap", {559, 173, 92, 21}, QStringLiteral("Overlap"));
  Preutterance = MakeEdit(this, "Preutterance", {559, 146, 92, 21}, QStringLiteral("Preutterance"));
  ParameterBoxes = {Start_Offset, Cutoff, Consonant, Offset_increment, Overlap, Preutterance};

  QWidget* const controls[] = {Edit_filename, Button_Browse, Button2,   Memo1,
                               Start_Offset,  Cutoff,        Consonant, Offset_increment,
                               Overlap,       Preutterance};
  for (std::size_t i = 1; i < std::size(controls); ++i) setTabOrder(controls[i - 1], controls[i]);

  installEventFilter(this);
  for (QWidget* control : controls) control->installEventFilter(this);
  // The instructions box takes drops on its viewport, not on itself.
  Memo1->viewport()->installEventFilter(this);
  setAcceptDrops(true);

  connect(Button_Browse, &QPushButton::clicked, this,
          [this] { Handle([this] { Button_BrowseClick(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Handle([this] { Button2Click(); }); });

  Edit_filename->setFocus();
  Edit_filename->selectAll();
}

void TForm1::Button_BrowseClick() {
  if (std::optional<QString> path = UserDialogs.ChooseConfigurationFile(this, LastChosenPath)) {
    ChooseFile(*path);
  }
  if (!FileChosen) throw renzoku::Failure(u"Select a file first");
}

void TForm1::Button2Click() {
  const renzoku::AliasParameters parameters{
      .start_offset = Start_Offset->text().toStdU16String(),
      .offset_increment = Offset_increment->text().toStdU16String(),
      .consonant = Consonant->text().toStdU16String(),
      .cutoff = Cutoff->text().toStdU16String(),
      .preutterance = Preutterance->text().toStdU16String(),
      .overlap = Overlap->text().toStdU16String(),
  };
  renzoku::RunAliasGeneration(Edit_filename->text().toStdU16String(), parameters,
                              std::u16string(renzoku::kDefaultTableName), Memo2);
}

void TForm1::Start_OffsetEnter(QLineEdit* Sender) {
  Sender->clear();
}

void TForm1::FormKeyPress(QChar Key) {
  if (Key == QChar(27)) close();
}

void TForm1::FormDragDrop(const QString& Path) {
  ChooseFile(Path);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      const QChar character = key->key() == Qt::Key_Escape ? QChar(27)
                              : text.isEmpty()             ? QChar()
                                                           : text.front();
      if (!character.isNull()) Handle([this, character] { FormKeyPress(character); });
      break;
    }
    case QEvent::FocusIn: {
      // Focus that comes back when the window is re-activated, or when a message box or a
      // menu closes, has not moved between controls and keeps what the box holds.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      QLineEdit* box = ParameterBox(watched);
      if (box != nullptr && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason) {
        Handle([this, box] { Start_OffsetEnter(box); });
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (DroppedFile(*drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DroppedFile(*drop->mimeData());
      if (path.isEmpty()) break;
      drop->acceptProposedAction();
      Handle([this, &path] { FormDragDrop(path); });
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

template <typename Handler>
void TForm1::Handle(Handler&& handler) {
  // No exception may leave a handler: the toolkit's event loop cannot carry it.
  try {
    handler();
  } catch (const renzoku::Failure& failure) {
    ShowFailure(failure.message());
  } catch (const std::exception& error) {
    ShowFailure(QString::fromUtf8(error.what()).toStdU16String());
  } catch (...) {
    ShowFailure(u"Unexpected failure");
  }
}

void TForm1::ShowFailure(std::u16string message) {
  UserDialogs.ShowError(this, ApplicationTitle(QCoreApplication::applicationFilePath()),
                        QString::fromStdU16String(renzoku::WithFullStop(std::move(message))));
}

QLineEdit* TForm1::ParameterBox(QObject* object) const {
  const auto found = std::find(ParameterBoxes.begin(), ParameterBoxes.end(), object);
  return found == ParameterBoxes.end() ? nullptr : *found;
}

void TForm1::ChooseFile(const QString& path) {
  LastChosenPath = path;
  Edit_filename->setText(QDir::toNativeSeparators(path));
  FileChosen = true;
  // "tableroma.txt" is looked up in the current directory, so it is read from beside the
  // file picked.
  QDir::setCurrent(QFileInfo(path).absolutePath());
}
