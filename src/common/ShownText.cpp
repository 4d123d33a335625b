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

// The last cluster boundary at or before `at` (0 < at < text.size()). The clusters are found
// from the nearest certain boundary before `at`, or from the start, so that a run of regional
// indicators or an emoji sequence is paired as from the start; never past the text's first
// `at` + 2 units.
qsizetype clusterStartAtOrBefore(QStringView text, qsizetype at) {
  qsizetype from = 0;
  for (qsizetype i = at; i > 0 && i >= at - kLookBack; --i)
    if (plain(text.at(i - 1).unicode()) && plain(text.at(i).unicode())) {
      from = i;
      break;
    }
  if (from == at) return at;
  // A boundary depends on the code point that starts at it, two units at most.
  const qsizetype end = std::min(text.size(), at + 2);
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.constData() + from, end - from);
  clusters.setPosition(at - from);
  if (clusters.isAtBoundary()) return at;
  const qsizetype before = clusters.toPreviousBoundary();
  return before < 0 ? from : from + before;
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
