#pragma once

#include <QRect>

// Where the information window's controls go for one object, from what its two lists hold.
struct InfoLayoutInput {
  bool netbook = false;          // the small-screen reference height 570, else 700
  int foreignRows = 0;           // rows of lbForeign
  int personRows = 0;            // rows of lbHisPer
  bool anyNote = false;          // some word has a note or some person a biography
  int longestBio = 0;            // characters of the longest biography
  bool descriptionEmpty = true;  // the object's description is empty
  int windowHeight = 700;        // the window's current content height
};

struct InfoLayout {
  QRect efInfo, lbForeign, lbHisPer, note;
  bool efInfoVisible = true, foreignVisible = false, hisPerVisible = false, noteVisible = false;
  // efInfo shows "No additional information available about " + the name.
  bool noInformationText = false;
  // The note area takes the first note or biography (one row in the two lists together).
  bool firstTextShown = false;
  // The note area's text is set at all (some list has rows).
  bool noteTextSet = false;
};

namespace InfoLayoutRules {
// A biography this long or longer gets the long-biography layout.
inline constexpr int kLongBiography = 500;
// The reference height W (H - 40) multiplied by a factor, cut to whole pixels.
int scaled(int w, double factor);
InfoLayout compute(const InfoLayoutInput& in);
}  // namespace InfoLayoutRules
