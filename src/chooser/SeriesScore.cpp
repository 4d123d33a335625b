/*
 * Ranks a list row against the user's choice by adding up separate terms. rsScoreMatch reads the
 * cells through valInt and starts from a small term that favours series higher on the figure. It
 * then adds the orientation and type terms and, when a range is set, terms for overlap, distance
 * between the ends and landmark pairs. Positions grow downward, so the upper end of a range is the
 * smaller number.
 */
#include "chooser/SeriesScore.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "tables/TextCompare.h"

namespace SeriesScore {
namespace {

// Columns of the type table, by the row's type name.
const char* const kTypeNames[] = {
    "CT",           "MR",         "GROSS SLICED", "SLICE ILLUSTRATION", "GROSS ANATOMY",
    "ILLUSTRATION", "RADIOGRAPHY"};
// The row is the chosen type index, the column the series' type in kTypeNames. An exact match
// gives 180; index 3 chosen for a "GROSS ANATOMY" series gives 120. The table is not symmetric, so
// rows and columns cannot be swapped.
constexpr int kTypeTerm[8][7] = {{0, 0, 0, 0, 0, 0, 0},           {180, 80, 60, 60, 0, 0, 0},
                                 {80, 180, 60, 60, 0, 0, 0},      {60, 80, 180, 120, 120, 0, 0},
                                 {60, 80, 120, 180, 120, 100, 0}, {0, 0, 120, 0, 180, 40, 0},
                                 {0, 0, 40, 80, 120, 180, 0},     {20, 0, 0, 0, 20, 20, 180}};

int typeTerm(int typeIndex, const QString& typeName) {
  if (typeIndex < 1 || typeIndex > 7) return 0;
  for (int c = 0; c < 7; ++c)
    if (TextCompare::equal(typeName, QString::fromLatin1(kTypeNames[c])))
      return kTypeTerm[typeIndex][c];
  return 0;
}

int orientationTerm(int orientationIndex, const QString& name) {
  static const char* const kNames[] = {"", "Axial", "Coronal", "Sagittal", "2D", "3D"};
  if (orientationIndex < 1 || orientationIndex > 5) return 0;
  if (TextCompare::equal(name, QString::fromLatin1(kNames[orientationIndex]))) return 200;
  // Only the planes 1 to 3 count as near each other: with Axial chosen, a Coronal series gets 20
  // and a 3D one 0.
  if (orientationIndex <= 3) {
    for (int other = 1; other <= 3; ++other)
      if (other != orientationIndex && TextCompare::equal(name, QString::fromLatin1(kNames[other])))
        return 20;
  }
  return 0;
}

// Landmark ranges A to H, inclusive at both ends.
enum Landmark { A, B, C, D, E, F, G, H };
bool holds(Landmark r, int p) {
  switch (r) {
    case A:
      return p >= 130 && p <= 145;
    case B:
      return p >= 145 && p <= 165;
    case C:
      return p >= 165;
    case D:
      return p >= 65 && p <= 75;
    case E:
      return p >= 75 && p <= 95;
    case F:
      return p >= 95;
    case G:
      return p >= 130;
    case H:
      return p >= 65 && p <= 120;
  }
  return false;
}

struct Pair {
  Landmark series;
  Landmark chosen;
  int add;
};
// Every pair that holds adds its points, not just the first. With both middles at 140, which lies
// in A, F and G, the sum is 50 + 35 + 10 = 95.
constexpr Pair kPairs[] = {{A, B, 50}, {A, C, 25}, {A, A, 50}, {B, A, 25}, {B, C, 25}, {B, B, 50},
                           {C, A, 15}, {C, B, 35}, {C, C, 35}, {D, E, 50}, {D, F, 25}, {D, D, 50},
                           {E, D, 25}, {E, F, 25}, {E, E, 50}, {F, D, 15}, {F, E, 35}, {F, F, 35},
                           {G, H, 10}, {H, G, 10}, {G, G, 10}, {H, H, 10}};

QString threeDigits(int score) { return QStringLiteral("%1").arg(score, 3, 10, QLatin1Char('0')); }
}  // namespace

int valInt(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const QRegularExpressionMatch m = leading.match(text);
  if (!m.hasMatch()) return 0;
  const double v = m.captured(0).trimmed().toDouble();
  // Clamped before the cast, because converting a double outside the range of int is undefined.
  return static_cast<int>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

QString rsScoreMatch(const QStringList& cells, const Choice& choice) {
  const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
  int up = valInt(cell(6));
  int dn = valInt(cell(7));
  const int mid = static_cast<int>((up + dn) / 2.0);
  const int chosenMid = static_cast<int>((choice.higherPosition + choice.lowerPosition) / 2.0);
  const int n = std::clamp(valInt(cell(3)), 4, 50);
  const int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
  int score = static_cast<int>((190 - mid) / 10.0);
  if (choice.orientationIndex == 0 && choice.typeIndex == 0 && choice.higherPosition == -1)
    return threeDigits(score);
  score += orientationTerm(choice.orientationIndex, cell(5));
  score += typeTerm(choice.typeIndex, cell(4));
  if (choice.higherPosition != -1) {
    int top = std::max(choice.higherPosition - 2, 0);
    int bottom = std::min(choice.lowerPosition + 2, 190);
    // A percentage of the widened choice: 50 to 60 becomes 48 to 62, and a series from 40 to 55
    // gives (55 - 48) * 100 / 14 = 50.
    double overlap;
    if (bottom < up || dn < top)
      overlap = 0;
    else if (up <= top && bottom <= dn)
      overlap = 100;
    else if (up <= top)
      overlap = (dn - top) * 100 / static_cast<double>(bottom - top);
    else
      overlap = (bottom - up) * 100 / static_cast<double>(bottom - top);
    // From 120 up, positions drop by 100, so 140 and 42 are only 2 apart in the distance terms
    // below. Done before the overlap, this would make separate ranges overlap; mid and chosenMid
    // keep their unshifted values for the pairs.
    for (int* v : {&up, &dn, &top, &bottom})
      if (*v >= 120) *v -= 100;
    if (overlap == 0) {
      if (std::abs(top - dn) < 5)
        score += 10;
      else if (std::abs(top - dn) < 10)
        score += 5;
      if (std::abs(bottom - up) < 5)
        score += 10;
      else if (std::abs(bottom - up) < 10)
        score += 5;
    }
    const int endTop = std::max(50 - std::abs(top - up), 0);
    const int endBottom = std::max(50 - std::abs(bottom - dn), 0);
    // In the example above, 16 pictures give root 4 and the ends 42 and 43: 16.67 + 21.25 is cut
    // to 37.
    score += static_cast<int>(root * overlap / 12 + (endTop + endBottom) / 4.0);
    for (const Pair& p : kPairs)
      if (holds(p.series, mid) && holds(p.chosen, chosenMid)) score += p.add;
  }
  return threeDigits(std::min(score, 999));
}

}  // namespace SeriesScore
