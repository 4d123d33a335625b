#pragma once

#include <QString>

namespace TestSupport {

// A text of n UTF-16 units that a layout finds hard: markup, right-to-left words (Hebrew and
// Arabic) and letters with combining accents. It holds "Arte" + an accent, for a search.
inline QString hardText(qsizetype n) {
  const QString unit = QString::fromUtf8(
      "<b>Arte\u0301ria</b> \u05E2\u05D5\u05E8\u05E7 \u0627\u0644\u0634\u0631\u064A\u0627\u0646 "
      "n\u0303e\u0301rvio ");
  QString text;
  text.reserve(n + unit.size());
  while (text.size() < n) text += unit;
  text.truncate(n);
  return text;
}

}  // namespace TestSupport
