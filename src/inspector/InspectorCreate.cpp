// Dot size, dot creation, text labels and the colour swatch of the text labels.
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "app/AppWindows.h"
#include "canvas/AnaCanvas.h"
#include "canvas/Dot.h"
#include "canvas/Dtxt.h"
#include "canvas/PaneGeometry.h"
#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "controls/squColor.h"
#include "inspector/Inspector.h"
#include "inspector/RecentObjects.h"
#include "inspector/ShapeControl.h"
#include "inspector/TextColorCycle.h"
#include "platform/UiServices.h"

namespace {
// Entry i is the diameter behind sizeSquares[i] and sizeOvals[i], so this order must match that of
// the two control arrays.
constexpr int kDiameters[8] = {7, 9, 11, 15, 19, 23, 29, 37};
}  // namespace

// Paints from dotDiameter and dotColor, so callers set those first. All shapes go white before the
// match is filled, which clears the earlier choice; a diameter outside kDiameters leaves no oval
// coloured.
void Inspector::highlightChosenSize() {
  const QColor chosen = dotColor;
  for (int i = 0; i < 8; ++i) {
    sizeSquares[i]->setFillColor(Qt::white);
    sizeOvals[i]->setFillColor(Qt::white);
  }
  for (int i = 0; i < 8; ++i) {
    if (kDiameters[i] != dotDiameter) continue;
    sizeSquares[i]->setFillColor(Qt::white);
    sizeOvals[i]->setFillColor(chosen);
  }
}

// The diameter stays in force for later dots, since createDot resets the colour but not the size.
bool Inspector::sizeSquare_MouseDown(int diameter) {
  dotDiameter = diameter;
  highlightChosenSize();
  return false;
}

// Hands out a pointer to the Inspector's own list, so changes made through it last. Categories
// outside 7 to 18 give null, which the caller must test.
Str1Int1Array* Inspector::recentListFor(qint64 categoryNumber) {
  switch (categoryNumber) {
    case 7:
      return &recentMus;
    case 8:
      return &recentTen;
    case 9:
      return &recentFas;
    case 10:
      return &recentBon;
    case 11:
      return &recentJoi;
    case 12:
      return &recentNer;
    case 13:
      return &recentArt;
    case 14:
      return &recentVei;
    case 15:
      return &recentDuc;
    case 16:
      return &recentSol;
    case 17:
      return &recentCav;
    case 18:
      return &recentSpa;
    default:
      return nullptr;
  }
}

// Tells the user and returns null when there is no usable pane, so callers just stop. A pane that
// is returned has a positive width and height, which callers pass on to the new dot or label.
AnaCanvas* Inspector::paneForCreating(const QString& what) {
  const auto& mainCanvas = AppWindows::hooks().mainCanvas;
  AnaCanvas* pane = mainCanvas ? mainCanvas() : nullptr;
  // Without a picture a new dot or label would belong to no picture.
  if (!pane || !pane->hasShownPicture() || pane->indexPictInfo < 0 || pane->width() <= 0 ||
      pane->height() <= 0) {
    UiServices::instance().messageBox("Show a picture in the main window before creating " + what);
    return nullptr;
  }
  return pane;
}

// A refusal still runs the tail: the dot colour returns to black and the lists are deselected,
// while only a dot really made is recorded as recent.
void Inspector::createDot(bool onOldSpot, qint64 capIndex) {
  bool made = false;
  if (recordID == -1) {
    UiServices::instance().messageBox("Select anatomy object before creating a dot");
  } else if (AnaCanvas* pane = paneForCreating("a dot")) {
    double relX = 0.5, relY = 0.5;
    // Zero in either coordinate counts as no remembered spot: (0, 0.3) gives the centre (0.5,
    // 0.5), not the pane's edge.
    if (onOldSpot && pane->lastRelativeX != 0 && pane->lastRelativeY != 0) {
      relX = pane->lastRelativeX;
      relY = pane->lastRelativeY;
    }
    const int w = pane->width(), h = pane->height();
    auto dot = std::make_shared<Dot>(int(dotDiameter), relX, relY, w, h, int(typeID), recordID);
    // The relative place is one of the picture as stored; the pane may show it turned.
    const QPoint at = PaneGeometry::toPane(pane->orientation, relX, relY, w, h);
    dot->x = at.x();
    dot->y = at.y();
    pane->returnChosenDotToNormal();
    if (AppWindows::hooks().showNewDotName) AppWindows::hooks().showNewDotName(choiceName);
    pane->AddDot(dot);
    if (pane->PrepareBuffer()) pane->redraw_ac(0, 0, w, h);
    // The new dot shows at once.
    pane->update();
    made = true;
  }
  dotColor = QColor(Qt::black);
  highlightChosenSize();
  if (made) {
    // A typeID without a recent list still gets its dot; it is just not recorded.
    if (Str1Int1Array* recent = recentListFor(typeID))
      RecentObjects::record(*recent, choiceName, recordID, capIndex);
  }
  deselectAllListboxes();
}

void Inspector::pbCreateDot_Action() { createDot(false, RecentObjects::kCapCreateDot); }

void Inspector::pbCreateDotOldSpot_Action() { createDot(true, RecentObjects::kCapDotOnSpot); }

void Inspector::pbDtxt_Action() {
  try {
    const QString typed = efDtxt->text();
    // Cleared before any check, so the typed text is gone even when no label can be made.
    efDtxt->clear();
    // A pasted text is cut to a label's length, so it cannot ask for a huge picture.
    const QString text = typed.trimmed().left(Dtxt::kMaxTextLength);
    // Blank input ends here quietly, before paneForCreating could show its message.
    if (text.isEmpty()) return;
    AnaCanvas* pane = paneForCreating("a text label");
    if (!pane) return;
    const qint64 height =
        GeneralMethods::riIfEvenAddOne(GeneralMethods::riHeightDrawStringBold("System", 14));
    // The width is rounded up before it becomes a whole number: a text 40.2 pixels wide counts as
    // 41, where plain conversion would give 40.
    const qint64 width = GeneralMethods::riIfEvenAddOne(
        qint64(std::ceil(GeneralMethods::rdWidthDrawStringBold("System", 14, text))));
    const int w = pane->width(), h = pane->height();
    // The box a new label gets stays within a label's largest box (both sides odd).
    const int boxWidth = int(std::min<qint64>(width, Dtxt::kMaxBoxWidth));
    const int boxHeight = int(std::min<qint64>(height, Dtxt::kMaxBoxHeight));
    auto label = std::make_shared<Dtxt>(boxWidth, boxHeight, "System", squC_Text->MyColor, text,
                                        0.5, 0.5, w, h);
    pane->AddDtxt(label);
    if (pane->PrepareBuffer()) pane->redraw_ac(0, 0, w, h);
    pane->update();
  } catch (RuntimeException&) {
    reportShort("pbDtxt Action");
  }
}

void Inspector::squC_Text_Open() {
  try {
    squC_Text->MyColor = TextColorCycle::kStart;
    squC_Text->DefaultColor = squC_Text->MyColor;
    squC_Text->TurnMyColor();
  } catch (RuntimeException&) {
    reportShort("squC_Text Open");
  }
}

// Shift wins over Alt and Meta because it is tested first. A picked colour outside the cycle makes
// the next step in either direction land on TextColorCycle::kOutside.
bool Inspector::squC_Text_MouseDown(Qt::KeyboardModifiers keys) {
  try {
    if (keys.testFlag(Qt::ShiftModifier))
      squC_Text->MyColor = UiServices::instance().pickColor("Pick Color", squC_Text->MyColor);
    else if (keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::MetaModifier))
      squC_Text->MyColor = TextColorCycle::previous(squC_Text->MyColor);
    else
      squC_Text->MyColor = TextColorCycle::next(squC_Text->MyColor);
    squC_Text->TurnMyColor();
  } catch (RuntimeException&) {
    reportShort("squC_Text MouseDown");
  }
  return false;
}
