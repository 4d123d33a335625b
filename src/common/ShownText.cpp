#include "common/ShownText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextOption>

namespace ShownText {

QString bounded(const QString& text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  qsizetype end = std::max<qsizetype>(maxChars, 0);
  if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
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
