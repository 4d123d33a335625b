// The body figure, the Clear button, the type and orientation pop-ups and the help button.
#include <QComboBox>
#include <QPushButton>

#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "app/RememberWinInfo.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/BodyFigure.h"
#include "chooser/LineControl.h"
#include "chooser/LinkLabel.h"
#include "chooser/winChooseAna.h"
#include "common/ErrorHandling.h"
#include "platform/ScreenPixels.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// Lets the user narrow the series list by a range on the body figure, a type and an orientation. A
// press on the figure sets one end of the range and its column, and the release sets the other end
// and sorts the list again. Both pop-ups and the Clear button end in SortByScore too, which reads
// higherPosition, lowerPosition and the pop-ups' indexes.
const QString kWindow = QStringLiteral("winChooseAna");

void olderCatch(const QString& line) {
  SystemLog::write(line);
  UiServices::instance().messageBox(line);
}
}  // namespace

// Replaces the figure with a smaller one when isNetbook is set; otherwise the canvas keeps the
// backdrop it has.
void winChooseAna::cnvFilter_Open() {
  try {
    if (!RememberWinInfo::isNetbook) return;
    const std::shared_ptr<QImage> figure = AnatomyFilter();
    if (!figure) return;
    // Scaled in the pixels of the screen the figure was drawn for.
    const double ratio = figure->devicePixelRatio();
    const QSize pixels =
        ScreenPixels::deviceSize(QSize(BodyFigure::kWidth, BodyFigure::kSmallHeight), ratio);
    QImage small = figure->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The ratio makes the image take up BodyFigure's size in layout units. At a ratio of 2 it has
    // twice as many pixels each way but covers the same area.
    small.setDevicePixelRatio(ratio);
    cnvFilter->setBackdrop(small);
  } catch (RuntimeException&) {
    olderCatch("Exception: winChooseAna cnvFilter Open");
  }
}

// Spans one column of the figure at the given row. The ends are in the coordinates of the figure's
// parent, so with the figure's top at 100, row 50 gives y = 150.
void winChooseAna::placeRangeLine(LineControl* line, bool armColumn, int shownRow) {
  const QRect f = cnvFilter->geometry();
  const int y = f.top() + shownRow;
  if (armColumn)
    line->setEnds({f.left() + BodyFigure::kArmColumnX, y}, {f.left() + f.width(), y});
  else
    line->setEnds({f.left(), y}, {f.left() + BodyFigure::kArmColumnX, y});
}

// Starts a range. The row is first limited to the column as shown, then converted to the full
// figure's rows, so positions mean the same in both layouts. The list is not sorted until the
// release.
bool winChooseAna::cnvFilter_MouseDown(int x, int y) {
  try {
    const BodyFigure::Column column = BodyFigure::columnAt(x);
    const int shown = BodyFigure::limitShownRow(column, y, compact_);
    const int row = BodyFigure::figureRow(shown, compact_);
    higherPosition = BodyFigure::locationFromXY_Pixel(x, row);
    placeRangeLine(lnUp, column == BodyFigure::Column::Arm, shown);
    body1Arm2 = static_cast<int>(column);
    lnUp->show();
    lnUp->raise();
    repaint();
    pbClearPosition->setEnabled(true);
    return true;
  } catch (RuntimeException&) {
    olderCatch("Exception: winChooseAna cnvFilter MouseDown");
    return false;
  }
}

void winChooseAna::cnvFilter_MouseUp(int x, int y) {
  try {
    // The column of the press limits the row and carries the line; the position is read where
    // the button was released, so a drag may end in the other column.
    const bool arm = body1Arm2 != 1;
    const BodyFigure::Column column = arm ? BodyFigure::Column::Arm : BodyFigure::Column::Body;
    const int shown = BodyFigure::limitShownRow(column, y, compact_);
    const int row = BodyFigure::figureRow(shown, compact_);
    lowerPosition = BodyFigure::locationFromXY_Pixel(x, row);
    lnDn->show();
    lnDn->raise();
    placeRangeLine(lnDn, arm, shown);
    // After this higherPosition holds the smaller number. A press at 40 and a release at 25 end as
    // higher 25 and lower 40, so dragging upwards works like dragging downwards.
    if (lowerPosition < higherPosition) std::swap(lowerPosition, higherPosition);
    repaint();
    SortByScore();
  } catch (RuntimeException&) {
    olderCatch("Exception: winChooseAna cnvFilter MouseUp");
  }
}

void winChooseAna::pbClearPosition_Action() {
  try {
    puOrientation->setCurrentIndex(0);
    puType->setCurrentIndex(0);
    lnUp->hide();
    lnDn->hide();
    // A position of -1 means none is set, and 0 in body1Arm2 means no column. They are reset
    // before SortByScore, which would otherwise score against the old range.
    higherPosition = -1;
    lowerPosition = -1;
    body1Arm2 = 0;
    pbClearPosition->setEnabled(false);
    SortByScore();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbClearPosition", "Pressed"));
  }
}

void winChooseAna::puType_Change() {
  try {
    SortByScore();
    // Going back to the first entry leaves the button as it was, because a range or the other
    // pop-up may still need clearing.
    if (puType->currentIndex() != 0) pbClearPosition->setEnabled(true);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "puType", "Change"));
  }
}

void winChooseAna::puOrientation_Change() {
  try {
    SortByScore();
    if (puOrientation->currentIndex() != 0) pbClearPosition->setEnabled(true);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "puOrientation", "Change"));
  }
}

void winChooseAna::pbCA_Help_Action() {
  try {
    if (AppWindows::hooks().showHelp) AppWindows::hooks().showHelp(1);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbCA_Help", "Action"));
  }
}
