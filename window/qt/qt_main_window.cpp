#include "qt_main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <vector>

#include "application_title.h"
#include "dialogs.h"
#include "failure.h"
#include "messages.h"
#include "options_menu.h"

using renzoku::Box;

namespace {

QString ToQt(std::u16string_view text) {
  return QStringView(text).toString();
}

QLineEdit* MakeBox(QWidget* window, const char* name, const QRect& bounds, Box box) {
  auto* edit = new QLineEdit(ToQt(renzoku::InitialText(box)), window);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(bounds);
  edit->setMaxLength(std::numeric_limits<int>::max());
  // Show the start of a label too long for its box, not its end.
  edit->setCursorPosition(0);
  return edit;
}

QPushButton* MakeButton(QWidget* window, const char* name, const QRect& bounds,
                        std::u16string_view caption) {
  auto* button = new QPushButton(ToQt(caption), window);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(bounds);
  return button;
}

// The fonts are given in pixels: the bounds of the controls are pixels at 96 dpi too, and
// the toolkit scales both together on other displays. Where a font is missing, the next
// family is taken, then one by the hint.
QFont PixelFont(const QStringList& families, int pixels, QFont::StyleHint hint) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixels);
  font.setStyleHint(hint);
  return font;
}

// The local files a drag carries; nothing when it carries anything else as well, which the
// control under the mouse then handles as usual (text dropped into a box, say).
std::vector<std::u16string> LocalFiles(const QMimeData& data) {
  std::vector<std::u16string> paths;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(QDir::toNativeSeparators(url.toLocalFile()).toStdU16String());
  }
  return paths;
}

renzoku::FocusCause CauseOf(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::ActiveWindowFocusReason:
      return renzoku::FocusCause::WindowActivated;
    case Qt::PopupFocusReason:
      return renzoku::FocusCause::PopupClosed;
    default:
      return renzoku::FocusCause::MovedFromAnotherControl;
  }
}

}  // namespace

QtMainWindow::QtMainWindow(Dialogs& dialogs, std::u16string settings_path, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      behaviour_(
          *this,
          renzoku::ApplicationTitle(QCoreApplication::applicationFilePath().toStdU16String()),
          std::move(settings_path)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQt(renzoku::kWindowCaption));
  CreateOptionsMenu();

  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("Form1_client"));
  setCentralWidget(form);
  // "MS Sans Serif" is on Windows only; Liberation Sans is about as wide, so that every
  // label fits its box. The menu bar keeps the desktop's menu font.
  form->setFont(PixelFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")}, 11,
                          QFont::SansSerif));
  // The form keeps its size; the window grows by the menu bar.
  resize(659, 201 + menuBar()->heightForWidth(659));

  path_box_ = MakeBox(form, "Edit_filename", {8, 8, 513, 21}, Box::Path);
  browse_button_ = MakeButton(form, "Button_Browse", {528, 8, 25, 25}, renzoku::kBrowseCaption);
  alias_button_ = MakeButton(form, "Button2", {559, 8, 92, 25}, renzoku::kAliasCaption);

  instructions_box_ = new QPlainTextEdit(form);
  instructions_box_->setObjectName(QStringLiteral("Memo1"));
  instructions_box_->setGeometry(8, 40, 545, 154);
  instructions_box_->setFont(PixelFont({QStringLiteral("ＭＳ Ｐ明朝")}, 13, QFont::Serif));
  instructions_box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  instructions_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  instructions_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  instructions_box_->setTabChangesFocus(true);
  instructions_box_->setPlainText(ToQt(renzoku::kInstructionsFirstLine) + u'\n' +
                                  ToQt(renzoku::kInstructionsSecondLine));

  // Top to bottom on screen the boxes run Start Offset, Offset increment, Consonant, Cutoff,
  // Preutterance, Overlap, but not in tab order.
  start_offset_box_ = MakeBox(form, "Start_Offset", {559, 39, 92, 21}, Box::StartOffset);
  cutoff_box_ = MakeBox(form, "Cutoff", {559, 120, 92, 21}, Box::Cutoff);
  consonant_box_ = MakeBox(form, "Consonant", {559, 93, 92, 21}, Box::Consonant);
  offset_increment_box_ =
      MakeBox(form, "Offset_increment", {559, 66, 92, 21}, Box::OffsetIncrement);
  overlap_box_ = MakeBox(form, "Overlap", {559, 173, 92, 21}, Box::Overlap);
  preutterance_box_ = MakeBox(form, "Preutterance", {559, 146, 92, 21}, Box::Preutterance);
  boxes_ = {{{Box::Path, path_box_},
             {Box::StartOffset, start_offset_box_},
             {Box::OffsetIncrement, offset_increment_box_},
             {Box::Consonant, consonant_box_},
             {Box::Cutoff, cutoff_box_},
             {Box::Preutterance, preutterance_box_},
             {Box::Overlap, overlap_box_}}};

  QWidget* const tab_order[] = {
      path_box_,   browse_button_, alias_button_,         instructions_box_, start_offset_box_,
      cutoff_box_, consonant_box_, offset_increment_box_, overlap_box_,      preutterance_box_};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }

  installEventFilter(this);
  for (QWidget* control : tab_order) control->installEventFilter(this);
  // The instructions box takes drops on its viewport, not on itself.
  instructions_box_->viewport()->installEventFilter(this);
  setAcceptDrops(true);

  connect(browse_button_, &QPushButton::clicked, this, [this] { behaviour_.BrowseClicked(); });
  connect(alias_button_, &QPushButton::clicked, this, [this] { behaviour_.AliasClicked(); });

  path_box_->setFocus();
  path_box_->selectAll();
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key that the control with the focus leaves alone comes on to the window too; it
      // was handed on when the control saw it.
      if (watched == this && isAncestorOf(QApplication::focusWidget())) break;
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      if (key->key() == Qt::Key_Escape) {
        behaviour_.KeyPressed(u'\x1B');
      } else if (!text.isEmpty()) {
        behaviour_.KeyPressed(text.front().unicode());
      }
      break;
    }
    case QEvent::FocusIn:
      if (const std::optional<Box> box = BoxOf(watched)) {
        behaviour_.BoxEntered(*box, CauseOf(static_cast<QFocusEvent*>(event)->reason()));
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!renzoku::MainWindow::AcceptsDrop(LocalFiles(*drag->mimeData()))) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!behaviour_.FilesDropped(LocalFiles(*drop->mimeData()))) break;
      drop->acceptProposedAction();
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

std::u16string QtMainWindow::Text(Box box) const {
  return BoxControl(box)->text().toStdU16String();
}

void QtMainWindow::SetText(Box box, std::u16string_view text) {
  BoxControl(box)->setText(ToQt(text));
}

std::optional<std::u16string> QtMainWindow::ChooseConfigurationFile(
    const std::u16string& last_path) {
  const std::optional<QString> path = dialogs_.ChooseConfigurationFile(this, ToQt(last_path));
  if (!path) return std::nullopt;
  return QDir::toNativeSeparators(*path).toStdU16String();
}

void QtMainWindow::ShowError(const std::u16string& caption, const std::u16string& message) {
  dialogs_.ShowError(this, ToQt(caption), ToQt(message));
}

void QtMainWindow::Close() {
  close();
}

std::optional<std::u16string> QtMainWindow::AskText(const std::u16string& caption,
                                                    const std::u16string& prompt,
                                                    const std::u16string& current) {
  const std::optional<QString> text =
      dialogs_.AskText(this, ToQt(caption), ToQt(prompt), ToQt(current));
  if (!text) return std::nullopt;
  return text->toStdU16String();
}

void QtMainWindow::ShowInformation(const std::u16string& caption, const std::u16string& message) {
  dialogs_.ShowInformation(this, ToQt(caption), ToQt(message));
}

void QtMainWindow::OpenInBrowser(const std::u16string& path) {
  if (!dialogs_.OpenInBrowser(ToQt(path))) throw renzoku::CannotOpenPageFailure(path);
}

void QtMainWindow::ShowBusy(bool busy) noexcept {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtMainWindow::KeepPainted() {
  // Clicks and keys wait until the run is over: nothing may start another one meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtMainWindow::CreateOptionsMenu() {
  QMenu* menu = menuBar()->addMenu(ToQt(renzoku::kOptionsMenuTitle));
  menu->setObjectName(QStringLiteral("Options"));
  std::optional<int> group;
  QActionGroup* radio_group = nullptr;
  for (const renzoku::MenuItem& item : renzoku::OptionsMenuItems()) {
    if (group && *group != item.group) menu->addSeparator();
    if (group != item.group) radio_group = nullptr;
    group = item.group;
    QAction* action = menu->addAction(ToQt(item.text));
    if (item.kind == renzoku::MenuItemKind::Radio) {
      if (radio_group == nullptr) radio_group = new QActionGroup(menu);
      radio_group->addAction(action);
    }
    action->setCheckable(item.kind != renzoku::MenuItemKind::Dialog);
    connect(action, &QAction::triggered, this, [this, id = item.id] {
      behaviour_.MenuItemChosen(id);
      ShowChoices();
    });
    menu_items_.emplace_back(item.id, action);
  }
  ShowChoices();
}

void QtMainWindow::ShowChoices() {
  for (const auto& [id, action] : menu_items_) {
    if (action->isCheckable()) action->setChecked(behaviour_.IsChecked(id));
  }
}

QLineEdit* QtMainWindow::BoxControl(Box box) const {
  return std::find_if(boxes_.begin(), boxes_.end(), [box](const auto& b) { return b.first == box; })
      ->second;
}

std::optional<Box> QtMainWindow::BoxOf(const QObject* control) const {
  const auto found = std::find_if(boxes_.begin(), boxes_.end(),
                                  [control](const auto& b) { return b.second == control; });
  if (found == boxes_.end()) return std::nullopt;
  return found->first;
}
