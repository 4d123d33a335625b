/*
 * Provides the common body of the help windows: a viewer handed in by the derived class with a
 * Done button below it. The derived class calls sizeAndPlace before showing the window and
 * connects Done to doneWithNote. The constructor, sizeAndPlace and each resize event go through
 * layoutControls, so the geometry is worked out in one place. Closing deletes the window.
 */
#include "help/HelpDialog.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>

#include "app/AppWindows.h"
#include "common/FileTools.h"
#include "common/ScreenFit.h"
#include "help/HelpSizing.h"
#include "platform/Fonts.h"

namespace {
// One source shared by all help windows, created on first use.
std::function<bool()>& altSource() {
  static std::function<bool()> source;
  return source;
}
}  // namespace

HelpDialog::HelpDialog(const QString& designTitle, QWidget* viewer) : viewer_(viewer) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(designTitle);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(200, 200);
  setMaximumSize(1500, 3000);
  // The dialog now owns the viewer, and the derived constructors can find it with findChild.
  viewer_->setParent(this);
  pbDone = new QPushButton("Done", this);
  pbDone->setFont(Fonts::system());
  pbDone->setDefault(true);
  setTabOrder(viewer_, pbDone);
  resize(414, 446);
  // A hidden widget gets its resize event only when it is shown, so the controls are placed
  // directly here and in sizeAndPlace.
  layoutControls(size());
  ScreenFit::fitWhenShown(this);
}

// At the opening size of 414 x 446 the viewer measures 374 x 379 and Done starts at (314, 411).
void HelpDialog::layoutControls(const QSize& s) {
  // The viewer keeps 20-pixel margins and ends 47 pixels above the bottom; Done sits at the
  // lower right.
  viewer_->setGeometry(20, 20, s.width() - 40, s.height() - 67);
  pbDone->setGeometry(s.width() - 100, s.height() - 35, 80, 20);
}

void HelpDialog::resizeEvent(QResizeEvent* e) {
  layoutControls(e->size());
  QDialog::resizeEvent(e);
}

void HelpDialog::sizeAndPlace(const QString& text, int width, int height,
                              const QFont& measureFont) {
  // On the screen of the window the user opened it from.
  QRect available = AppWindows::openerArea(this);
  if (available.isEmpty()) available = QRect(0, 0, 1024, 768);
  // If either side is 0 the other is ignored too. In both branches resize() stays within the
  // minimum and maximum set in the constructor.
  if (width != 0 && height != 0)
    resize(width, height);
  else
    resize(HelpSizing::measuredSize(text, measureFont, available.size()));
  layoutControls(size());
  // The place is the frame's.
  move(ScreenFit::nearTopRight(available, this->width(), HelpSizing::kFromRight,
                               HelpSizing::kFromTop));
  // A given size may be more than the screen shows.
  ScreenFit::fit(this);
}

QString HelpDialog::sizeNote() const {
  return "Width: " + QString::number(width()) + "   Height: " + QString::number(height()) +
         "  Title: " + windowTitle();
}

void HelpDialog::doneWithNote() {
  // The note is written before close(), while the window still has the size and title it reports.
  if (altKeyDown()) FileTools::TextToFile(sizeNote(), "WindowSizeInfo", "Desktop", 4);
  close();
}

void HelpDialog::setAltKeySource(std::function<bool()> source) { altSource() = std::move(source); }

bool HelpDialog::altKeyDown() {
  if (altSource()) return altSource()();
  // Asks the window system for the keys held at this moment, not those recorded with the last
  // event.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}
