#include "common/ShownText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextOption>

namespace ShownText {

namespace {
// How far before a cut a certain cluster boundary is looked for.
constexpr qsizetype kLookBack = 64;

// Between two of these characters a cluster boundary always falls, whatever precedes them:
// Latin, Greek, Cyrillic, Hebrew and Arabic letters, kana, ideographs, and the digits, spaces and
// punctuation of those blocks. No mark, joiner, prepended sign, Hangul jamo, surrogate or emoji
// is one.
bool plain(char16_t c) {
  return (c < 0x0300 && c != u'\r') || (c >= 0x0370 && c <= 0x0482) ||
         (c >= 0x05D0 && c <= 0x05EA) || (c >= 0x0620 && c <= 0x064A) ||
         (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

// A plain character of a script of its own (a letter, not a digit, space or sign). Qt reads the
// signs, digits, emoji and marks that follow a letter as of the letter's script, so the clusters
// after such a character come out the same whatever came before it.
bool plainLetter(char16_t c) { return plain(c) && QChar::script(c) > QChar::Script_Common; }

// Whether a cut at `at` would part the two halves of one character.
bool insidePair(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() &&
         text.at(at).isLowSurrogate();
}

// The last boundary of `clusters` at or before `at`.
qsizetype boundaryAtOrBefore(QTextBoundaryFinder& clusters, qsizetype at) {
  clusters.setPosition(at);
  if (clusters.isAtBoundary()) return at;
  return std::max<qsizetype>(clusters.toPreviousBoundary(), 0);
}

// Qt 6.4 lays the clusters of the letters of some scripts (Devanagari, Thai and others) over the
// emoji, marks, digits and signs that follow them (script Common or Inherited), and there it
// finds a boundary after every unit, between the two halves of one character too. The start of
// that stretch before a cut at `at` (never before `from`), and whether `clusters` (read from
// `from`, past `at` + 1) parts a pair in it or in the character that starts at `at`. Qt parts
// every pair of such a stretch alike, so only the last kLookBack units are asked; the start is
// looked for only when Qt parts one.
struct Stretch {
  qsizetype start;
  bool partsAPair;
};
Stretch commonStretch(QStringView text, qsizetype from, qsizetype at,
                      QTextBoundaryFinder& clusters) {
  const auto parted = [&](qsizetype inside) {
    clusters.setPosition(inside - from);
    return clusters.isAtBoundary();
  };
  Stretch s{at, insidePair(text, at + 1) && parted(at + 1)};
  if (insidePair(text, at)) s.start = at + 1;
  while (s.start > from && (s.partsAPair || s.start > at - kLookBack)) {
    const qsizetype last = s.start - 1;
    const bool pair = last > from && insidePair(text, last);
    const char32_t c =
        pair ? QChar::surrogateToUcs4(text.at(last - 1), text.at(last)) : text.at(last).unicode();
    if (QChar::script(c) > QChar::Script_Common) break;
    s.partsAPair = s.partsAPair || (pair && parted(last));
    s.start = pair ? last - 1 : last;
  }
  return s;
}

// The last cluster boundary at or before `at` (0 < at < text.size()). The clusters are found
// from the nearest certain boundary before `at`, or from the start, so that a run of regional
// indicators or an emoji sequence is paired as from the start; never past the text's first
// `at` + 2 units. Never inside a surrogate pair.
qsizetype clusterStartAtOrBefore(QStringView text, qsizetype at) {
  if (plain(text.at(at - 1).unicode()) && plain(text.at(at).unicode())) return at;
  qsizetype from = 0;
  for (qsizetype i = at - 1; i > 0 && i >= at - kLookBack; --i)
    if (plain(text.at(i - 1).unicode()) && plainLetter(text.at(i).unicode())) {
      from = i;
      break;
    }
  // A boundary depends on the code point that starts at it, two units at most.
  const qsizetype end = std::min(text.size(), at + 2);
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.constData() + from, end - from);
  // Qt's boundary at or before `to`, never inside a pair (a mark of another script that Qt
  // lays over a letter's cluster can be one).
  const auto qtBoundary = [&](qsizetype to) {
    qsizetype b = from + boundaryAtOrBefore(clusters, to - from);
    while (insidePair(text, b)) b = from + boundaryAtOrBefore(clusters, b - 1 - from);
    return b;
  };
  const Stretch stretch = commonStretch(text, from, at, clusters);
  if (!stretch.partsAPair) return qtBoundary(at);
  // The stretch read again after a Latin letter, which holds the plain Unicode rules there.
  QString again = QStringLiteral("a");
  again += text.sliced(stretch.start, end - stretch.start);
  QTextBoundaryFinder plainRules(QTextBoundaryFinder::Grapheme, again);
  const qsizetype inStretch = boundaryAtOrBefore(plainRules, at - stretch.start + 1);
  if (inStretch > 1) return stretch.start + inStretch - 1;
  if (inStretch == 1 || stretch.start == from) return stretch.start;
  // The stretch's first character joins the cluster before it, of the letters Qt reads right.
  return qtBoundary(stretch.start - 1);
}
}  // namespace

QString bounded(const QString& text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  QStringView kept(text);
  // A text cut before (a list's cell shown in a label) keeps a single mark: its own is left
  // off, and what it holds cut again only when that is still too long.
  if (text.endsWith(kCut)) {
    kept.chop(kCut.size());
    if (kept.size() <= maxChars) return text;
  }
  const qsizetype end = maxChars > 0 ? clusterStartAtOrBefore(kept, maxChars) : 0;
  return text.left(end) + kCut;
}

qsizetype longestUnbrokenRun(const QString& text) {
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype longest = 0;
  qsizetype last = 0;
  for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
    longest = std::max(longest, at - last);
    last = at;
  }
  return std::max(longest, text.size() - last);
}

void wrapFor(QPlainTextEdit* area, const QString& text) {
  area->setWordWrapMode(longestUnbrokenRun(text) > kMaxUnbrokenRun
                            ? QTextOption::WrapAnywhere
                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void show(QPlainTextEdit* area, const QString& text) {
  const QString shown = bounded(text, kMaxAreaChars);
  wrapFor(area, shown);
  area->setPlainText(shown);
}

void show(QLabel* label, const QString& text) {
  label->setTextFormat(Qt::PlainText);
  label->setText(bounded(text, kMaxLabelChars));
}

}  // namespace ShownText
