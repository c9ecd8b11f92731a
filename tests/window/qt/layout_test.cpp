// The window as the user first sees it: every control's name, kind, place, text and tab
// order, the fonts, and where the focus starts.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "form1.h"
#include "scripted_dialogs.h"
#include "shown_window.h"

namespace {

QString TextOf(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) return button->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
    return memo->toPlainText();
  }
  return {};
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void Control_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const char* kind, QRect bounds, const char* text) {
      QTest::newRow(name) << QString::fromLatin1(kind) << bounds << QString::fromUtf8(text);
    };
    row("Edit_filename", "QLineEdit", {8, 8, 513, 21},
        "Click on the browse button to choose a file.");
    row("Button_Browse", "QPushButton", {528, 8, 25, 25}, "...");
    row("Button2", "QPushButton", {559, 8, 92, 25}, "Alias");
    row("Memo1", "QPlainTextEdit", {8, 40, 545, 154},
        "Please choose your file and click on \"Alias\".\nThis only works with VCV in hiragana.");
    row("Start_Offset", "QLineEdit", {559, 39, 92, 21}, "Start Offset");
    row("Cutoff", "QLineEdit", {559, 120, 92, 21}, "Cutoff");
    row("Consonant", "QLineEdit", {559, 93, 92, 21}, "Consonant");
    row("Offset_increment", "QLineEdit", {559, 66, 92, 21}, "Offset increment");
    row("Overlap", "QLineEdit", {559, 173, 92, 21}, "Overlap");
    row("Preutterance", "QLineEdit", {559, 146, 92, 21}, "Preutterance");
  }

  void Control() {
    QFETCH(QString, kind);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    const auto* control = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), &form);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), bounds);
    QCOMPARE(TextOf(control), text);
    QVERIFY(control->isVisibleTo(&form));
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
      QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    }
  }

  void Window() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QCOMPARE(form.metaObject()->className(), "TForm1");
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    QVERIFY(form.isWindow());
    QCOMPARE(form.size(), QSize(659, 201));
    // Sizeable: nothing pins the size.
    QVERIFY(form.minimumSize() != form.maximumSize());
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.Edit_filename->font().family(), QStringLiteral("MS Sans Serif"));
    // The output list is a plain list, not a control.
    QVERIFY(form.findChild<QObject*>(QStringLiteral("Memo2")) == nullptr);
    QVERIFY(form.Memo2.empty());
    QVERIFY(!form.FileChosen);
  }

  void Instructions() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QCOMPARE(form.Memo1->font().family(), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(form.Memo1->font().pixelSize(), 13);
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->document()->blockCount(), 2);
  }

  void FocusStartsOnThePathWithItsTextSelected() {
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
    QCOMPARE(QApplication::focusWidget(), form.Edit_filename);
    QCOMPARE(form.Edit_filename->selectedText(), form.Edit_filename->text());
  }

  // Tab and Shift+Tab visit every control once, in this order, and come round again.
  void TabOrder_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("visited");
    const QStringList order = {
        "Button_Browse", "Button2",          "Memo1",   "Start_Offset", "Cutoff",
        "Consonant",     "Offset_increment", "Overlap", "Preutterance", "Edit_filename"};
    QStringList backwards(order.rbegin() + 1, order.rend());
    backwards.append(QStringLiteral("Edit_filename"));
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << order;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backwards;
  }

  void TabOrder() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, visited);
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    QVERIFY(ShowActive(form));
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
