#pragma once

#include <QString>
#include <QStringList>

// How well one series of the chooser's list matches what the user chose: a body range on the
// figure and the type and orientation pop-ups. The result is three digits, so that the list's
// text sort orders by it.
namespace SeriesScore {

struct Choice {
  int higherPosition = -1;  // upper end of the range; -1: no range
  int lowerPosition = -1;
  int typeIndex = 0;  // row of the type pop-up; 0 "Not Specified"
  int orientationIndex = 0;
};

// The leading number of a text, truncated toward zero; empty or no number gives 0.
int valInt(const QString& text);

// The score of a list row (its 13 cells; columns 3 to 7 are read), as "000".
QString rsScoreMatch(const QStringList& cells, const Choice& choice);

}  // namespace SeriesScore
