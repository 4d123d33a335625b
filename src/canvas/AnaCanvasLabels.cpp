// Choosing the dot of the object last chosen again, and the shown text labels: adding,
// refreshing and rendering them again.
#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "common/ErrorHandling.h"
#include "common/RuntimeException.h"
#include "platform/UiServices.h"

// ---------------------------------------------------------------- choosing again

void AnaCanvas::makeChosenDotFromTableRecord() {
  if (lastChosenTableNum == -1 || lastChosenRecordID == -1) return;
  for (int i = 0; i < aDot.size(); ++i) {
    // Held by value: bringing it to the front moves it within aDot.
    const DotPtr d = aDot.at(i);
    if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
    if (d->table != lastChosenTableNum || d->recordID != lastChosenRecordID) continue;
    chosenDot = d;
    d->createChosenPic(50);
    refreshDot(d);
    BringToFront(d);
    break;
  }
  tellMyWindowAnatomyName();
}

void AnaCanvas::shownItemsChanged() {
  if (holdShownItemsChanged_ > 0 || !host()) return;
  host()->labelsChanged();
}

// ---------------------------------------------------------------- labels

void AnaCanvas::AddDtxt(DtxtPtr t) {
  try {
    if (!t) throw NilObjectException(QStringLiteral("No label to add."));
    for (int i = static_cast<int>(aDtxt.size()) - 1; i >= 0; --i)
      if (aDtxt.at(i) == t) return;
    aDtxt.append(std::move(t));
    shownItemsChanged();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "AddDtxt"));
  }
}

void AnaCanvas::refreshDtxt(DtxtPtr t) {
  try {
    if (!t) throw NilObjectException(QStringLiteral("No label to refresh."));
    // Before the first paint there is nothing to patch: the paint composes it all.
    if (!mBuffer.isNull()) {
      const QRect box = boxOf(*t);
      redraw_ac(box.x(), box.y(), box.width(), box.height());
    }
    update();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox(QStringLiteral("Exception: AnaCanvas refreshDtxt"));
  }
}

void AnaCanvas::RedrawAllDtxtOnCanvas() {
  try {
    // A copy: the list stays the same while it is walked, whatever a refresh does.
    const QList<DtxtPtr> labels = aDtxt;
    for (const DtxtPtr& t : labels) {
      if (!t) throw NilObjectException(QStringLiteral("A shown label is missing."));
      t->CreateDtxtImage(14);
      refreshDtxt(t);
    }
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox(QStringLiteral("Exception: AnaCanvas RedrawAllDtxtOnCanvas"));
  }
}

void AnaCanvas::copy_XMLdataTo_aDtxtData(int, int, int, int, const QString&, const QColor&,
                                         const QString&, double, double) {}
