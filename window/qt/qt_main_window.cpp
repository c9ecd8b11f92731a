#include "qt_main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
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
#include "form_layout.h"
#include "messages.h"
#include "options_menu.h"

using renzoku::Box;

namespace {

QString ToQt(std::u16string_view text) {
  return QStringView(text).toString();
}

// The fonts are given in pixels: the bounds of the controls are pixels at 96 dpi too, and
// the toolkit scales both together on other displays. Where the face is missing, the
// fallback is taken, then one of the same kind.
QFont PixelFont(const renzoku::FontChoice& choice) {
  QFont font;
  QStringList families{ToQt(choice.face)};
  if (!choice.fallback.empty()) families.append(ToQt(choice.fallback));
  font.setFamilies(families);
  font.setPixelSize(choice.pixels);
  font.setStyleHint(choice.serif ? QFont::Serif : QFont::SansSerif);
  return font;
}

QWidget* MakeControl(QWidget* form, const renzoku::ControlLayout& layout) {
  const QString text = ToQt(layout.first_text);
  QWidget* control = nullptr;
  switch (layout.kind) {
    case renzoku::ControlKind::SingleLineEdit: {
      auto* edit = new QLineEdit(text, form);
      edit->setMaxLength(std::numeric_limits<int>::max());
      // Show the start of a label too long for its box, not its end.
      edit->setCursorPosition(0);
      control = edit;
      break;
    }
    case renzoku::ControlKind::PushButton:
      control = new QPushButton(text, form);
      break;
    case renzoku::ControlKind::MultiLineEdit: {
      auto* memo = new QPlainTextEdit(form);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      memo->setTabChangesFocus(true);
      memo->setPlainText(text);
      control = memo;
      break;
    }
  }
  control->setObjectName(QString::fromLatin1(layout.name.data(), layout.name.size()));
  const renzoku::ControlBounds& bounds = layout.bounds;
  control->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
  // The form's own font is inherited.
  if (layout.font != &renzoku::kFormFont) control->setFont(PixelFont(*layout.font));
  return control;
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
  // The menu bar keeps the desktop's menu font.
  form->setFont(PixelFont(renzoku::kFormFont));
  // The form keeps its size; the window grows by the menu bar.
  resize(renzoku::kFormSize.width,
         renzoku::kFormSize.height + menuBar()->heightForWidth(renzoku::kFormSize.width));

  installEventFilter(this);
  QWidget* previous = nullptr;
  for (const renzoku::ControlLayout& layout : renzoku::FormControls()) {
    QWidget* control = MakeControl(form, layout);
    if (layout.box) boxes_.emplace_back(*layout.box, static_cast<QLineEdit*>(control));
    // Created in tab order, and chained in it.
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
    control->installEventFilter(this);
    // The instructions box takes drops on its viewport, not on itself.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
      memo->viewport()->installEventFilter(this);
      message_area_ = memo;
    }
  }
  setAcceptDrops(true);

  connect(form->findChild<QPushButton*>(QStringLiteral("Button_Browse")), &QPushButton::clicked,
          this, [this] { behaviour_.BrowseClicked(); });
  connect(form->findChild<QPushButton*>(QStringLiteral("Button2")), &QPushButton::clicked, this,
          [this] { behaviour_.AliasClicked(); });

  QLineEdit* path_box = BoxControl(Box::Path);
  path_box->setFocus();
  path_box->selectAll();
}

QtMainWindow::~QtMainWindow() {
  behaviour_.StopRun();
  if (worker_) worker_->wait();
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
  if (!behaviour_.CloseRequested()) event->ignore();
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
  // The window answers during a run: the pointer says that work goes on behind it.
  if (busy) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtMainWindow::ShowProgress(std::size_t, std::size_t) noexcept {
  // The message area says it all: Linux desktops share no place for a window's progress.
}

std::u16string QtMainWindow::MessageAreaText() const {
  return message_area_->toPlainText().toStdU16String();
}

void QtMainWindow::SetMessageAreaText(std::u16string_view text) {
  message_area_->setPlainText(ToQt(text));
}

void QtMainWindow::StartWork(std::function<void()> job) {
  // The last run's thread has posted its end already; it only has to return.
  if (worker_) worker_->wait();
  worker_.reset(QThread::create(std::move(job)));
  worker_->start();
}

void QtMainWindow::PostToWindow(std::function<void()> message) {
  // A queued call: it runs in the window's event loop, and is dropped with the window.
  QMetaObject::invokeMethod(this, std::move(message), Qt::QueuedConnection);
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
