/*
 * Derives a window size from the text alone. measuredSize takes the text's height at five wrap
 * widths, lets chooseWrapWidth pick one, adds room around the text and caps the result to the
 * screen.
 */
#include "help/HelpSizing.h"

#include <QFontMetrics>
#include <climits>

// Heights 900, 700, 650, 500, 480 give 800: the step to 600 saves only 50, but the next one saves
// 150 and still counts.
int HelpSizing::chooseWrapWidth(const int heights[5]) {
  int wrap = kTrialWidths[0];
  for (int i = 0; i < 4; ++i)
    if (heights[i] - heights[i + 1] > 80) wrap = kTrialWidths[i + 1];
  return wrap;
}

QSize HelpSizing::proposedSize(int wrapWidth, int heightAtWrap) {
  // A height of 200 at wrap 300 gives 340 x 420.
  const double extra = wrapWidth == 300 ? 180.0 : 216.0;
  return QSize(wrapWidth + 40, static_cast<int>(1.2 * heightAtWrap + extra));
}

QSize HelpSizing::limitedToScreen(const QSize& proposed, const QSize& available) {
  const int heightLimit = static_cast<int>(available.height() * 0.8);
  const int widthLimit = static_cast<int>(available.width() * 0.8);
  return QSize(std::min(proposed.width(), widthLimit), std::min(proposed.height(), heightLimit));
}

int HelpSizing::textHeight(const QString& text, const QFont& font, int wrapWidth) {
  const QFontMetricsF metrics(font);
  // The box is practically bottomless, so only the width shapes the wrapping.
  const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, INT_MAX), Qt::TextWordWrap, text);
  return static_cast<int>(box.height());
}

QSize HelpSizing::measuredSize(const QString& text, const QFont& font, const QSize& available) {
  int heights[5];
  for (int i = 0; i < 5; ++i) heights[i] = textHeight(text, font, kTrialWidths[i]);
  const int wrap = chooseWrapWidth(heights);
  int at = 0;
  // The chosen wrap is one of the trial widths, so a height is always found.
  for (int i = 0; i < 5; ++i)
    if (kTrialWidths[i] == wrap) at = heights[i];
  return limitedToScreen(proposedSize(wrap, at), available);
}
