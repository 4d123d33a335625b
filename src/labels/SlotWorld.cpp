/*
 * Stacks one margin's label rows so that names do not overlap and yet lie near their homes. Rows
 * are appended first, then packed into a single clump at the bottom; after that, whole clumps move
 * or merge by their mean offset, and end rows leave a clump that holds them from home. Each of
 * these two steps returns true after a change, so a caller can repeat them until both rest. Clumps
 * are linked to their neighbours by list index, and a clump's edges stay exactly its row count
 * times slotHeight apart.
 */
#include "labels/SlotWorld.h"

#include <algorithm>

#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/RtrnDateString.h"

SlotWorld::SlotWorld(qint64 side, qint64 canvasLeft, qint64 canvasTop, qint64 canvasHeight,
                     qint64 canvasWidth, qint64 w1, qint64 w2) {
  // Must be set before the canvas call below, which chooses the pane edge by side.
  leftRightSide = side;
  as1i7TxtNowHomeNxNyDxDyID = Str1Int7Array();
  calcPropertiesThatDependOnCanvas(canvasLeft, canvasTop, canvasHeight, canvasWidth, w1, w2);
}

// The height comes before the width. Rows already appended keep the coordinates of the former
// canvas, since only the limits and offsets are worked out anew.
void SlotWorld::calcPropertiesThatDependOnCanvas(qint64 L, qint64 T, qint64 H, qint64 W, qint64,
                                                 qint64) {
  szFont = 10;
  char16_24 = 24;
  slotHeight = 13;
  adjCnEdge = leftRightSide == 1 ? L : L + W;
  // At most 30 rows: a height of 300 gives 23, a height of 600 would give 46 and is cut to 30.
  maxNumSlotForCanvasSize = std::min<qint64>(30, H / slotHeight);
  // Both limits bound the top of a row, not its bottom, so the lowest name may reach one
  // slotHeight below the pane.
  dnLimit = T + H;
  upLimit = T - T / 2;
  canvasTop = T;
  canvasLeft = L;
  widthCanvasBuffer = 30;
  // Multiplied before dividing: 13 * 2 / 3 is 8, while 2 / 3 alone would be 0 in whole numbers.
  offsetTopToLabelLine = slotHeight * 2 / 3;
}

void SlotWorld::AppendSlot(const QString& text, qint64 home, qint64 nx, qint64 ny, qint64 dx,
                           qint64 dy, qint64 id) {
  try {
    offsetTopToLabelLine = slotHeight * 2 / 3;
    // Lifts the row so that the point offsetTopToLabelLine below its top is level with the home:
    // canvasTop 50 and home 100 give 142, and 142 + 8 is 150.
    const qint64 homeTop = canvasTop + home - offsetTopToLabelLine;
    // Negative node coordinates are stored unshifted, so they stay recognisable as negative; dx
    // and dy are shifted in every case. The -1 in the append fills the current top until the
    // stacking sets it.
    const qint64 nodeX = nx >= 0 ? nx + canvasLeft : nx;
    const qint64 nodeY = ny >= 0 ? ny + canvasTop : ny;
    as1i7TxtNowHomeNxNyDxDyID.append(text, -1, homeTop, nodeX, nodeY, dx + canvasLeft,
                                     dy + canvasTop, id);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("SlotWorld", "AppendSlot"));
  }
}

Clump& SlotWorld::clumpAt(qint64 index) {
  if (index < 0 || index >= static_cast<qint64>(a_MyClump.size()))
    throw OutOfBoundsException(QStringLiteral("No clump %1 in the column").arg(index));
  return a_MyClump[static_cast<size_t>(index)];
}

// The stacking reads and writes only rows that its clumps own; a row outside the table is a
// broken clump and fails here instead of in a message box of the table.
qint64 SlotWorld::nowOf(qint64 row) const {
  if (row < 0 || row > as1i7TxtNowHomeNxNyDxDyID.uBound())
    throw OutOfBoundsException(QStringLiteral("No label row %1").arg(row));
  return as1i7TxtNowHomeNxNyDxDyID.get2(row);
}

qint64 SlotWorld::homeOf(qint64 row) const {
  if (row < 0 || row > as1i7TxtNowHomeNxNyDxDyID.uBound())
    throw OutOfBoundsException(QStringLiteral("No label row %1").arg(row));
  return as1i7TxtNowHomeNxNyDxDyID.get3(row);
}

void SlotWorld::setNow(qint64 row, qint64 value) {
  if (row < 0 || row > as1i7TxtNowHomeNxNyDxDyID.uBound())
    throw OutOfBoundsException(QStringLiteral("No label row %1").arg(row));
  as1i7TxtNowHomeNxNyDxDyID.set2(row, value);
}

// Expects an empty clump list and numSlot equal to the number of rows in the table; AppendSlot
// does not update numSlot.
void SlotWorld::makeInitialClump() {
  Clump c;
  c.indexBotSlot = numSlot - 1;
  c.indexTopSlot = 0;
  c.numMember = numSlot;
  c.clumpHigherIndex = -1;
  c.clumpLowerIndex = -1;
  // Puts the last row's top on dnLimit: with dnLimit 430 and three rows the edge is 404, and the
  // tops are 404, 417 and 430.
  c.edgeTop = dnLimit + slotHeight - numSlot * slotHeight;
  c.edgeBottom = c.edgeTop + numSlot * slotHeight;
  a_MyClump.push_back(c);
  qint64 now = c.edgeTop;
  for (qint64 r = c.indexTopSlot; r <= c.indexBotSlot; ++r) {
    setNow(r, now);
    now += slotHeight;
  }
}

// Changes at most one clump per call. False means that no clump had to move, or that an exception
// was reported.
bool SlotWorld::MoveWholeClump() {
  try {
    const qint64 last = static_cast<qint64>(a_MyClump.size()) - 1;
    for (qint64 i = 0; i <= last; ++i) {
      Clump& c = clumpAt(i);
      // A merged clump stays in the list with no members, because removing it would shift the
      // indexes the others link by.
      if (c.numMember == 0) continue;
      qint64 sum = 0;
      for (qint64 r = c.indexTopSlot; r <= c.indexBotSlot; ++r) sum += nowOf(r) - homeOf(r);
      // Positive when the rows lie below their homes on average, so subtracting d moves them
      // toward home. Offsets 4, -1 and -1 sum to 2, which gives 0, and the clump rests.
      const qint64 d = sum / c.numMember;  // truncates toward zero
      if (d == 0) continue;

      auto shiftRows = [&](const Clump& k, qint64 s) {
        for (qint64 r = k.indexTopSlot; r <= k.indexBotSlot; ++r) setNow(r, nowOf(r) + s);
      };
      auto freeMove = [&](qint64 s) {
        shiftRows(c, s);
        c.edgeTop += s;
        c.edgeBottom += s;
      };

      if (d < 0) {
        if (c.clumpLowerIndex == -1) {
          const qint64 floor = dnLimit + slotHeight;
          // Without this, a clump held at the limit would report a move of 0 pixels as a change on
          // every call.
          if (c.edgeBottom == floor) continue;
          const qint64 bottom = std::min(c.edgeBottom - d, floor);
          freeMove(bottom - c.numMember * slotHeight - c.edgeTop);
          return true;
        }
        const qint64 lowerIndex = c.clumpLowerIndex;
        Clump& lower = clumpAt(lowerIndex);
        const qint64 bottom = c.edgeBottom - d;
        // Merely touching the lower clump already counts as meeting it and leads to the merge.
        if (bottom < lower.edgeTop) {
          freeMove(bottom - c.numMember * slotHeight - c.edgeTop);
          return true;
        }
        // Merge down: C's names end on the lower clump's top edge.
        lower.numMember += c.numMember;
        // The lower clump's own rows stay put. With its top edge at 200 and two rows coming from
        // 150, the edge becomes 174 and the rows shift by 24 to 174 and 187.
        lower.edgeTop -= c.numMember * slotHeight;
        lower.clumpHigherIndex = c.clumpHigherIndex;
        lower.indexTopSlot = c.indexTopSlot;
        shiftRows(c, lower.edgeTop - c.edgeTop);
        c.numMember = 0;
        // The neighbour above must now link to the merged clump, not to the emptied one.
        if (c.clumpHigherIndex != -1) clumpAt(c.clumpHigherIndex).clumpLowerIndex = lowerIndex;
        return true;
      }

      if (c.clumpHigherIndex == -1) {
        if (c.edgeTop == upLimit) continue;
        const qint64 top = std::max(c.edgeTop - d, upLimit);
        freeMove(top - c.edgeTop);
        return true;
      }
      const qint64 higherIndex = c.clumpHigherIndex;
      Clump& higher = clumpAt(higherIndex);
      const qint64 top = c.edgeTop - d;
      if (higher.edgeBottom < top) {
        freeMove(top - c.edgeTop);
        return true;
      }
      // Merge up: C's names hang from the higher clump's bottom edge.
      higher.numMember += c.numMember;
      // Mirror of the merge down: a bottom edge at 100 plus two rows becomes 126, and rows from
      // 110 and 123 shift by -10 to 100 and 113.
      higher.edgeBottom += c.numMember * slotHeight;
      higher.clumpLowerIndex = c.clumpLowerIndex;
      higher.indexBotSlot = c.indexBotSlot;
      shiftRows(c, higher.edgeBottom - c.edgeBottom);
      c.numMember = 0;
      if (c.clumpLowerIndex != -1) clumpAt(c.clumpLowerIndex).clumpHigherIndex = higherIndex;
      return true;
    }
    return false;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("SlotWorld", "MoveWholeClump"));
    return false;
  }
}

// Frees at most one row from each end of the first clump that has one to free. Only end rows are
// tried, which relies on rows being sorted by home. Exceptions pass to the caller, as nothing is
// caught here.
bool SlotWorld::floatSinkOffClump() {
  const qint64 last = static_cast<qint64>(a_MyClump.size()) - 1;
  bool result = false;
  for (qint64 i = 0; i <= last; ++i) {
    // Indexes, not references: appending a clump may move the list.
    if (clumpAt(i).numMember < 2) continue;

    const qint64 t = clumpAt(i).indexTopSlot;
    qint64 now = nowOf(t);
    qint64 home = homeOf(t);
    if (home < now && upLimit < now) {
      result = true;
      const qint64 hi = clumpAt(i).clumpHigherIndex;
      qint64 target;
      bool newClump = true;
      if (hi == -1) {
        target = std::max(home, upLimit);
      } else if (clumpAt(hi).edgeBottom < home) {
        target = home;
      } else {
        Clump& h = clumpAt(hi);
        // No free gap above the home, so the row joins the higher clump directly under its last
        // row.
        target = h.edgeBottom;
        h.numMember += 1;
        h.edgeBottom += slotHeight;
        h.indexBotSlot = t;
        newClump = false;
      }
      setNow(t, target);
      if (newClump) {
        Clump n;
        n.numMember = 1;
        n.edgeTop = target;
        n.edgeBottom = target + slotHeight;
        n.indexTopSlot = t;
        n.indexBotSlot = t;
        n.clumpHigherIndex = hi;
        n.clumpLowerIndex = i;
        // Appended at the end whatever its height in the margin, so the order from top to bottom
        // lies in the links alone. Both neighbours must be relinked.
        a_MyClump.push_back(n);
        const qint64 ni = static_cast<qint64>(a_MyClump.size()) - 1;
        clumpAt(i).clumpHigherIndex = ni;
        if (hi != -1) clumpAt(hi).clumpLowerIndex = ni;
      }
      Clump& c = clumpAt(i);
      c.numMember -= 1;
      c.indexTopSlot += 1;
      c.edgeTop += slotHeight;
      // A single row is left, already a clump of its own; the sinking test below could take it out
      // and leave the clump empty.
      if (c.numMember < 2) return true;
    }

    const qint64 b = clumpAt(i).indexBotSlot;
    now = nowOf(b);
    home = homeOf(b);
    if (now < home && now < dnLimit) {
      result = true;
      const qint64 lo = clumpAt(i).clumpLowerIndex;
      qint64 target;
      bool newClump = true;
      if (lo == -1) {
        target = std::min(home, dnLimit);
      } else if (home < clumpAt(lo).edgeTop - slotHeight) {
        target = home;
      } else {
        Clump& l = clumpAt(lo);
        target = l.edgeTop - slotHeight;
        l.numMember += 1;
        l.edgeTop -= slotHeight;
        l.indexTopSlot = b;
        newClump = false;
      }
      setNow(b, target);
      if (newClump) {
        Clump n;
        n.numMember = 1;
        n.edgeTop = target;
        n.edgeBottom = target + slotHeight;
        n.indexTopSlot = b;
        n.indexBotSlot = b;
        n.clumpHigherIndex = i;
        n.clumpLowerIndex = lo;
        a_MyClump.push_back(n);
        const qint64 ni = static_cast<qint64>(a_MyClump.size()) - 1;
        clumpAt(i).clumpLowerIndex = ni;
        if (lo != -1) clumpAt(lo).clumpHigherIndex = ni;
      }
      Clump& c = clumpAt(i);
      c.numMember -= 1;
      c.indexBotSlot -= 1;
      c.edgeBottom -= slotHeight;
    }
    if (result) return true;
  }
  return false;
}

// Empties the clumps and the gathered debug text but leaves the label rows and numSlot, so a
// summary still wanted must be written first.
void SlotWorld::eraseAllClumps() {
  a_MyClump.clear();
  deBugSummary.clear();
}

QString SlotWorld::clumpTableText() const {
  // Zero is written "0" in every column, so no row loses a field when the rows are trimmed.
  const QString tab = QStringLiteral("\t");
  QString rows;
  for (size_t i = 0; i < a_MyClump.size(); ++i) {
    const Clump& c = a_MyClump[i];
    rows += QString::number(i) + tab + QString::number(c.clumpHigherIndex) + tab +
            QString::number(c.clumpLowerIndex) + tab + QString::number(c.edgeBottom) + tab +
            QString::number(c.edgeTop) + tab + QString::number(c.indexBotSlot) + tab +
            QString::number(c.indexTopSlot) + tab + QString::number(c.numMember) + "\n";
  }
  const QString header = QStringLiteral(
      "myIndex\tclumpHigherIndex\tclumpLowerIndex\tedgeBottom\tedgeTop\tindexBotSlot\t"
      "indexTopSlot\tnumSlotsInClump\n");
  return header + rows.trimmed();
}

void SlotWorld::DiskAllDebugClump() {
  try {
    const auto folder = FileTools::CreateFolderOnDesktop(QStringLiteral("PlimtDebug"));
    const QString name = RtrnDateString::rsAlphaDateTime(10) + QStringLiteral("DebugPlimtInfo");
    const QString table = clumpTableText();
    const QString text = QStringLiteral("Clump Data\nTotal number of slots\t") +
                         QString::number(numSlot) + "\n" + table;
    FileTools::StringToFileItem(text, name, folder);
    // Added whatever the write returned, though a RuntimeException thrown before this point skips
    // it.
    deBugSummary += "\n" + table;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("SlotWorld", "DiskAllDebugClump"));
  }
}

void SlotWorld::DiskDebugSummary() {
  try {
    const auto folder = FileTools::CreateFolderOnDesktop(QStringLiteral("PlimtDebug"));
    const QString name = RtrnDateString::rsAlphaDateTime(10) + QStringLiteral("SummaryDebug");
    // The summary is kept when it could not be written, so a failed dump loses nothing.
    if (FileTools::StringToFileItem(QStringLiteral("deBug Summary\n") + deBugSummary, name, folder))
      deBugSummary.clear();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("SlotWorld", "DiskDebugSummary"));
  }
}
