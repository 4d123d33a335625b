// Texts of the atlas as the windows show them: cut to a bound, and how far a text runs without
// a break opportunity.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "common/ShownText.h"

namespace {

TEST(ShownText, BoundedCutsLongTextsOnlyAndNeverInsideAPair) {
  const QString pair = QString::fromUtf8("\U0001D11E");  // one character, two UTF-16 units
  struct Case {
    QString text;
    qsizetype max;
    QString want;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc" + ShownText::kCut},
      {"ab" + pair, 4, "ab" + pair},
      {"ab" + pair, 3, "ab" + ShownText::kCut},
      {"ab" + pair + "c", 3, "ab" + ShownText::kCut},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.text.toStdString();
}

TEST(ShownText, LongestRunBetweenBreakOpportunities) {
  struct Case {
    QString text;
    qsizetype want;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"ab cdefg hi", 6},  // "cdefg " up to the next opportunity
      {QString(300, 'x') + " y", 301},
      {"ab\ncdef", 4},
      {QString::fromUtf8("耳管耳管耳管"), 1},  // a break may follow each ideograph
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownText::longestUnbrokenRun(c.text), c.want) << c.text.toStdString();
}

TEST(ShownText, WidgetsShowPlainBoundedText) {
  QLabel label;
  ShownText::show(&label, "<b>" + QString(ShownText::kMaxLabelChars, 'x'));
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), ShownText::bounded("<b>" + QString(ShownText::kMaxLabelChars, 'x'),
                                             ShownText::kMaxLabelChars));
  QPlainTextEdit area;
  ShownText::show(&area, "words that break");
  EXPECT_EQ(area.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  ShownText::show(&area, QString(ShownText::kMaxUnbrokenRun + 1, 'x'));
  EXPECT_EQ(area.wordWrapMode(), QTextOption::WrapAnywhere);
  EXPECT_EQ(area.toPlainText(), QString(ShownText::kMaxUnbrokenRun + 1, 'x'));
}

}  // namespace
