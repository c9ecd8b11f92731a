/*
 * Builds the caption from the path's text; a leading dot leaves it empty.
 */
#include "application_title.h"

#include <QFileInfo>

QString ApplicationTitle(const QString& program_path) {
  QString name = QFileInfo(program_path).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return name.left(1) + name.mid(1).toLower();
}
