/*
 * Shows a plain-text help page in a read-only text area. PrepareAndShowWindow stores the page,
 * sizes the window from it, fills the area and then shows the window. Done goes through the shared
 * doneWithNote.
 */
#include "help/winHelpSimple.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "common/ErrorHandling.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winHelpSimple");

QPlainTextEdit* makeTextArea() {
  // Enabled and read-only, so a long page scrolls.
  auto* area = new QPlainTextEdit;
  area->setReadOnly(true);
  area->setFont(Fonts::system());
  // Long lines wrap at the area's width by default, so sideways scrolling is not needed.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is always there keeps the wrap width the same whether or not the page scrolls.
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setFocusPolicy(Qt::NoFocus);
  // Both colours are fixed together, so the text stays readable under a dark system palette.
  area->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
  return area;
}
}  // namespace

winHelpSimple::winHelpSimple() : HelpDialog("Show Text Help", makeTextArea()) {
  setObjectName(kWindow);
  // The selector matches the class name, so the white applies to the window and not to Done;
  // renaming the class means changing it here.
  setStyleSheet("winHelpSimple { background: white; }");
  taHelp = findChild<QPlainTextEdit*>();
  connect(pbDone, &QPushButton::clicked, this, [this] { pbDone_Pressed(); });
}

void winHelpSimple::PrepareAndShowWindow(const QString& page, const QString& title, int width,
                                         int height) {
  try {
    // AdjustWindowSize measures this member, so it must be set first.
    contentSimpleText = page;
    AdjustWindowSize(width, height);
    setWindowTitle(title);
    taHelp->setPlainText(contentSimpleText);
    UiServices::instance().showWindow(this, true);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "PrepareAndShowWindow"));
  }
}

void winHelpSimple::AdjustWindowSize(int width, int height) {
  try {
    sizeAndPlace(contentSimpleText, width, height, Fonts::named("System", 14));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "AdjustWindowSize"));
  }
}

void winHelpSimple::pbDone_Pressed() {
  // The handler runs inside Qt's event delivery, which exceptions must not cross.
  try {
    doneWithNote();
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::control(kWindow, "pbDone", "Pressed"),
                             "Exception: winHelpSimple.pbDone.Pressed");
  }
}
