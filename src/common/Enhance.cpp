/*
 * Counts the same-named widgets below the control's window, starting from -1, so that three
 * controls of one name give 2.
 */
#include "common/Enhance.h"

#include <QWidget>

#include "common/RuntimeException.h"

qint64 Enhance::UBound(const QWidget* control) {
  if (!control) return -1;
  if (!control->parentWidget()) throw NilObjectException("The control has no window");
  const QWidget* window = control->window();
  const QString name = control->objectName();
  qint64 count = -1;
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) ++count;
  return count;
}
