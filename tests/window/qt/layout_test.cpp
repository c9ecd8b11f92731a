// The window as the user first sees it: every control's kind, place, text, font and tab
// order as the shared table (form_layout.h) declares them, and where the focus starts.

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <limits>

#include "classic_look.h"
#include "form_layout.h"
#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "window_controls.h"

namespace {

QString KindOf(const QWidget* control) {
  if (qobject_cast<const QLineEdit*>(control)) return QStringLiteral("single-line edit");
  if (qobject_cast<const QPushButton*>(control)) return QStringLiteral("push button");
  if (qobject_cast<const QPlainTextEdit*>(control)) return QStringLiteral("multi-line edit");
  return QStringLiteral("other");
}

QString KindName(renzoku::ControlKind kind) {
  switch (kind) {
    case renzoku::ControlKind::SingleLineEdit:
      return QStringLiteral("single-line edit");
    case renzoku::ControlKind::PushButton:
      return QStringLiteral("push button");
    case renzoku::ControlKind::MultiLineEdit:
      return QStringLiteral("multi-line edit");
  }
  return {};
}

QString TextOf(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
    return memo->toPlainText();
  }
  return {};
}

// The width a line edit has for its text: inside its frame, less the two pixels that it
// keeps free on either side of the text.
int TextWidth(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const QMargins margins = edit.textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2;
}

const char* const kBoxes[] = {"Edit_filename",    "Start_Offset", "Cutoff",      "Consonant",
                              "Offset_increment", "Overlap",      "Preutterance"};

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  // The bounds were made for the look the program draws in.
  void initTestCase() { UseClassicLook(); }

  // Every control of the shared table, drawn as the table says.
  void Control_data() {
    QTest::addColumn<int>("index");
    const auto table = renzoku::FormControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
      QTest::newRow(std::string(table[i].name).c_str()) << static_cast<int>(i);
    }
  }

  void Control() {
    QFETCH(int, index);
    const renzoku::ControlLayout& expected = renzoku::FormControls()[index];
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    const auto* control = Find(window, QTest::currentDataTag());
    QCOMPARE(control->parentWidget(), window.centralWidget());
    QCOMPARE(KindOf(control), KindName(expected.kind));
    const renzoku::ControlBounds& bounds = expected.bounds;
    QCOMPARE(control->geometry(), QRect(bounds.left, bounds.top, bounds.width, bounds.height));
    QCOMPARE(TextOf(control), QStringView(expected.first_text).toString());
    QCOMPARE(control->font().families().front(), QStringView(expected.font->face).toString());
    QCOMPARE(control->font().pixelSize(), expected.font->pixels);
    QVERIFY(control->isVisibleTo(&window));
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
      QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    }
  }

  void Window() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QCOMPARE(window.windowTitle(), QStringLiteral("Form1"));
    QVERIFY(window.isWindow());
    QVERIFY(ShowActive(window));
    // The form keeps its size below the menu bar; the window grows by the bar.
    QCOMPARE(window.centralWidget()->size(), QSize(659, 201));
    QCOMPARE(window.centralWidget()->y(), window.menuBar()->height());
    QCOMPARE(window.size(), QSize(659, 201 + window.menuBar()->height()));
    // Sizeable: nothing pins the size.
    QVERIFY(window.minimumSize() != window.maximumSize());
    // The output list is a plain list, not a control.
    QVERIFY(window.findChild<QObject*>(QStringLiteral("Memo2")) == nullptr);
  }

  // "MS Sans Serif" where the system has it, else a font of about its width.
  void Font() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    const QStringList families = {"MS Sans Serif", "Liberation Sans"};
    const QFont form = window.centralWidget()->font();
    QCOMPARE(form.families(), families);
    QCOMPARE(form.pixelSize(), 11);
    QVERIFY2(families.contains(QFontInfo(form).family()), qPrintable(QFontInfo(form).family()));
    QCOMPARE(Find(window, "Start_Offset")->font(), form);
    QCOMPARE(Find(window, "Button2")->font(), form);
    // The menu bar keeps the desktop's font.
    QVERIFY(window.menuBar()->font() != form);
  }

  // Each box's initial text is its label: cut short, it would no longer say what the box is.
  void LabelFitsItsBox_data() {
    QTest::addColumn<QString>("box_name");
    for (const char* name : kBoxes) QTest::newRow(name) << QString::fromLatin1(name);
  }

  void LabelFitsItsBox() {
    QFETCH(QString, box_name);
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    const auto* box = Find<QLineEdit>(window, qPrintable(box_name));
    const int needed = QFontMetrics(box->font()).horizontalAdvance(box->text());
    QVERIFY2(needed <= TextWidth(*box),
             qPrintable(QStringLiteral("\"%1\" needs %2 pixels in %4, the box has %3")
                            .arg(box->text())
                            .arg(needed)
                            .arg(TextWidth(*box))
                            .arg(QFontInfo(box->font()).family())));
  }

  void Instructions() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    const auto* memo = Find<QPlainTextEdit>(window, "Memo1");
    QCOMPARE(memo->font().family(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(memo->font().pixelSize(), 13);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->document()->blockCount(), 2);
  }

  void FocusStartsOnThePathWithItsTextSelected() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    const auto* path = Find<QLineEdit>(window, "Edit_filename");
    QCOMPARE(QApplication::focusWidget(), path);
    QCOMPARE(path->selectedText(), path->text());
  }

  // Tab and Shift+Tab visit every control once, in the table's order, and come round again.
  void TabOrder_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("visited");
    QStringList order;
    for (const renzoku::ControlLayout& control : renzoku::FormControls()) {
      order.append(QString::fromLatin1(control.name.data(), control.name.size()));
    }
    order.append(order.takeFirst());
    QStringList backwards(order.rbegin() + 1, order.rend());
    backwards.append(order.back());
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << order;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backwards;
  }

  void TabOrder() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, visited);
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    QStringList seen;
    for (qsizetype i = 0; i < visited.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      seen.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(seen, visited);
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
