// The editing side of the image pane: the shown dot list, choosing, dragging and deleting with
// the pointer, the per-picture store of dots and labels, and the dot-data file export.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/DotDataFile.h"
#include "canvas/Pictures.h"
#include "common/BoundedInput.h"
#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/RuntimeException.h"
#include "database/SpecificMethods.h"
#include "database/oneAnaObjRecord.h"
#include "platform/Clock.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"

namespace {
// Goes through UiServices, so the handlers below can report a failure without naming a dialog
// class.
void message(const QString& text) { UiServices::instance().messageBox(text); }

// A link's target may lie anywhere: the export never writes through it.
QString linkRefusal(const QString& link) {
  return QStringLiteral("Nothing was saved: ") + link +
         QStringLiteral(
             " is a symbolic link, and the dot data is never written through a link. "
             "Put the file itself in the series folder in place of the link, then "
             "save again.");
}
}  // namespace

// ---------------------------------------------------------------- shown dot list

void AnaCanvas::AddDot(DotPtr d) {
  // Adds by identity: a second call with the same object is a no-op that does not tell the window,
  // while another Dot with equal values counts as new. A null dot is reported here and does not
  // reach the caller. Nothing is drawn, so callers redraw themselves.
  try {
    if (!d) throw NilObjectException(QStringLiteral("No dot to add."));
    for (int i = static_cast<int>(aDot.size()) - 1; i >= 0; --i)
      if (aDot.at(i) == d) return;
    // Appending puts the dot on top, because the list order is the drawing order and dotHit
    // searches from the end.
    aDot.append(d);
    shownItemsChanged();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "AddDot"));
  }
}

// The dot is built for the pane's present width and height. A failure while building it passes to
// the caller; only failures inside AddDot are reported there.
void AnaCanvas::makeDotAndAddToList(int diameter, int relX, int relY, int table, qint64 recordID) {
  AddDot(std::make_shared<Dot>(diameter, static_cast<double>(relX), static_cast<double>(relY),
                               width(), height(), table, recordID));
}

// Finds the topmost dot whose visible part lies under the pointer, or null. The list is walked
// backwards because later dots are painted over earlier ones. A transparent corner of a dot lets
// the search go on to the dots beneath it. A missing dot or picture ends the whole search with
// null, which Event_MouseDown then treats as a miss.
DotPtr AnaCanvas::dotHit(int x, int y) {
  try {
    for (int i = static_cast<int>(aDot.size()) - 1; i >= 0; --i) {
      const DotPtr& d = aDot.at(i);
      if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
      const int half = d->diaDot / 2;
      // A cheap box test before the pixel is read. The comparison is strict: with a diameter of
      // 20, half is 10 and the pointer may be at most 9 pixels from the centre on either axis.
      if (!(std::abs(x - d->x) < half && std::abs(y - d->y) < half)) continue;
      if (!d->dotImage || d->dotImage->isNull())
        throw NilObjectException(QStringLiteral("A shown dot has no picture."));
      // Turns pane coordinates into picture coordinates, whose origin is the box's top left
      // corner. For a dot centred at x 100 with half 10, a pointer at 105 reads picture column 15.
      const QPoint at(x - d->x + half, y - d->y + half);
      // The picture may be smaller than the diameter suggests; reading a pixel outside it is not
      // allowed.
      if (!d->dotImage->rect().contains(at)) continue;
      // The mask's grey is 255 - alpha; a grey of 128 or less is where the dot shows.
      if (255 - qAlpha(d->dotImage->pixel(at)) <= 128) return d;
    }
    return nullptr;
  } catch (const RuntimeException&) {
    ErrorHandling::StarCatch("AnaCanvas", "dotHit");
    return nullptr;
  }
}

// Moves the dot to the end of the list, which makes it both the last one painted and the first one
// dotHit tries. A dot that is not in the list is left alone. The new order is also what
// copy_aDotTo_aDotData stores. The window is not told.
void AnaCanvas::BringToFront(DotPtr d) {
  try {
    for (int i = static_cast<int>(aDot.size()) - 1; i >= 0; --i) {
      if (aDot.at(i) != d) continue;
      aDot.removeAt(i);
      aDot.append(d);
      refreshDot(d);
      // The list was changed inside the loop, so the walk must stop here.
      return;
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "BringToFront"));
  }
}

// Removes a shown dot and clears the choice, whichever dot was chosen and even when d is not in
// the list. A null d changes nothing at all. The parameter is a shared pointer of its own, so the
// dot outlives both its removal and the reset of chosenDot.
void AnaCanvas::deleteDot(DotPtr d) {
  if (!d) return;
  const int at = static_cast<int>(aDot.indexOf(d));
  if (at >= 0) {
    // The box is taken first, and the redraw comes after the removal, so that the region is
    // composed without the dot.
    const QRect box = boxOf(*d);
    aDot.removeAt(at);
    if (!mBuffer.isNull()) redraw_ac(box.x(), box.y(), box.width(), box.height());
    update();
    shownItemsChanged();
  }
  chosenDot = nullptr;
  lastChosenRecordID = -1;
  lastChosenTableNum = -1;
}

// ---------------------------------------------------------------- choosing

void AnaCanvas::chooseDot(DotPtr d, bool withTwins) {
  // The order matters. The dot chosen before must get its normal look while chosenDot still refers
  // to it, and chosenDot must be the new dot before the twins are looked up and the window is
  // told. The caller passes a dot that is not null; it is not checked here.
  returnChosenDotToNormal();
  lastChosenRecordID = -1;
  lastChosenTableNum = -1;
  d->createChosenPic(50);
  refreshDot(d);
  BringToFront(d);
  chosenDot = d;
  // Twins are marked unless the host reports developer mode; a pane without a host marks them too.
  // The old twins go back to normal first, which may also reset the new dot if it was one of them.
  // Since the new twin list includes the chosen dot itself, twinDotsShowAsChosen then gives it the
  // chosen look again.
  if (withTwins && !(host() && host()->developerEnabled())) {
    returnTwinDotsToNormal();
    twinDotsEstablishWhichAre();
    twinDotsShowAsChosen();
  }
  tellMyWindowAnatomyName();
  // Set last: while the window is being told, both values are still −1. They let the same object
  // be found again on another picture, where this Dot object is not shown.
  lastChosenTableNum = d->table;
  lastChosenRecordID = d->recordID;
}

// Decides what a press means and answers whether a drag may follow, which happens only with
// SpecificMethods::omnipotent set. Labels are tried before dots. With omnipotent set, a plain
// press chooses and grabs, and a press with a modifier resizes; without it, a plain press chooses
// a dot together with its twins. A failure answers false, so no gesture starts.
bool AnaCanvas::Event_MouseDown(int x, int y, Qt::KeyboardModifiers keys) {
  try {
    gestureMoved_ = false;
    const bool omni = SpecificMethods::omnipotent;
    if (!aDtxt.isEmpty()) {
      const DtxtPtr label = dtxtHit(x, y);
      if (label) {
        // Event_MouseDrag moves by the difference from this point, so it has to be recorded before
        // the press returns true.
        mLastX = x;
        mLastY = y;
        chosenDtxt = label;
        returnChosenDotToNormal();
        lastChosenRecordID = -1;
        lastChosenTableNum = -1;
        tellMyWindowAnatomyName();
        // Without omnipotent a label cannot be grabbed: the press goes on to the dots, after
        // chosenDtxt is cleared again, so a dot beneath the label can still be chosen.
        if (omni) return true;
      }
    }

    // Drag and release prefer chosenDtxt over chosenDot, so a label left here from an earlier
    // press would be moved in place of the dot.
    chosenDtxt = nullptr;
    if (aDot.isEmpty()) return false;
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    // Option is Alt here; many window managers keep Alt-drag for themselves, so Ctrl also counts.
    const bool option =
        !shift && (keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::ControlModifier));
    const bool modifier = shift || option;

    DotPtr found = dotHit(x, y);
    bool nearestOnly = false;
    // No dot lies directly under the pointer, so the one with the nearest centre is taken. Of
    // several equally near, the strict comparison keeps the first in the list.
    if (!found) {
      // Only a dot nearer than 40 pixels counts, however small the pane.
      qint64 best = std::numeric_limits<qint64>::max();
      int bestIndex = -1;
      for (int i = 0; i < aDot.size(); ++i) {
        const DotPtr& d = aDot.at(i);
        if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
        const qint64 distance = GeneralMethods::riHypotenuse(d->x - x, d->y - y);
        if (distance < best) {
          best = distance;
          bestIndex = i;
        }
      }
      if (bestIndex >= 0 && best < 40) {
        found = aDot.at(bestIndex);
        nearestOnly = true;
      }
    }
    // Compared by idDot and not by object. With nothing chosen the result is false.
    const bool same = found && chosenDot && found->idDot == chosenDot->idDot;

    // A press away from all dots clears the choice, with or without a modifier, and the window
    // empties its names.
    if (!found) {
      returnChosenDotToNormal();
      lastChosenRecordID = -1;
      lastChosenTableNum = -1;
      tellMyWindowAnatomyName();
      return false;
    }
    // The next three tests leave the present choice as it is: a modifier counts only with
    // omnipotent, moving or resizing needs a direct hit and not just a near one, and choosing the
    // same dot again would change nothing.
    if (modifier && !omni) return false;
    if (omni && nearestOnly) return false;
    if (!omni && same) return false;
    if (!modifier && omni) {
      mLastX = x;
      mLastY = y;
      // A dot already chosen is not rendered again, but the press still returns true so that it
      // can be dragged. Twins are left out in this mode.
      if (!same) chooseDot(found, false);
      return true;
    }
    if (!modifier) {
      chooseDot(found, true);
      return false;
    }
    // Resizing replaces the Dot object, so a choice that refers to this dot is given up first and
    // the window is told. If the dot is already at its size limit it stays, unchosen and in its
    // normal look.
    if (same) {
      returnChosenDotToNormal();
      lastChosenRecordID = -1;
      lastChosenTableNum = -1;
      tellMyWindowAnatomyName();
    }
    // Direction 1 is the step up (Shift) and 2 the step down (Alt or Ctrl). The press ends here,
    // with no drag after it.
    UpDownDotSize(found, shift ? 1 : 2);
    return false;
  } catch (const RuntimeException&) {
    ErrorHandling::ShortCatch(QStringLiteral("Exception: AnaCanvas AnaCanvas: MouseDown"), true);
    return false;
  }
}

// ---------------------------------------------------------------- dragging and dropping

void AnaCanvas::Event_MouseDrag(int x, int y) {
  try {
    // Skips events that bring no movement; without this a mere click would set gestureMoved_ and
    // the release would report a change.
    if (x == mLastX && y == mLastY) return;
    const DtxtPtr label = chosenDtxt;
    const DotPtr dot = label ? nullptr : chosenDot;
    if (!label && !dot) return;
    const int oldX = label ? label->x : dot->x;
    const int oldY = label ? label->y : dot->y;
    // Moves by the pointer's step and not to the pointer itself, so the grab point is kept. A dot
    // at x 100 grabbed at 103 and dragged to 110 goes to 107, still 3 pixels left of the pointer.
    const int nx = oldX + (x - mLastX);
    const int ny = oldY + (y - mLastY);
    // Brings the buffer to the pane's present size and density. Its answer is not needed, because
    // the redraw below checks for a null buffer.
    PrepareBuffer();
    int left, top, boxWidth, boxHeight;
    if (label) {
      // Halves to the nearest whole number, halves upward.
      const int hx = (label->sizeWidth + 1) / 2;
      const int hy = (label->sizeHeight + 1) / 2;
      left = std::min(oldX, nx) - hx;
      top = std::min(oldY, ny) - hy;
      boxWidth = std::max(oldX, nx) + hx - left;
      boxHeight = std::max(oldY, ny) + hy - top;
    } else {
      const int h = dot->diaDot / 2;
      // The region spans the old box and the new one. With diameter 21 and a move from x 100 to
      // 107, h is 10, left is 90 and the width is 107 - 10 + 21 - 90 = 28, which reaches the new
      // box's right side at 118.
      left = std::min(oldX, nx) - h;
      top = std::min(oldY, ny) - h;
      boxWidth = std::max(oldX, nx) - h + dot->diaDot - left;
      boxHeight = std::max(oldY, ny) - h + dot->diaDot - top;
    }
    // Stored as a fraction of the picture as stored, whatever the view's orientation.
    const QPointF rel = PaneGeometry::toRelative(orientation, nx, ny, width(), height());
    if (label) {
      label->x = nx;
      label->y = ny;
      label->relativeX = rel.x();
      label->relativeY = rel.y();
    } else {
      dot->x = nx;
      dot->y = ny;
      dot->relativeX = rel.x();
      dot->relativeY = rel.y();
    }
    if (!mBuffer.isNull()) redraw_ac(left, top, boxWidth, boxHeight);
    update();
    // The window is not told on every step; the release reads this flag and tells it once.
    gestureMoved_ = true;
    // Moved forward only after the step succeeded, so the next step is measured from here.
    mLastX = x;
    mLastY = y;
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas MouseDrag"));
  }
}

// Settles the item where the drag left it; the pointer's own position is not used. An item
// overlapping an edge is pulled inside, one whose centre is still outside after that is deleted,
// and otherwise the final relative position is stored.
void AnaCanvas::Event_MouseUp(int, int) {
  try {
    const DtxtPtr label = chosenDtxt;
    const DotPtr dot = label ? nullptr : chosenDot;
    if (!label && !dot) return;
    const int hw = label ? label->sizeWidth / 2 : dot->diaDot / 2;
    const int hh = label ? label->sizeHeight / 2 : dot->diaDot / 2;
    const int ew = label ? label->sizeWidth : dot->diaDot;
    const int eh = label ? label->sizeHeight : dot->diaDot;
    const int w = width();
    const int h = height();
    int x = label ? label->x : dot->x;
    int y = label ? label->y : dot->y;
    // Start values beyond the pane's far sides: each edge case below lowers them with std::min, so
    // they end as the top left corner of the region to redraw.
    int left = w;
    int top = h;
    const int boxWidth = std::max(ew + 1, 0);
    const int boxHeight = std::max(eh + 1, 0);
    bool moved = false;
    // Pulled in when at least three pixels of the box are still inside. With diameter 20, hw is
    // 10: a centre at x 5 or −7 moves to 11, which leaves a one-pixel margin, while −8 fails the
    // test (−8 + 10 is not above 2) and leads to deletion below. The other three edges mirror
    // this.
    if (x < hw && x + hw > 2) {
      x = hw + 1;
      left = std::min(0, left);
      top = std::min(y - hh, top);
      moved = true;
    }
    if (y < hh && y + hh > 2) {
      y = hh + 1;
      left = std::min(x - hw, left);
      top = std::min(0, top);
      moved = true;
    }
    // The far edges are tested after the near ones and see the values already corrected. In a pane
    // smaller than the item, the bottom and right edges therefore have the last word.
    if (y > h - hh && y - hh < h - 2) {
      y = h - hh - 1;
      left = std::min(x - hw, left);
      top = std::min(h - 1 - eh, top);
      moved = true;
    }
    if (x > w - hw && x - hw < w - 2) {
      x = w - hw - 1;
      left = std::min(w - 1 - ew, left);
      top = std::min(y - hh, top);
      moved = true;
    }
    if (label) {
      label->x = x;
      label->y = y;
    } else {
      dot->x = x;
      dot->y = y;
    }
    // The centre is still outside, so the item was dropped off the pane. DeleteDtxt and deleteDot
    // tell the window themselves, which is why shownItemsChanged is called only in the other
    // branch.
    if (x < 0 || x > w || y < 0 || y > h) {
      if (label) {
        DeleteDtxt(label);
      } else {
        deleteDot(dot);
        lastRelativeX = 0.5;
        lastRelativeY = 0.5;
      }
    } else {
      // Computed again from the corrected position, since the value stored during the drag may
      // belong to a place beyond the edge.
      const QPointF rel = PaneGeometry::toRelative(orientation, x, y, w, h);
      if (label) {
        label->relativeX = rel.x();
        label->relativeY = rel.y();
      } else {
        dot->relativeX = rel.x();
        dot->relativeY = rel.y();
        lastRelativeX = dot->relativeX;
        lastRelativeY = dot->relativeY;
      }
      // A press and release without movement changes nothing worth telling, unless the edge rule
      // moved the item.
      if (moved || gestureMoved_) shownItemsChanged();
    }
    gestureMoved_ = false;
    if (moved) {
      if (!mBuffer.isNull()) redraw_ac(std::max(0, left), std::max(0, top), boxWidth, boxHeight);
      update();
    }
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas MouseUp"));
  }
}

void AnaCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  gesture_ = Event_MouseDown(p.x(), p.y(), event->modifiers());
}

void AnaCanvas::mouseMoveEvent(QMouseEvent* event) {
  // Moves count only after a press that returned true; otherwise a drag could move a dot that was
  // merely chosen for viewing.
  if (!gesture_) return;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseDrag(p.x(), p.y());
}

void AnaCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!gesture_) return;
  // Cleared before the release is handled, so a move event arriving meanwhile no longer drags.
  gesture_ = false;
  const QPoint p = ScreenPixels::pixelUnder(event->position());
  Event_MouseUp(p.x(), p.y());
}

// ---------------------------------------------------------------- per-picture store

void AnaCanvas::copy_aDotTo_aDotData(int index) {
  // Stores the shown dots in a picture's record by copying values, which keeps the shown and
  // stored objects separate. An index past the end gives a message and returns, while a negative
  // index or a missing record raises an exception to the caller.
  if (index > aPictInfo.size() - 1) {
    message(QStringLiteral("Copy_aDotTo_aDotData passed an index that does not exist"));
    return;
  }
  if (index < 0 || !aPictInfo.at(index))
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(index));
  const PictInfoPtr& rec = aPictInfo.at(index);
  const int n = static_cast<int>(aDot.size()) - 1;
  // Takes a last index and not a count: −1 stands for no dots.
  rec->myDotPI_Redim(n);
  for (int k = 0; k <= n; ++k) {
    if (!aDot.at(k)) throw NilObjectException(QStringLiteral("A shown dot is missing."));
    aDot.at(k)->copyMeTo(rec->aDotPI.at(k).get());
  }
}

// The reverse of copy_aDotTo_aDotData, with the same treatment of bad indexes. The shown list is
// replaced by new objects and then filled from the record; drawing is left to the caller.
void AnaCanvas::copyTo_aDot_aDotData(int index) {
  if (index > aPictInfo.size() - 1) {
    message(QStringLiteral("copyTo_aDot_aDotData passed an index that does not exist"));
    return;
  }
  if (index < 0 || !aPictInfo.at(index))
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(index));
  const PictInfoPtr& rec = aPictInfo.at(index);
  const int n = static_cast<int>(rec->aDotPI.size()) - 1;
  aDotResize(n);
  // aDotResize reports its own failures and then leaves the old list, which may be shorter than
  // the record, hence the second bound.
  for (int k = 0; k <= n && k < aDot.size(); ++k) {
    if (!rec->aDotPI.at(k)) throw NilObjectException(QStringLiteral("A stored dot is missing."));
    aDot.at(k)->copyToMeFrom(rec->aDotPI.at(k).get());
  }
}

// Despite the name, no shown dot is kept: the list is replaced by placeholders numbered 0 to
// lastIndex, and −1 gives an empty list. It is built aside and swapped in at the end, so a failure
// leaves the old dots shown.
void AnaCanvas::aDotResize(int lastIndex) {
  try {
    QList<DotPtr> fresh;
    fresh.reserve(std::max(0, lastIndex + 1));
    for (int k = 0; k <= lastIndex; ++k) fresh.append(PictInfo::placeholderDot());
    aDot = std::move(fresh);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "aDotResize"));
  }
}

// Sorts the picture records, not their dots, by pictName with a Shell sort: five records are
// passed over with gaps 2 and 1. The comparison is case-sensitive, and records with equal names
// may change their relative order. All records are checked before the first swap, so a missing one
// leaves the order untouched. indexPictInfo is not adjusted.
void AnaCanvas::sort_aDotData() {
  QStringList keys;
  for (const PictInfoPtr& rec : std::as_const(aPictInfo)) {
    if (!rec) throw NilObjectException(QStringLiteral("A picture record is missing."));
    keys.append(rec->pictName);
  }
  const int count = static_cast<int>(keys.size());
  for (int gap = count / 2; gap >= 1; gap /= 2) {
    for (int j = gap; j < count; ++j) {
      for (int k = j - gap; k >= 0 && QString::compare(keys[k], keys[k + gap]) > 0; k -= gap) {
        keys.swapItemsAt(k, k + gap);
        // Keys and records are swapped together, so keys[k] keeps naming aPictInfo[k].
        aPictInfo.swapItemsAt(k, k + gap);
      }
    }
  }
}

void AnaCanvas::returnChosenDotToNormal() {
  if (!chosenDot) return;
  try {
    // The normal look is made and drawn before the reference is dropped. If either step fails,
    // chosenDot stays set. The last chosen table and record are not touched here; callers reset
    // them when the choice is really over.
    chosenDot->createRoutinePic(transparencyDot);
    refreshDot(chosenDot);
    chosenDot = nullptr;
  } catch (const RuntimeException&) {
    ErrorHandling::StarCatch("AnaCanvas", "returnChosenDotToNormal");
  }
}

// Fills a stored dot that must already exist, so the record's dot list has to be sized before.
// Indexes past the end give a message, negative ones or missing entries raise an exception.
void AnaCanvas::copy_XMLdataTo_aDotData(int pictIndex, int dotIndex, int center, int diaDot,
                                        qint64 idDot, qint64 recordID, double relativeX,
                                        double relativeY, int table) {
  if (pictIndex > aPictInfo.size() - 1) {
    message(QStringLiteral("copy_XMLdataTo_aDotData passed a index for aPict that does not exist"));
    return;
  }
  if (pictIndex < 0 || !aPictInfo.at(pictIndex))
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(pictIndex));
  const PictInfoPtr& rec = aPictInfo.at(pictIndex);
  if (dotIndex > rec->aDotPI.size() - 1) {
    message(QStringLiteral("copy_XMLdataTo_aDotData passed an index for aDot of aPict(") +
            QString::number(pictIndex) + QStringLiteral(") that does not exist"));
    return;
  }
  if (dotIndex < 0 || !rec->aDotPI.at(dotIndex))
    throw OutOfBoundsException(QStringLiteral("No dot %1 in the picture.").arg(dotIndex));
  Dot& d = *rec->aDotPI.at(dotIndex);
  d.center = center;
  d.diaDot = diaDot;
  d.idDot = idDot;
  d.recordID = recordID;
  d.relativeX = relativeX;
  d.relativeY = relativeY;
  d.table = table;
  // Plain fractions of the pane's present size, with neither the orientation code nor the scale
  // applied.
  d.x = Pictures::truncToInt(relativeX * width());
  d.y = Pictures::truncToInt(relativeY * height());
  d.fillDot = SpecificMethods::rcTypeNum2Color(table);
}

// ---------------------------------------------------------------- labels

QList<DtxtPtr> AnaCanvas::blankLabelsLike(const PictInfo* rec, int lastIndex) {
  QList<DtxtPtr> fresh;
  fresh.reserve(std::max(0, lastIndex + 1));
  for (int k = 0; k <= lastIndex; ++k) {
    if (!rec || k >= rec->aDtxtPI.size() || !rec->aDtxtPI.at(k))
      throw OutOfBoundsException(QStringLiteral("No stored label %1.").arg(k));
    const Dtxt& stored = *rec->aDtxtPI.at(k);
    fresh.append(std::make_shared<Dtxt>(stored.sizeWidth, stored.sizeHeight,
                                        QStringLiteral("System"), QColor(Qt::black), QString(), 0.0,
                                        0.0, 0, 0));
  }
  return fresh;
}

void AnaCanvas::aDtxtResize(int lastIndex) {
  try {
    // An index outside the series gives a null record, which is an error only if at least one
    // label is asked for. After a failure the shown labels stay as they were.
    const PictInfo* rec = indexPictInfo >= 0 && indexPictInfo < aPictInfo.size()
                              ? aPictInfo.at(indexPictInfo).get()
                              : nullptr;
    aDtxt = blankLabelsLike(rec, lastIndex);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "aDtxtResize"));
  }
}

void AnaCanvas::CopyTo_aDtxt_aDtxtData(int index) {
  if (index > aPictInfo.size() - 1) {
    message(QStringLiteral("copyTo_aDtxt_aDtxtData passed an index that does not exist"));
    return;
  }
  // Unlike the dot counterpart, a negative index or missing record ends in a message here and does
  // not reach the caller.
  try {
    if (index < 0 || !aPictInfo.at(index))
      throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(index));
    const PictInfoPtr rec = aPictInfo.at(index);
    const int n = static_cast<int>(rec->aDtxtPI.size()) - 1;
    // The blank labels take their picture sizes from the record copied from, whichever it is.
    aDtxt = blankLabelsLike(rec.get(), n);
    for (int k = 0; k <= n; ++k) aDtxt.at(k)->CopyToMeFrom(rec->aDtxtPI.at(k).get());
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas CopyTo_aDtxt_aDtxtData"));
  }
}

void AnaCanvas::Copy_aDtxtTo_aDtxtData(int index) {
  if (index > aPictInfo.size() - 1) {
    message(QStringLiteral("Copy_aDtxtTo_aDtxtData passed an index that does not exist"));
    return;
  }
  try {
    if (index < 0 || !aPictInfo.at(index))
      throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(index));
    const PictInfoPtr& rec = aPictInfo.at(index);
    const int n = static_cast<int>(aDtxt.size()) - 1;
    rec->myDtxtPI_Redim(n);
    // The second bound holds the copy to the slots the record really has after the resize.
    for (int k = 0; k <= n && k < rec->aDtxtPI.size(); ++k) {
      if (!aDtxt.at(k)) throw NilObjectException(QStringLiteral("A shown label is missing."));
      aDtxt.at(k)->CopyMeTo(rec->aDtxtPI.at(k).get());
    }
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas Copy_aDtxtTo_aDtxtData"));
  }
}

// The topmost label wins, as in dotHit, but any point inside the box counts, transparent or not.
// The strict test with whole halves lets a label 40 wide be hit up to 19 pixels from its centre.
DtxtPtr AnaCanvas::dtxtHit(int x, int y) {
  try {
    for (int i = static_cast<int>(aDtxt.size()) - 1; i >= 0; --i) {
      const DtxtPtr& t = aDtxt.at(i);
      if (!t) throw NilObjectException(QStringLiteral("A shown label is missing."));
      if (std::abs(x - t->x) < t->sizeWidth / 2 && std::abs(y - t->y) < t->sizeHeight / 2) return t;
    }
    return nullptr;
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas dtxtHit"));
    return nullptr;
  }
}

void AnaCanvas::DeleteDtxt(DtxtPtr t) {
  if (!t) return;
  try {
    const int at = static_cast<int>(aDtxt.indexOf(t));
    if (at >= 0) {
      // As in deleteDot, the box is read before the removal and drawn after it.
      const QRect box = boxOf(*t);
      aDtxt.removeAt(at);
      // Before the first paint there is nothing to patch: the paint composes it all.
      if (!mBuffer.isNull()) redraw_ac(box.x(), box.y(), box.width(), box.height());
      update();
      shownItemsChanged();
    }
    // The grabbed label is released even when t was not in the shown list; only a null t leaves it
    // grabbed.
    chosenDtxt = nullptr;
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas DeleteDtxt"));
  }
}

// ---------------------------------------------------------------- chosen object and twins

void AnaCanvas::tellMyWindowAnatomyName() {
  try {
    // Only a window that holds the pane is told; a pane standing alone has no names to show.
    if (!host()) return;
    // The host may answer null. The record is then neither filled nor emptied, but the window is
    // still asked to refresh its display.
    oneAnaObjRecord* record = host()->chosenAnatomyObject();
    if (chosenDot) {
      if (record) record->fillUp_Univ(chosenDot->recordID);
      if (SpecificMethods::informationWindowExists()) host()->displayAnaInfoInExistant_winInform();
    } else if (record) {
      record->emptyAll();
    }
    // Comes last, once the record has been filled or emptied.
    host()->displayAnatomyObject48();
  } catch (const RuntimeException&) {
    message(QStringLiteral("Exception: AnaCanvas tellMyWindowAnatomyName"));
  }
}

void AnaCanvas::UpDownDotSize(DotPtr d, int direction) {
  // The window hears of the change once, when the new dot is in place.
  bool changed = false;
  {
    // resizeDot calls deleteDot and AddDot, and each would tell the window. Hold raises the count
    // for this block only and lowers it even when an exception leaves it, so the single call after
    // the block gets through.
    struct Hold {
      int& count;
      explicit Hold(int& c) : count(c) { ++count; }
      ~Hold() { --count; }
    } hold(holdShownItemsChanged_);
    resizeDot(std::move(d), direction, &changed);
  }
  if (changed) shownItemsChanged();
}

void AnaCanvas::resizeDot(DotPtr d, int direction, bool* changed) {
  try {
    if (!d) throw NilObjectException(QStringLiteral("No dot to resize."));
    // Any direction other than 1 or 2 is taken as 1.
    if (direction != 1 && direction != 2) direction = 1;
    const int next = d->changeDotDia(direction);
    // Zero means there is no further size in this direction; the dot stays as it is and changed
    // stays false.
    if (next == 0) {
      message(direction == 1 ? QStringLiteral("Already maximal diameter")
                             : QStringLiteral("Already minimal diameter"));
    } else {
      // A resize replaces the dot with a new one. Only its relative position, category and record
      // id are carried over, and the new dot goes to the top of the list.
      const double relX = d->relativeX;
      const double relY = d->relativeY;
      const int table = d->table;
      const qint64 recordID = d->recordID;
      // Also clears the choice, so the resized dot is not chosen afterwards.
      deleteDot(d);
      *changed = true;
      auto fresh = std::make_shared<Dot>(next, relX, relY, width(), height(), table, recordID);
      AddDot(fresh);
      // The new dot takes its place and size for the view as it is, orientation and scale
      // included, as every other shown dot has them; its look stays the new dot's own.
      const QPoint p = PaneGeometry::toPane(orientation, relX, relY, width(), height());
      fresh->x = p.x();
      fresh->y = p.y();
      fresh->scaleDiaDot = fresh->calcScaleDotDia(scalePercent_);
      fresh->createRoutinePic(100);
      // The whole pane is composed again, which covers the old box and the new one whichever is
      // larger.
      if (PrepareBuffer()) redraw_ac(0, 0, width(), height());
      update();
    }
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("AnaCanvas", "UpDownDotSize"));
  }
}

// Collects the shown dots with the chosen dot's recordID, the chosen dot included. With nothing
// chosen the list is left empty.
void AnaCanvas::twinDotsEstablishWhichAre() {
  try {
    aTwinDot.clear();
    if (!chosenDot) return;
    for (const DotPtr& d : std::as_const(aDot)) {
      if (!d) throw NilObjectException(QStringLiteral("A shown dot is missing."));
      if (d->recordID == chosenDot->recordID) aTwinDot.append(d);
    }
  } catch (const RuntimeException&) {
    ErrorHandling::StarCatch("AnaCanvas", "twinDotsEstablishWhichAre");
  }
}

void AnaCanvas::twinDotsShowAsChosen() {
  try {
    for (const DotPtr& d : std::as_const(aTwinDot)) {
      if (!d) throw NilObjectException(QStringLiteral("A twin dot is missing."));
      // The same value that chooseDot uses, so twins look like the chosen dot.
      d->createChosenPic(50);
      refreshDot(d);
    }
  } catch (const RuntimeException&) {
    ErrorHandling::StarCatch("AnaCanvas", "twinDotsShowAsChosen");
  }
}

// Works on the twins found last, so it must run before twinDotsEstablishWhichAre replaces the
// list. It does not empty the list itself.
void AnaCanvas::returnTwinDotsToNormal() {
  try {
    for (const DotPtr& d : std::as_const(aTwinDot)) {
      if (!d) throw NilObjectException(QStringLiteral("A twin dot is missing."));
      d->createRoutinePic(transparencyDot);
      refreshDot(d);
    }
  } catch (const RuntimeException&) {
    ErrorHandling::StarCatch("AnaCanvas", "returnTwinDotsToNormal");
  }
}

// ---------------------------------------------------------------- dot-data file export

namespace {
QByteArray digestOf(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
}  // namespace

void AnaCanvas::noteDotDataFile(const QString& path, const QByteArray& bytes) {
  // Made absolute because keepRefusedDotDataFile compares absolute paths. An empty path forgets
  // the file noted before.
  seenDotDataFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  seenDotDataDigest = path.isEmpty() ? QByteArray() : digestOf(bytes);
}

// Runs before each replacement of the dot-data file. A file whose import was refused is copied
// aside without further checks; otherwise the copy is skipped only if the file is the one noted
// last and its digest still matches. A file that was never noted, has changed or cannot be read
// within the size limit is therefore kept.
void AnaCanvas::keepRefusedDotDataFile(const QString& target) {
  const QString absolute = QFileInfo(target).absoluteFilePath();
  // Only a regular file is copied: copying a FIFO would wait for a writer.
  if (!BoundedInput::isRegularFile(target)) return;
  const bool refused =
      !refusedDotDataFile.isEmpty() && QFileInfo(refusedDotDataFile).absoluteFilePath() == absolute;
  if (!refused && seenDotDataFile == absolute) {
    QByteArray bytes;
    if (BoundedInput::readRegularFile(target, DotDataFile::kMaxBytes, &bytes) ==
            BoundedInput::ReadStatus::Ok &&
        digestOf(bytes) == seenDotDataDigest)
      return;  // as the pane read or wrote it
  }
  // Every kept copy gets a name of its own: an earlier one may hold an edit the user still
  // wants. Copying never replaces what is there, a link included.
  QString bad = target + QStringLiteral(".bad");
  // For a file named a.xml the names tried are a.xml.bad, a.xml.2.bad, a.xml.3.bad and so on. If
  // all are taken, the loop ends on a.xml.9999.bad without testing it, and the copy below fails
  // because QFile::copy does not overwrite.
  for (int n = 2; n <= kMaxKeptDotDataFiles; ++n) {
    const QFileInfo taken(bad);
    // exists() follows links and is false for a link whose target is gone, so links are asked for
    // separately.
    if (!taken.exists() && !taken.isSymLink()) break;
    bad = target + QLatin1Char('.') + QString::number(n) + QStringLiteral(".bad");
  }
  // Throwing here stops the export before saveFile is reached, so the file on disk is not replaced
  // without a kept copy.
  if (!QFile::copy(target, bad))
    throw IOException(QStringLiteral("The dot-data file on disk could not be kept as ") + bad +
                      QStringLiteral(" before it was replaced. Nothing was written."));
}

// Exports the stored records, not the shown lists: changes on the shown picture must first be
// copied into its record with copy_aDotTo_aDotData and Copy_aDtxtTo_aDtxtData. The whole document
// is built in memory before the disk is touched, so a missing record, dot or label leaves the old
// file alone.
void AnaCanvas::saveDotDtxtDataXML() {
  try {
    const QDateTime created = Clock::now().local;
    const QFileInfo folder(acFolderItem);
    if (acFolderItem.isEmpty() || !folder.isDir()) {
      message(QStringLiteral("No folder into which to store XML data"));
      return;
    }
    const QString folderName = folder.fileName();
    DotDataFile::Document doc;
    doc.folderName = folderName;
    doc.pictures.reserve(aPictInfo.size());
    for (const PictInfoPtr& rec : std::as_const(aPictInfo)) {
      if (!rec) throw NilObjectException(QStringLiteral("A picture record is missing."));
      DotDataFile::PictureRecord p;
      p.pictName = rec->pictName;
      p.pictItemNum = rec->pictItemNum;
      p.pictCaption = rec->pictCaption;
      p.pictHead1 = rec->pictHead1;
      p.pictHead2 = rec->pictHead2;
      p.dots.reserve(rec->aDotPI.size());
      for (const DotPtr& d : std::as_const(rec->aDotPI)) {
        if (!d) throw NilObjectException(QStringLiteral("A stored dot is missing."));
        // The values are matched by position and several share a type, so a changed order could
        // compile and still mix up fields such as center and diaDot. Only relative positions go
        // into the file, since pixel positions depend on the pane's size.
        p.dots.append(
            {d->center, d->diaDot, d->idDot, d->recordID, d->relativeX, d->relativeY, d->table});
      }
      for (const DtxtPtr& t : std::as_const(rec->aDtxtPI)) {
        if (!t) throw NilObjectException(QStringLiteral("A stored label is missing."));
        DotDataFile::DtxtRecord label;
        label.widthTxt = t->sizeWidth;
        label.heightTxt = t->sizeHeight;
        label.fontTxt = t->txtFont;
        label.colorTxt = t->txtColor;
        label.content = t->txtContent;
        label.relativeX = t->relativeX;
        label.relativeY = t->relativeY;
        p.labels.append(label);
      }
      doc.pictures.append(std::move(p));
    }
    QString detail;
    QByteArray written;
    const QString target =
        folder.absoluteFilePath() + QLatin1Char('/') + DotDataFile::fileNameFor(folderName);
    // Checked before the old file is copied aside, so a refused export leaves no kept copy behind.
    // saveFile can still answer Link, which gets the same message.
    if (BoundedInput::isSymbolicLink(target)) {
      message(linkRefusal(target));
      return;
    }
    keepRefusedDotDataFile(target);
    switch (DotDataFile::saveFile(target, doc, created, &detail, &written)) {
      case DotDataFile::SaveStatus::Ok:
        // Only a completed save settles the refused import. Noting the written bytes lets the next
        // export recognise the file as the pane's own and replace it without a kept copy.
        refusedDotDataFile.clear();
        noteDotDataFile(target, written);
        break;
      case DotDataFile::SaveStatus::Link:
        message(linkRefusal(target));
        return;
      case DotDataFile::SaveStatus::BadText:
        message(QStringLiteral("The dot data holds a character that an XML file cannot carry "
                               "(%1). Nothing was written.")
                    .arg(detail));
        return;
      case DotDataFile::SaveStatus::TooLarge:
        // A file the reader would refuse is never written: the old one stays usable.
        message(QStringLiteral("The dot data of this series needs %1 bytes, more than the %2 "
                               "bytes a dot-data file may hold. Nothing was written.")
                    .arg(detail)
                    .arg(DotDataFile::kMaxBytes));
        return;
      case DotDataFile::SaveStatus::WriteFailed:
        throw IOException(QStringLiteral("The dot-data file could not be written: ") + detail +
                          QStringLiteral(". The file on disk is as it was."));
    }
    // Reached only after Ok; the other outcomes return or throw above.
    message(QStringLiteral("Export complete: ") + folderName);
  } catch (const RuntimeException& e) {
    // The failure's own words say why, below the usual line.
    QString text = QStringLiteral("Exception: AnaCanvas saveDotDtxtDataXML");
    if (!e.message().isEmpty()) text += EOL + EOL + e.message();
    message(text);
  }
}
