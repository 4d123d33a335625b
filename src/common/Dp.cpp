/*
 * Pairs the states so that a new picture changes only the dots half: names on stay on, names off
 * stay off.
 */
#include "common/Dp.h"

#include "platform/UiServices.h"

qint64 Dp::labelStatusAfterShowing(qint64 status, bool pictureHasDots) {
  switch (status) {
    case 1:
    case 2:
      return pictureHasDots ? 1 : 2;
    case 3:
    case 4:
      return pictureHasDots ? 3 : 4;
    default:
      UiServices::instance().messageBox("Unanticipated: showPicture_indexPriPict");
      return status;
  }
}

bool Dp::marginsReserved(qint64 status) { return status == 3; }
