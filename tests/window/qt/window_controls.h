#pragma once

#include <QTest>
#include <QWidget>

// A control of the window by its layout name. A missing one ends the test at once.
template <typename Control = QWidget>
Control* Find(QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("the window has no control %s of the expected kind", name);
  return control;
}

// Shows a window and waits until it is the active one, so that focus changes and keys reach
// its controls as they would on a desktop.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}
