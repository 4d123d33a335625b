/*
 * Builds time stamps, file names, Desktop folders and a message window from the platform's clock,
 * folder and UI services. The calls are independent of one another; the letter pair of the style 7
 * stamp is the sole state kept between them.
 */
#include "tables/TableStandIns.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

QString TableStandIns::rsAlphaDateTime(int style) {
  static int upper = 0;
  static int lower = 0;
  QString text = Clock::now().local.toString(QStringLiteral("yyMMdd_HHmmss"));
  if (style == 7) {
    if (upper == 0) upper = 'A';
    if (lower == 0) lower = 'a';
    // The pair runs Aa, Ab to Az, then Ba; after Zz it starts again at Aa, so 676 stamps within
    // one second differ.
    if (lower > 'z') lower = 'a', ++upper;
    if (upper > 'Z') upper = 'A', lower = 'a';
    text += QChar(upper);
    text += QChar(lower++);
  }
  return text;
}

QString TableStandIns::rsCorrectFileName(const QString& name, int maxLength) {
  QString clean = name;
  clean.replace(u':', u'_').replace(u'/', u'_').replace(u' ', u'_');
  return clean.left(maxLength);
}

QString TableStandIns::CreateFolderOnDesktop(const QString& name) {
  const QString folder = SpecialFolders::desktop() + u'/' + name;
  QDir().mkpath(folder);
  // The folder itself decides, not mkpath's result: a plain file of that name ends in the message.
  if (QFileInfo(folder).isDir()) return folder;
  UiServices::instance().messageBox(QStringLiteral("Problem with FileTools CreateFolderOnDesktop"));
  return {};
}

void TableStandIns::ShowLogicError(const QString& message, const QString& title) {
  auto* window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  auto* text = new QPlainTextEdit(message, window);
  text->setReadOnly(true);
  (new QVBoxLayout(window))->addWidget(text);
  UiServices::instance().showWindow(window, true);
}
