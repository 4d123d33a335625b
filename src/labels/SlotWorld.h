#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "labels/Clump.h"
#include "tables/Str1Int7Array.h"

// One margin column of names (side 1 left, side 2 right). Holds one label-table row per name,
// in window pixels, and stacks the names into clumps so that none overlap.
class SlotWorld {
 public:
  // side, then the pane's Left, Top, Height and Width (window pixels); w1 and w2 are the
  // window's size, which the column does not use.
  SlotWorld(qint64 side, qint64 canvasLeft, qint64 canvasTop, qint64 canvasHeight,
            qint64 canvasWidth, qint64 w1, qint64 w2);

  // --- properties ---
  qint64 upLimit = 0;
  qint64 dnLimit = 0;
  qint64 leftRightSide = 0;
  qint64 numSlot = 0;
  qint64 adjCnEdge = 0;
  qint64 widthCanvasBuffer = 0;
  qint64 maxNumSlotForCanvasSize = 0;
  qint64 szFont = 0;
  qint64 slotHeight = 0;
  std::vector<Clump> a_MyClump;
  QString deBugSummary;
  qint64 char16_24 = 0;
  qint64 canvasTop = 0;
  qint64 offsetTopToLabelLine = 0;
  // Txt, Now, Home, Nx, Ny, Dx, Dy, ID
  Str1Int7Array as1i7TxtNowHomeNxNyDxDyID;
  qint64 canvasLeft = 0;

  // --- operations ---
  void calcPropertiesThatDependOnCanvas(qint64 canvasLeft, qint64 canvasTop, qint64 canvasHeight,
                                        qint64 canvasWidth, qint64 w1, qint64 w2);
  // home, nx, ny, dx, dy in canvas pixels; nx and ny may be the straight-route marker.
  void AppendSlot(const QString& text, qint64 home, qint64 nx, qint64 ny, qint64 dx, qint64 dy,
                  qint64 id);
  void makeInitialClump();
  bool floatSinkOffClump();
  bool MoveWholeClump();
  void DiskAllDebugClump();
  void DiskDebugSummary();
  void eraseAllClumps();

  // The clump table of the dumps: header line, then one row per clump (trimmed).
  QString clumpTableText() const;

 private:
  Clump& clumpAt(qint64 index);
  qint64 nowOf(qint64 row) const;
  qint64 homeOf(qint64 row) const;
  void setNow(qint64 row, qint64 value);
};
