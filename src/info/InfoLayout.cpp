/*
 * Computes the information window's geometry and visibility flags from row counts and text
 * lengths, without touching a widget. A base layout is set first and later cases overwrite parts
 * of it, so their order matters.
 */
#include "info/InfoLayout.h"

// Cuts instead of rounding: 660 x 0.674 = 444.84 gives 444.
int InfoLayoutRules::scaled(int w, double factor) { return static_cast<int>(w * factor); }

InfoLayout InfoLayoutRules::compute(const InfoLayoutInput& in) {
  const int w = (in.netbook ? 570 : 700) - 40;
  const bool foreign = in.foreignRows > 0;
  const bool persons = in.personRows > 0;
  InfoLayout out;
  // The base layout.
  out.efInfo = QRect(20, 20, 710, scaled(w, 0.674));
  out.lbForeign = QRect(20, scaled(w, 0.727), 400, scaled(w, 0.152));
  out.lbHisPer = QRect(20, scaled(w, 0.882), 400, scaled(w, 0.152));
  out.note = QRect(450, scaled(w, 0.727), 280, scaled(w, 0.306));
  out.firstTextShown = in.foreignRows + in.personRows == 1;
  out.foreignVisible = foreign;
  out.hisPerVisible = persons;
  out.noteVisible = in.anyNote;
  // Nothing linked: the description fills the window.
  if (!foreign && !persons) out.efInfo.setHeight(in.windowHeight - 20 - 20);
  out.noteTextSet = foreign || persons;
  // A long biography gets the window's full width.
  if (in.longestBio >= kLongBiography) {
    // With w = 660 the description shrinks to 225 and the first list moves up to 260. Without
    // foreign rows the persons list takes that place, and the note starts at 384 instead of 479.
    // moveTop keeps each list's height.
    out.efInfo.setHeight(scaled(w, 0.341));
    if (foreign) {
      out.note = QRect(20, scaled(w, 0.727), 710, scaled(w, 0.306));
      out.lbForeign.moveTop(scaled(w, 0.394));
      out.lbHisPer.moveTop(scaled(w, 0.548));
    } else {
      out.note = QRect(20, scaled(w, 0.583), 710, scaled(w, 0.46));
      out.lbHisPer.moveTop(scaled(w, 0.394));
    }
  }
  if (!in.descriptionEmpty) {
    out.efInfoVisible = true;
  } else if (foreign || persons) {
    // An empty description gives way to the lists; with no lists either, the field stays to carry
    // the notice.
    out.efInfoVisible = false;
  } else {
    out.efInfoVisible = true;
    out.noInformationText = true;
  }
  return out;
}
