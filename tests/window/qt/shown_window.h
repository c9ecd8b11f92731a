#pragma once

#include <QTest>
#include <QWidget>

// Shows a window and waits until it is the active one, so that focus changes and keys reach
// its controls as they would on a desktop.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}
