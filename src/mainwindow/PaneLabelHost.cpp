/*
 * Answers questions about an image pane and its window from the live widgets. Both are held by
 * QPointer, so once the pane is destroyed the queries fall back to an empty rectangle, no dots and
 * orientation 0. Choosing a dot is the one call here that changes the pane.
 */
#include "mainwindow/PaneLabelHost.h"

#include <QColorDialog>

#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"

PaneLabelHost::PaneLabelHost(AnaCanvas* pane, QWidget* window) : pane_(pane), window_(window) {}

QRect PaneLabelHost::paneRect() const {
  if (!pane_) return {};
  // geometry() is relative to the pane's direct parent, so a pane nested deeper is mapped into
  // window coordinates to match windowSize().
  if (window_ && pane_->parentWidget() != window_ && window_->isAncestorOf(pane_))
    return QRect(pane_->mapTo(window_, QPoint(0, 0)), pane_->size());
  return pane_->geometry();
}

QSize PaneLabelHost::windowSize() const { return window_ ? window_->size() : QSize(); }

QList<LabelDot> PaneLabelHost::shownDots() const {
  QList<LabelDot> out;
  if (!pane_) return out;
  out.reserve(pane_->aDot.size());
  for (const DotPtr& d : pane_->aDot)
    if (d) out.append({d->x, d->y, d->scaleDiaDot, d->recordID, d->idDot});
  return out;
}

int PaneLabelHost::paneOrientation() const { return pane_ ? pane_->orientation : 0; }

qint64 PaneLabelHost::languageChosen() const {
  if (language >= 0) return language;
  if (App* app = App::instance(); app && app->recentMemory)
    return app->recentMemory->languageChosen;
  return 0;
}

bool PaneLabelHost::chooseDotByID(qint64 idDot) {
  if (!pane_) return false;
  DotPtr found;
  for (const DotPtr& d : pane_->aDot)
    if (d && d->idDot == idDot) {
      found = d;
      break;
    }
  if (!found) return false;
  // The search comes first, so an unknown id leaves the earlier choice alone. The old dot is reset
  // before chosenDot is overwritten.
  pane_->returnChosenDotToNormal();
  pane_->chosenDot = found;
  found->createChosenPic(50);
  pane_->refreshDot(found);
  pane_->tellMyWindowAnatomyName();
  pane_->lastChosenTableNum = found->table;
  pane_->lastChosenRecordID = found->recordID;
  return true;
}

// Square 2 uses entry 1; any other number falls to entry 0, so the index stays in range.
QRgb PaneLabelHost::squareColour(int square) const { return colours[square == 2 ? 1 : 0]; }

void PaneLabelHost::setSquareColour(int square, QRgb colour) {
  colours[square == 2 ? 1 : 0] = colour;
}

bool PaneLabelHost::pickColour(QRgb& colour) {
  const QColor chosen =
      QColorDialog::getColor(QColor::fromRgb(colour), window_, QStringLiteral("Pick Color"));
  if (!chosen.isValid()) return false;
  colour = chosen.rgb();
  return true;
}
