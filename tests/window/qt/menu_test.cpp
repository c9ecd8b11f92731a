// The Options menu as Qt draws it: the shared table's items, kinds and groups, reached from
// the keyboard as the desktop does it.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "options_menu.h"
#include "qt_main_window.h"
#include "scripted_dialogs.h"
#include "window_controls.h"

namespace {

QMenu* OptionsMenu(QtMainWindow& window) {
  return Find<QMenu>(window, "Options");
}

// The menu's items without its separators.
QList<QAction*> Items(QMenu& menu) {
  QList<QAction*> items;
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator()) items.append(action);
  }
  return items;
}

}  // namespace

class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  void IsTheOneMenuOfTheBar() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    const QList<QAction*> bar = window.menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar.front()->text(), QStringLiteral("&Options"));
    QCOMPARE(bar.front()->menu(), OptionsMenu(window));
  }

  // Every item of the table, in its order, with a separator between groups.
  void DrawsTheSharedTable() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QMenu& menu = *OptionsMenu(window);
    const auto table = renzoku::OptionsMenuItems();
    const QList<QAction*> items = Items(menu);
    QCOMPARE(items.size(), static_cast<qsizetype>(table.size()));
    qsizetype separators = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const renzoku::MenuItem& expected = table[i];
      QAction* action = items[static_cast<qsizetype>(i)];
      QCOMPARE(action->text(), QStringView(expected.text).toString());
      QCOMPARE(action->isCheckable(), expected.kind != renzoku::MenuItemKind::Dialog);
      const bool radio = expected.kind == renzoku::MenuItemKind::Radio;
      QCOMPARE(action->actionGroup() != nullptr, radio);
      if (radio) QVERIFY(action->actionGroup()->isExclusive());
      if (i > 0 && table[i - 1].group != expected.group) ++separators;
      if (i > 0) {
        const bool same_radio_group = radio && table[i - 1].kind == renzoku::MenuItemKind::Radio &&
                                      table[i - 1].group == expected.group;
        QCOMPARE(
            action->actionGroup() == items[static_cast<qsizetype>(i - 1)]->actionGroup() && radio,
            same_radio_group);
      }
    }
    QCOMPARE(menu.actions().size() - items.size(), separators);
  }

  // Alt and the mnemonic open the menu; a letter then chooses its item, and the marks
  // follow the choice.
  void KeyboardChoosesAnItem() {
    ScriptedDialogs dialogs;
    QtMainWindow window(dialogs);
    QVERIFY(ShowActive(window));
    QMenu& menu = *OptionsMenu(window);
    const QList<QAction*> items = Items(menu);
    QVERIFY(items[0]->isChecked());
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_K);
    QTRY_VERIFY(!menu.isVisible());
    QVERIFY(!items[0]->isChecked());
    QVERIFY(items[1]->isChecked());

    // A dialog item asks for its text, starting with the one chosen before.
    dialogs.next_texts = {QStringLiteral("A3"), std::nullopt};
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
      QTRY_VERIFY(menu.isVisible());
      QTest::keyClick(&menu, Qt::Key_S);
      QTRY_VERIFY(!menu.isVisible());
    }
    QCOMPARE(dialogs.asked.size(), 2u);
    QCOMPARE(dialogs.asked[0].caption, QStringLiteral("Pitch suffix"));
    QCOMPARE(dialogs.asked[0].text, QString());
    QCOMPARE(dialogs.asked[1].text, QStringLiteral("A3"));
  }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
