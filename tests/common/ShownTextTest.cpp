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

// A cut never parts a character as the user sees it: it falls back to the start of the cluster
// the bound would split, wherever that cluster begins.
TEST(ShownText, BoundedNeverSplitsACluster) {
  const QString accent = QString::fromUtf8("\u0301");
  const QString flagFR = QString::fromUtf8("\U0001F1EB\U0001F1F7");  // two regional indicators
  const QString flagDE = QString::fromUtf8("\U0001F1E9\U0001F1EA");
  const QString joiner = QString::fromUtf8("\u200D");
  const QString man = QString::fromUtf8("\U0001F468"), woman = QString::fromUtf8("\U0001F469"),
                girl = QString::fromUtf8("\U0001F467");
  const QString family = man + joiner + woman + joiner + girl;  // 8 units, one cluster
  const QString cut = ShownText::kCut;
  QString flags;  // 40 flags: the run starts far before a cut near its end
  for (int i = 0; i < 20; ++i) flags += flagFR + flagDE;
  struct Case {
    const char* name;
    QString text;
    qsizetype max;
    QString want;
  };
  const Case cases[] = {
      {"accent after the bound", "abe" + accent + "f", 3, "ab" + cut},
      {"accent within the bound", "abe" + accent + "f", 4, "abe" + accent + cut},
      {"two accents", "abe" + accent + accent + "f", 4, "ab" + cut},
      {"flag cut between its indicators", "a" + flagFR + flagDE, 7, "a" + flagFR + cut},
      {"flag cut inside an indicator", "a" + flagFR + flagDE, 6, "a" + flagFR + cut},
      {"whole flags", "a" + flagFR + flagDE + "b", 9, "a" + flagFR + flagDE + cut},
      {"long run of flags, odd indicator", flags + "x", 150, flags.left(148) + cut},
      {"long run of flags, even indicator", flags + "x", 148, flags.left(148) + cut},
      {"family cut after a joiner", "ab" + family + "c", 5, "ab" + cut},
      {"family cut before its last person", "ab" + family + "c", 8, "ab" + cut},
      {"whole family", "ab" + family + "c", 10, "ab" + family + cut},
      {"carriage return and line feed", "ab\r\ncd", 3, "ab" + cut},
      {"Hangul syllable of three jamo", QString::fromUtf8("a\u1100\u1161\u11A8b"), 3, "a" + cut},
      {"marks longer than the look back", "xy" + QString(200, accent.at(0)) + "z", 150, "x" + cut},
      {"joined emoji whose start is far back",
       QString(10, 'x') + man + QString(70, accent.at(0)) + joiner + woman + "y", 83,
       QString(10, 'x') + cut},
      {"first cluster longer than the bound", "e" + QString(10, accent.at(0)), 5, cut},
      {"Japanese", QString::fromUtf8("耳管耳管"), 3, QString::fromUtf8("耳管耳") + cut},
      {"Arabic", QString::fromUtf8("\u0627\u0644\u0634\u0631"), 2,
       QString::fromUtf8("\u0627\u0644") + cut},
      {"Arabic with a vowel mark", QString::fromUtf8("\u0627\u0644\u064E\u0634"), 2,
       QString::fromUtf8("\u0627") + cut},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.name;
}

// A list's cell, cut already, shown again in a label: one mark, never a second after the first.
TEST(ShownText, ATextCutBeforeKeepsOneMark) {
  const QString cut = ShownText::kCut;
  const QString cell = ShownText::bounded(QString(10, 'x'), 8);
  ASSERT_EQ(cell, QString(8, 'x') + cut);
  struct Case {
    const char* name;
    QString text;
    qsizetype max;
    QString want;
  };
  const Case cases[] = {
      {"again at the same bound", cell, 8, cell},
      {"its mark across the bound", QString(7, 'x') + cut, 8, QString(7, 'x') + cut},
      {"after words, cut again", "Source: " + cell, 9, "Source: x" + cut},
      {"after words, within the bound", "Source: " + cell, 16, "Source: " + cell},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.name;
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
