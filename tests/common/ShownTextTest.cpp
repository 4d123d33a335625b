// Texts of the atlas as the windows show them: cut to a bound, and how far a text runs without
// a break opportunity.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <random>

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

// A text, the bound it is cut to and what must be shown.
struct CutCase {
  const char* name;
  QString text;
  qsizetype max;
  QString want;
};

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
  const CutCase cases[] = {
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
      {"sun and its variation, before a Devanagari letter",
       QString::fromUtf8("ab 12\u2600\uFE0F\u0915"), 6, "ab 12" + cut},
      {"first cluster longer than the bound", "e" + QString(10, accent.at(0)), 5, cut},
      {"Japanese", QString::fromUtf8("耳管耳管"), 3, QString::fromUtf8("耳管耳") + cut},
      {"Arabic", QString::fromUtf8("\u0627\u0644\u0634\u0631"), 2,
       QString::fromUtf8("\u0627\u0644") + cut},
      {"Arabic with a vowel mark", QString::fromUtf8("\u0627\u0644\u064E\u0634"), 2,
       QString::fromUtf8("\u0627") + cut},
  };
  for (const CutCase& c : cases) EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.name;
}

// Qt 6.4 finds a boundary after every unit of an emoji that follows a Devanagari or Thai letter.
// A cut still keeps each character whole, and the emoji's parts together.
TEST(ShownText, BoundedKeepsEmojiAfterIndicAndThaiLettersWhole) {
  const QString ka = QString::fromUtf8("\u0915"), ko = QString::fromUtf8("\u0E01");
  const QString grin = QString::fromUtf8("\U0001F600");
  const QString thumbDark = QString::fromUtf8("\U0001F44D\U0001F3FF");  // with a skin tone
  const QString flagFR = QString::fromUtf8("\U0001F1EB\U0001F1F7");
  const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  const QString cut = ShownText::kCut;
  const CutCase cases[] = {
      {"emoji after a Devanagari letter", ka + grin, 2, ka + cut},
      {"emoji after a Thai letter", ko + grin, 2, ko + cut},
      {"two emoji, the second cut", ka + grin + grin, 4, ka + grin + cut},
      {"skin tone kept with its hand", ka + thumbDark + "x", 4, ka + cut},
      {"hand with its skin tone", ka + thumbDark + "x", 5, ka + thumbDark + cut},
      {"hand at the bound, its skin tone past it", ka + QString::fromUtf8("\u270B\U0001F3FF"), 2,
       ka + cut},
      {"flag kept whole", ka + flagFR + flagFR, 4, ka + cut},
      {"flags paired from their start", ka + flagFR + flagFR, 7, ka + flagFR + cut},
      {"joined family kept whole", ko + family + "x", 8, ko + cut},
      {"emoji first, then a letter", grin + ka + grin, 4, grin + ka + cut},
      {"accent joins the letter, emoji cut", ka + QString::fromUtf8("\u0301") + grin, 3,
       ka + QString::fromUtf8("\u0301") + cut},
  };
  for (const CutCase& c : cases) EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.name;
}

// Random texts of many scripts, emoji sequences, flags and marks.
QString randomText(std::mt19937& random) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto range = [&](char32_t first, char32_t last) {
    const char32_t c = first + static_cast<char32_t>(pick(static_cast<int>(last - first + 1)));
    return QString::fromUcs4(&c, 1);
  };
  const auto of = [&](const char* utf8) {
    const QList<uint> all = QString::fromUtf8(utf8).toUcs4();
    const char32_t c = all.at(pick(static_cast<int>(all.size())));
    return QString::fromUcs4(&c, 1);
  };
  const auto emoji = [&] { return of("😀👍👨👩👧❤☀🏴🦷🧠"); };
  const auto piece = [&]() -> QString {
    switch (pick(16)) {
      case 0:
        return of("abcdefxyzAEZ0129 .,-()/:'");
      case 1:
        return range(U'a', U'z') + range(0x0300, 0x036F);
      case 2:  // a Devanagari syllable, or a lone sign
        return pick(3) ? range(0x0915, 0x0939) + (pick(2) ? range(0x093E, 0x094C) : "") +
                             (pick(3) ? "" : QString(QChar(0x094D)) + range(0x0915, 0x0939))
                       : range(0x0900, 0x097F);
      case 3:
        return range(0x0E01, 0x0E5B);  // Thai
      case 4:
        return range(0x1780, 0x17DD);  // Khmer
      case 5:
        return emoji() + (pick(2) ? range(0x1F3FB, 0x1F3FF) : "");  // skin tone
      case 6:
        return emoji() + QChar(0x200D) + emoji() + (pick(2) ? QString(QChar(0xFE0F)) : "");
      case 7:
        return range(0x1F1E6, 0x1F1FF);  // a regional indicator, half a flag
      case 8:
        return range(0x1F1E6, 0x1F1FF) + range(0x1F1E6, 0x1F1FF);
      case 9:
        return of("0#") + QChar(0xFE0F) + QChar(0x20E3);  // keycap
      case 10:
        return QString::fromUtf8(
            "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
      case 11:
        return of("耳管あアー𠮷𩸽");
      case 12:
        return of("\u05E2\u05D5\u0627\u0644\u064E\u0651");  // Hebrew, Arabic, vowels
      case 13:
        return of("\u0301\u0308\uFE0F\u200D\u200C");  // marks and joiners alone
      case 14:
        return of("\uAC00\u1100\u1161\u11A8\r\n");  // Hangul, line ends
      default:
        return QString(pick(8), QChar(u'a' + pick(26)));  // a Latin run
    }
  };
  QString text;
  const int pieces = pick(8) == 0 ? 40 + pick(60) : 1 + pick(24);
  for (int i = 0; i < pieces; ++i) text += piece();
  return text;
}

// Random texts cut at every bound: no cut parts a surrogate pair or passes its bound, and each
// ends where Qt's clusters of the whole text say, wherever Qt is right: up to two units past the
// bound (as far as a cut reads) none of its boundaries parts a pair, and the text's first letter
// (of a script of its own) starts there, since Qt reads the signs and emoji before it as of its
// script, however far ahead it is.
TEST(ShownText, BoundedAgreesWithTheWholeTextsClustersAndKeepsPairs) {
  std::mt19937 random(61);
  int cuts = 0, compared = 0, failures = 0, partedPairs = 0;
  QString failed;
  for (int n = 0; n < 2000; ++n) {
    const QString text = randomText(random);
    const auto partsAPair = [&](qsizetype at) {
      return at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() &&
             text.at(at).isLowSurrogate();
    };
    QList<qsizetype> whole;  // Qt's cluster boundaries over the whole text
    qsizetype wrongFrom = text.size() + 2;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0; at = clusters.toNextBoundary()) {
      whole << at;
      if (partsAPair(at)) wrongFrom = std::min(wrongFrom, at);
    }
    qsizetype firstLetter = 0;
    for (; firstLetter < text.size(); firstLetter += partsAPair(firstLetter + 1) ? 2 : 1) {
      const char32_t c =
          partsAPair(firstLetter + 1)
              ? QChar::surrogateToUcs4(text.at(firstLetter), text.at(firstLetter + 1))
              : text.at(firstLetter).unicode();
      if (QChar::script(c) > QChar::Script_Common) break;
    }
    for (qsizetype max = 1; max < text.size(); ++max) {
      ++cuts;
      const QString shown = ShownText::bounded(text, max);
      const QString kept = shown.chopped(ShownText::kCut.size());
      qsizetype want = kept.size();
      if (max + 2 <= wrongFrom && firstLetter < max + 2) {
        ++compared;
        want = *std::prev(std::upper_bound(whole.begin(), whole.end(), max));
      }
      partedPairs += partsAPair(kept.size());
      if (!shown.endsWith(ShownText::kCut) || kept.size() > max || !text.startsWith(kept) ||
          partsAPair(kept.size()) || kept.size() != want) {
        if (++failures <= 5)
          failed += QStringLiteral("\n%1 cut to %2: kept %3 units, want %4")
                        .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()))
                        .arg(max)
                        .arg(kept.size())
                        .arg(want);
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << cuts << " cuts, " << partedPairs
                         << " part a pair:" << failed.toStdString();
  EXPECT_GT(compared, cuts / 4);  // the table checks agreement, not only pairs
}

// A list's cell, cut already, shown again in a label: one mark, never a second after the first.
TEST(ShownText, ATextCutBeforeKeepsOneMark) {
  const QString cut = ShownText::kCut;
  const QString cell = ShownText::bounded(QString(10, 'x'), 8);
  ASSERT_EQ(cell, QString(8, 'x') + cut);
  const CutCase cases[] = {
      {"again at the same bound", cell, 8, cell},
      {"its mark across the bound", QString(7, 'x') + cut, 8, QString(7, 'x') + cut},
      {"after words, cut again", "Source: " + cell, 9, "Source: x" + cut},
      {"after words, within the bound", "Source: " + cell, 16, "Source: " + cell},
  };
  for (const CutCase& c : cases) EXPECT_EQ(ShownText::bounded(c.text, c.max), c.want) << c.name;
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
