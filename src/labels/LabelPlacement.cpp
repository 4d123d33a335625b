/*
 * Shows the names of the pane's dots in the two margins and ties them to their dots with coloured
 * leader lines. A build reads the host's dots into the grid, routes them, fills one table per
 * column, settles the heights, then moves the labels and draws the segments from those same
 * tables. Table row, label member index and click index are one number, so the old labels must be
 * erased before a build creates new ones. The stored orientation decides whether names that were
 * switched off can be shown again or must be rebuilt.
 */
#include "labels/LabelPlacement.h"

#include <QLabel>

#include "common/ErrorHandling.h"
#include "labels/LeaderLineColours.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSeeAna");
// One rebuild per frame at most while the window is being resized.
constexpr int kResizeRebuildMs = 16;
}  // namespace

// The host is kept by reference and has to outlive this object. Label member 0 and segment 0 are
// used without being created here; builds reuse them and create members from 1 upward.
LabelPlacement::LabelPlacement(LabelHost& host, QWidget* window)
    : QObject(window),
      host_(host),
      window_(window),
      stLabLeft_(new MarginLabelSet(window, QStringLiteral("stLabLeft"), Qt::AlignRight, 303)),
      stLabRight_(new MarginLabelSet(window, QStringLiteral("stLabRight"), Qt::AlignLeft, 461)),
      lnLabel_(new LeaderLineOverlay(window)) {
  lnLabel_->lnLabel(0)->visible = false;
  connect(stLabLeft_, &MarginLabelSet::mouseDown, this,
          [this](int index) { stLabLeft_MouseDown(index); });
  connect(stLabRight_, &MarginLabelSet::mouseDown, this,
          [this](int index) { stLabRight_MouseDown(index); });
  // Single shot, so one start gives one rebuild; afterResize starts it again for later size
  // changes.
  rebuildTimer_.setSingleShot(true);
  rebuildTimer_.setInterval(kResizeRebuildMs);
  connect(&rebuildTimer_, &QTimer::timeout, this, [this] { runPendingRebuild(); });
}

LabelPlacement::~LabelPlacement() = default;

// ---------------------------------------------------------------- routing

void LabelPlacement::makeAllGridDots() {
  // Adds to whatever dots the grid holds, so rebuildGrid has to empty the grid first or the old
  // dots would be routed again.
  for (const LabelDot& d : host_.shownDots()) tGr.makeGridDot(d.x, d.y, d.dia, d.recordID, d.dotID);
}

void LabelPlacement::calcGridDotsRouteToEdges() { LabelBuild::calcGridDotsRouteToEdges(tGr); }

// ---------------------------------------------------------------- name controls

void LabelPlacement::establishLabTxtControlAndTheirHome() {
  // Read once, so all names of one build are looked up in the same language.
  const qint64 language = host_.languageChosen();
  LabelBuild::establishLabels(tGr, leftSlotWorld, rightSlotWorld, [&](qint64 recordID) {
    return names_.getAna24_Univ(recordID, language);
  });
  for (auto [column, set] :
       {std::pair{&leftSlotWorld, stLabLeft_}, {&rightSlotWorld, stLabRight_}}) {
    const Str1Int7Array& table = column->as1i7TxtNowHomeNxNyDxDyID;
    if (table.uBound() >= 0) set->member(0)->show();
    for (qint64 j = 0; j <= table.uBound(); ++j) {
      // Row 0 takes the standing member 0 and later rows create theirs. Three rows must end up in
      // members 0, 1 and 2, because positioning and clicks use the row number as the member index;
      // that holds when the set has just member 0 on entry.
      const int index = j == 0 ? 0 : set->createMember();
      set->member(index)->setText(table.get1(j));
    }
  }
}

void LabelPlacement::positionLeftLabTxtControl() {
  const QRect pane = host_.paneRect();
  // The width of member 0 stands for the whole column. With the pane at x 320, a label 300 wide
  // and a buffer of 10, the labels start at x 10 and end 10 pixels short of the pane.
  const qint64 left =
      pane.left() - stLabLeft_->member(0)->width() - leftSlotWorld.widthCanvasBuffer;
  const Str1Int7Array& table = leftSlotWorld.as1i7TxtNowHomeNxNyDxDyID;
  // The height comes from the table's current position, not its home, so settle must have run
  // before.
  for (qint64 i = 0; i <= table.uBound(); ++i)
    if (QLabel* label = stLabLeft_->member(static_cast<int>(i)))
      label->move(static_cast<int>(left), static_cast<int>(table.get2(i)));
}

void LabelPlacement::positionRightLabTxtControl() {
  const QRect pane = host_.paneRect();
  // Left plus width is the first pixel past the pane; QRect::right() would be one less.
  const qint64 left = pane.left() + pane.width() + rightSlotWorld.widthCanvasBuffer;
  const Str1Int7Array& table = rightSlotWorld.as1i7TxtNowHomeNxNyDxDyID;
  for (qint64 i = 0; i <= table.uBound(); ++i)
    if (QLabel* label = stLabRight_->member(static_cast<int>(i)))
      label->move(static_cast<int>(left), static_cast<int>(table.get2(i)));
}

// Member 0 is hidden rather than closed, since the next build reuses it and positioning reads its
// width even when the column has no rows.
void LabelPlacement::eraseLabTxtControl() {
  // Every member above 0 is closed, whatever the counts say, so no name of an unfinished
  // build can stay on screen.
  for (auto [column, set] :
       {std::pair{&leftSlotWorld, stLabLeft_}, {&rightSlotWorld, stLabRight_}}) {
    for (int n = set->count() - 1; n >= 1; --n) set->closeMember(n);
    column->numSlot = 0;
    // An upper bound of -1 means no rows, which makes the loops over the table run zero times.
    column->as1i7TxtNowHomeNxNyDxDyID.myRedim(-1);
  }
  stLabLeft_->member(0)->hide();
  stLabRight_->member(0)->hide();
}

// ---------------------------------------------------------------- leader lines

void LabelPlacement::drawRow(const SlotWorld& column, qint64 row, bool& first, int& segment) {
  // Neighbouring names of a column alternate between the two squares' colours.
  const QRgb colour = host_.squareColour(row % 2 == 0 ? 2 : 1);
  const QList<QLineF> lines = LabelBuild::leaderLine(column, row);
  for (const QLineF& line : lines) {
    if (first) {
      first = false;
      segment = 0;
    } else {
      segment = lnLabel_->createMember();
    }
    LeaderSegment* s = lnLabel_->lnLabel(segment);
    s->colour = colour;
    s->line = line;
    s->visible = true;
  }
}

void LabelPlacement::DrawLabelLines() {
  try {
    bool first = true;
    int segment = 0;
    for (const SlotWorld* column : {&leftSlotWorld, &rightSlotWorld}) {
      const qint64 last = column->as1i7TxtNowHomeNxNyDxDyID.uBound();
      for (qint64 r = 0; r <= last; ++r) drawRow(*column, r, first, segment);
    }
    // Index of the last segment, not a count: two rows of one segment and one row of two give 3.
    // InvisibleVisibleLinesLabels checks it against the overlay's count. Without rows it is 0 and
    // segment 0 stays as it was.
    lastLineSegmentIndex = segment;
    lnLabel_->coverWindow();
    lnLabel_->update();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "DrawLabelLines"));
  }
}

// Returns the overlay to its state after construction: a single invisible segment with last index
// 0.
void LabelPlacement::EraseLabelLines() {
  try {
    // Every member above 0 goes, also those of a drawing that failed before it was counted.
    lnLabel_->closeMembersAbove0();
    lnLabel_->lnLabel(0)->visible = false;
    lastLineSegmentIndex = 0;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "EraseLabelLines"));
  }
}

// ---------------------------------------------------------------- rebuild sequence

void LabelPlacement::eraseOutdatedLabelRelatedData() {
  EraseLabelLines();
  eraseLabTxtControl();
  leftSlotWorld.as1i7TxtNowHomeNxNyDxDyID.eraseAll();
  rightSlotWorld.as1i7TxtNowHomeNxNyDxDyID.eraseAll();
  leftSlotWorld.a_MyClump.clear();
  rightSlotWorld.a_MyClump.clear();
}

// Measures the pane and window as they are now, so any refit of the pane must come before. Both
// columns are replaced by new ones, while the label widgets stay untouched; erasing those is up to
// the caller.
void LabelPlacement::rebuildGrid() {
  const QRect pane = host_.paneRect();
  const QSize window = host_.windowSize();
  tGr.clear();
  tGr.makeGrid(pane);
  leftSlotWorld = SlotWorld(1, pane.left(), pane.top(), pane.height(), pane.width(), window.width(),
                            window.height());
  rightSlotWorld = SlotWorld(2, pane.left(), pane.top(), pane.height(), pane.width(),
                             window.width(), window.height());
}

// Expects a fresh grid and fresh columns from rebuildGrid, and label sets reduced to member 0.
void LabelPlacement::createLinesLabelsFromScratch() {
  // A build never runs inside another: one asked for meanwhile is dropped, the running one
  // already works on the present dots.
  if (building_) return;
  building_ = true;
  try {
    makeAllGridDots();
    calcGridDotsRouteToEdges();
    const QRect pane = host_.paneRect();
    const QSize window = host_.windowSize();
    for (SlotWorld* column : {&leftSlotWorld, &rightSlotWorld})
      column->calcPropertiesThatDependOnCanvas(pane.left(), pane.top(), pane.height(), pane.width(),
                                               window.width(), window.height());
    fineLineCreation();
    // Recorded after the build has gone through, so heldNamesFit compares with the geometry the
    // names were really placed for.
    builtPane_ = pane;
    builtWindow_ = window;
  } catch (...) {
    // Without this reset a failed build would leave the flag set, and every later build would be
    // refused.
    building_ = false;
    throw;
  }
  building_ = false;
  ++builds_;
  // Messages wait until the flag is down, so a rebuild asked for while a box is open is not
  // dropped on its account.
  showGatheredMessages();
}

// The order matters: the tables must be filled before settle shifts their rows, and both labels
// and lines read the settled heights. Drawn earlier, the lines would end where the names no longer
// are.
void LabelPlacement::fineLineCreation() {
  establishLabTxtControlAndTheirHome();
  LabelBuild::settle(leftSlotWorld);
  LabelBuild::settle(rightSlotWorld);
  positionLeftLabTxtControl();
  positionRightLabTxtControl();
  DrawLabelLines();
}

// For callers whose old labels are already erased. The flag is tested before rebuildGrid, which
// would otherwise empty the grid and columns under the running build. False means that nothing was
// done.
bool LabelPlacement::buildFromGrid() {
  if (building_) return false;
  rebuildGrid();
  createLinesLabelsFromScratch();
  return true;
}

bool LabelPlacement::rebuildLabels() {
  // Tested here as well as in buildFromGrid, because erasing would already take the rows away from
  // a running build.
  if (building_) return false;
  eraseOutdatedLabelRelatedData();
  return buildFromGrid();
}

void LabelPlacement::showGatheredMessages() {
  for (const QString& message : names_.takeMessages()) UiServices::instance().messageBox(message);
}

// The stored value is 0 when there is nothing to erase, 1 to 8 for the orientation the names were
// built in, and -1 or 30 when the held names are out of date. The last two equal no pane
// orientation, so the next switch-on erases and rebuilds.
void LabelPlacement::storeOrientation() { labelOrientation = host_.paneOrientation(); }

// Comparing the whole rectangle also catches a pane that moved without changing size. A changed
// set of dots is not seen here; shownDotsChanged marks that through the stored orientation.
bool LabelPlacement::heldNamesFit() const {
  return labelOrientation == host_.paneOrientation() && builtPane_ == host_.paneRect() &&
         builtWindow_ == host_.windowSize();
}

// ---------------------------------------------------------------- names switch

void LabelPlacement::cbLabel_Action() {
  try {
    host_.setSquaresVisible(host_.cbLabelTicked() && host_.cbLabelVisible());
    if (host_.cbLabelTicked()) {
      host_.setLabelStatus(3);
      // Nothing is held, so there is nothing to erase. Here as in the other branches the pane is
      // refitted before the build, because the grid and the margins are measured from it.
      if (labelOrientation == 0) {
        host_.resizedSpaceForCanvas();
        buildFromGrid();
        storeOrientation();
      } else if (labelOrientation == host_.paneOrientation()) {
        host_.resizedSpaceForCanvas();
        // The pane may have moved or changed size while the names were off (the full-window
        // view comes and goes): names held for another place would point beside their dots.
        if (heldNamesFit()) {
          InvisibleVisibleLinesLabels(true);
        } else {
          eraseOutdatedLabelRelatedData();
          buildFromGrid();
          storeOrientation();
        }
      } else {
        eraseOutdatedLabelRelatedData();
        host_.resizedSpaceForCanvas();
        buildFromGrid();
        storeOrientation();
      }
    } else {
      host_.setLabelStatus(1);
      if (host_.winDeityOpen()) host_.showPaletteLabelButton();
      host_.resizedSpaceForCanvas();
      // Hides the names but keeps them, together with their stored orientation. Switching off and
      // on with the same orientation, pane and window just shows them again, without a new build.
      InvisibleVisibleLinesLabels(false);
    }
    host_.labelCheckboxVisibility();
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchControl(kWindow, "cbLabel", "Action");
  }
}

void LabelPlacement::InvisibleVisibleLinesLabels(bool show) {
  try {
    if (lnLabel_->count() - 1 != lastLineSegmentIndex)
      UiServices::instance().messageBox(
          QStringLiteral("Problem with knowing how many line segments: VisibleLabelLines"));
    // Highest member index of the column, -1 when it has no rows. The loop below then skips that
    // column, so its unused member 0 stays hidden.
    const qint64 nL = leftSlotWorld.numSlot - 1;
    const qint64 nR = rightSlotWorld.numSlot - 1;
    // Nothing built means nothing to show or hide; a build of a single segment counts.
    if (nL < 0 && nR < 0) return;
    // Segment 0 stands for the state of all lines and labels, as they are switched together; if it
    // already matches, there is nothing to do.
    if (lnLabel_->lnLabel(0)->visible == show) return;
    for (qint64 n = lastLineSegmentIndex; n >= 0; --n)
      if (LeaderSegment* s = lnLabel_->lnLabel(static_cast<int>(n))) s->visible = show;
    lnLabel_->update();
    for (auto [n, set] : {std::pair{nL, stLabLeft_}, {nR, stLabRight_}})
      for (qint64 k = n; k >= 0; --k)
        if (QLabel* label = set->member(static_cast<int>(k))) label->setVisible(show);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "InvisibleVisibleLinesLabels"));
  }
}

// Status 3 means names on, status 1 names off. With the palette open, status 1 offers its button
// in place of the check box; without it the check box shows in both states. The squares go with
// status 3 alone.
LabelPlacement::ControlsVisibility LabelPlacement::checkboxVisibility(qint64 labelStatus,
                                                                      bool winDeityOpen) {
  ControlsVisibility v;
  if (winDeityOpen) {
    v.bbLabel = labelStatus == 1;
    v.cbLabel = labelStatus == 3;
    v.squares = labelStatus == 3;
  } else {
    v.squares = labelStatus == 3;
    v.cbLabel = labelStatus == 1 || labelStatus == 3;
  }
  return v;
}

// ---------------------------------------------------------------- choosing by name

bool LabelPlacement::chooseByName(const SlotWorld& column, int index) {
  const Str1Int7Array& table = column.as1i7TxtNowHomeNxNyDxDyID;
  // A name without a row, or whose dot is no longer shown, chooses nothing.
  if (index < 0 || index > table.uBound()) return false;
  host_.chooseDotByID(table.get8(index));
  return false;
}

bool LabelPlacement::stLabLeft_MouseDown(int index) {
  try {
    return chooseByName(leftSlotWorld, index);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "stLabLeft", "MouseDown"));
  }
  return false;
}

bool LabelPlacement::stLabRight_MouseDown(int index) {
  try {
    return chooseByName(rightSlotWorld, index);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "stLabRight", "MouseDown"));
  }
  return false;
}

// ---------------------------------------------------------------- colour squares

void LabelPlacement::squC_Label_Open() {
  try {
    host_.setSquareColour(1, LeaderLineColours::startColour(1));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "squC_Label1", "Open"));
  }
  host_.setSquareColour(2, LeaderLineColours::startColour(2));
}

// Changes one square, then carries the change over to the lines already drawn, so no rebuild is
// needed. The old colours must be read before the switch, since they are the key by which the
// segments are found.
bool LabelPlacement::squareClicked(int square, Qt::KeyboardModifiers keys) {
  using namespace LeaderLineColours;
  const int other = square == 1 ? 2 : 1;
  const QRgb thisOld = host_.squareColour(square);
  const QRgb otherOld = host_.squareColour(other);
  switch (actionFor(keys)) {
    case Action::Forward:
      host_.setSquareColour(square, step(square, thisOld, 1));
      break;
    case Action::Backward:
      host_.setSquareColour(square, step(square, thisOld, -1));
      break;
    case Action::Picker: {
      // A cancelled picker leaves the colour it was given.
      QRgb picked = thisOld;
      host_.pickColour(picked);
      host_.setSquareColour(square, picked);
      break;
    }
    case Action::Match:
      // Matching sets the other square, not the clicked one: a match on square 1 leaves its colour
      // alone and derives a new one for square 2.
      host_.setSquareColour(other, matchFor(square, thisOld));
      break;
  }
  // Read back from the host, so the lines take the colour the square now reports. An action sets
  // one square; for the one left as it was, the old and new colours are equal and its replacement
  // changes nothing.
  const QRgb thisNew = host_.squareColour(square);
  const QRgb otherNew = host_.squareColour(other);
  // A segment follows a square by its colour alone.
  for (int i = 0; i < lnLabel_->count(); ++i) {
    LeaderSegment* s = lnLabel_->lnLabel(i);
    if (s->colour == thisOld) s->colour = thisNew;
    if (s->colour == otherOld) s->colour = otherNew;
  }
  RefreshLineColor();
  return false;
}

bool LabelPlacement::squC_Label1_MouseDown(Qt::KeyboardModifiers keys) {
  try {
    return squareClicked(1, keys);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "squC_Label1", "MouseDown"));
  }
  return false;
}

bool LabelPlacement::squC_Label2_MouseDown(Qt::KeyboardModifiers keys) {
  try {
    return squareClicked(2, keys);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "squC_Label2", "MouseDown"));
  }
  return false;
}

void LabelPlacement::RefreshLineColor() {
  try {
    lnLabel_->update();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "RefreshLineColor"));
  }
}

// ---------------------------------------------------------------- window events

void LabelPlacement::afterTurn() {
  if (host_.cbLabelTicked()) {
    rebuildLabels();
    storeOrientation();
  } else {
    labelOrientation = -1;
  }
}

void LabelPlacement::afterResize() {
  if (!host_.cbLabelTicked()) {
    labelOrientation = -1;
    return;
  }
  // A running timer is not restarted. Size changes at 0, 5 and 10 ms lead to one rebuild at about
  // 16 ms, which reads the size as it is then; restarting each time would put the rebuild off for
  // as long as the changes keep coming.
  if (!rebuildTimer_.isActive()) rebuildTimer_.start(kResizeRebuildMs);
}

void LabelPlacement::runPendingRebuild() {
  // Stopping first means a direct call also uses up the waiting rebuild instead of leaving a
  // second one to follow.
  rebuildTimer_.stop();
  try {
    // The tick is tested again there, so names switched off during the wait are marked out of date
    // instead of rebuilt.
    afterTurn();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "Resized"));
  }
}

void LabelPlacement::afterLanguageChange() {
  if (host_.cbLabelTicked() && host_.cbLabelVisible()) {
    // The texts are looked up during a build, so the new language needs a full rebuild.
    rebuildLabels();
    storeOrientation();
  }
}

void LabelPlacement::afterPictureChange() {
  if (host_.cbLabelTicked()) {
    // Erased even while the check box is hidden, so the names of the previous picture do not stay
    // on screen.
    eraseOutdatedLabelRelatedData();
    if (host_.cbLabelVisible()) {
      buildFromGrid();
      storeOrientation();
    }
  } else {
    // Lies outside the orientations 1 to 8 and is not 0, so the next switch-on erases what is held
    // and builds anew.
    labelOrientation = 30;
  }
}

void LabelPlacement::shownDotsChanged() {
  if (host_.cbLabelTicked()) {
    rebuildLabels();
    storeOrientation();
  } else {
    // Orientation and pane may be unchanged here, so without this mark the next switch-on would
    // show the names of the former dots.
    labelOrientation = -1;
  }
}

void LabelPlacement::clearForNewSeries() {
  // With 0 the next switch-on builds without erasing, which is why everything held has to be
  // erased here.
  labelOrientation = 0;
  EraseLabelLines();
  eraseLabTxtControl();
  eraseOutdatedLabelRelatedData();
}
