#pragma once

#include <QtGlobal>

// A run of names in one label column that stand edge to edge and move as one block.
// numMember 0 marks a clump that was merged away; it keeps its place in the list.
struct Clump {
  qint64 numMember = 0;
  qint64 edgeTop = 0;           // window pixels: Now of the first row
  qint64 indexTopSlot = 0;      // first row in the label table
  qint64 indexBotSlot = 0;      // last row in the label table
  qint64 edgeBottom = 0;        // edgeTop + numMember * slotHeight
  qint64 clumpHigherIndex = 0;  // nearest live clump above, -1 for none
  qint64 clumpLowerIndex = 0;   // nearest live clump below, -1 for none
};
