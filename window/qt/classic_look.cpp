/*
 * Sets Qt's "Windows" style application-wide; QApplication takes ownership of the style.
 */
#include "classic_look.h"

#include <QApplication>
#include <QStyleFactory>

void UseClassicLook() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}
