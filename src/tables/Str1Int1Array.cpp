/*
 * Keeps rows of one text and one number, with checked cell access, a nearest-text search and a
 * move of one row into text order. Row indexes are checked before a column is touched; a bad one
 * goes to refuse, after which the method returns a fallback or leaves the table as it was.
 */
#include "tables/Str1Int1Array.h"

#include "platform/UiServices.h"

void Str1Int1Array::refuse(const char* operation) {
  UiServices::instance().messageBox(QStringLiteral("Exception:Str1Int1Array:") +
                                    QLatin1String(operation));
}

QString Str1Int1Array::get1(qint64 row) const {
  // The comma runs refuse, which returns nothing, and then yields the fallback text as the result.
  if (!hasRow(row)) return refuse("get1"), QString::fromLatin1(kNoText);
  return asOne[row];
}

qint64 Str1Int1Array::get2(qint64 row) const {
  if (!hasRow(row)) return refuse("get2"), kNoNumber;
  return aiTwo[row];
}

void Str1Int1Array::set(qint64 row, const QString& text, qint64 number) {
  if (!hasRow(row)) return refuse("set");
  writeRow(row, text, {number});
}

void Str1Int1Array::set1(qint64 row, const QString& text) {
  if (!hasRow(row)) return refuse("set1");
  asOne[row] = text;
}

void Str1Int1Array::set2(qint64 row, qint64 number) {
  if (!hasRow(row)) return refuse("set2");
  aiTwo[row] = number;
}

void Str1Int1Array::swap(qint64 a, qint64 b) {
  if (!hasRow(a) || !hasRow(b)) return refuse("get1");
  exchangeRows(a, b);
}

qint64 Str1Int1Array::findUnsorted_asOne(bool skipFirstRow, const QString& s, qint64& below,
                                         qint64& above) const {
  const QString noneBelow = QStringLiteral(" ");
  const QString noneAbove(25, u'~');
  const qint64 start = skipFirstRow ? 1 : 0;
  // With the first row skipped, a table of one row also has nothing to search.
  if (uBound() < start) return -2;
  QString bestBelow = noneBelow;
  QString bestAbove = noneAbove;
  for (qint64 i = start; i <= uBound(); ++i) {
    const QString& t = asOne[i];
    const int order = TextCompare::compare(s, t);
    if (order == 0) {
      below = i;
      return 0;
    }
    // A candidate must beat the best so far: searching "m" among "c" and "h" moves below from row
    // 0 to row 1.
    if (order > 0 && TextCompare::compare(t, bestBelow) > 0) {
      bestBelow = t;
      below = i;
    }
    if (order < 0 && TextCompare::compare(t, bestAbove) < 0) {
      bestAbove = t;
      above = i;
    }
  }
  // If no larger text was accepted either, above still holds what the caller passed in, and below
  // takes that.
  if (bestBelow == noneBelow) {
    below = above;
    return -1;
  }
  return bestAbove == noneAbove ? 1 : 2;
}

qint64 Str1Int1Array::sameOneAsMe(qint64 row) const {
  if (!hasRow(row)) return refuse("get1"), -1;
  for (qint64 n = 0; n <= uBound(); ++n) {
    if (n != row && TextCompare::equal(asOne[n], asOne[row])) return n;
  }
  return -1;
}

qint64 Str1Int1Array::putMeInOrder(qint64 row) {
  if (!hasRow(row)) return refuse("get1"), row;
  // A copy, because each swap puts another text at this index while the comparisons still need the
  // moving one.
  const QString s = asOne[row];
  const qint64 last = uBound();
  if (last < 1) return row;
  const auto before = [&](qint64 p) { return TextCompare::compare(s, asOne[p]) < 0; };
  const auto after = [&](qint64 p) { return TextCompare::compare(s, asOne[p]) > 0; };
  bool towardFront = row == last;
  if (row != 0 && row != last) {
    if (before(row - 1)) {
      towardFront = true;
    } else if (!after(row + 1)) {
      return row;
    }
  }
  qint64 p = row;
  if (towardFront) {
    // Stops at an equal text. Moving row 3 of a, c, d, b swaps it past d and c and returns 1.
    for (; p > 0 && before(p - 1); --p) swap(p, p - 1);
  } else {
    for (; p < last && after(p + 1); ++p) swap(p, p + 1);
  }
  return p;
}

void Str1Int1Array::diskAllDebug() const {
  // Static, so the letter codes are shared by all tables of this class and last for the program's
  // run.
  static int upper = 0;
  static int lower = 0;
  writeLetteredDump(upper, lower, "_StrIntAry_", QStringLiteral("Str1Int1Array"),
                    QStringLiteral("index\tString1\tInteger1"));
}
