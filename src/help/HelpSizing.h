#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// How a help window sizes itself to its text when its topic gives no size, and where it goes.
namespace HelpSizing {
// The trial wrap widths, narrowest first.
inline constexpr int kTrialWidths[5] = {300, 400, 600, 800, 1000};

// The wrap width: 300, then each trial step that saves more than 80 pixels of height picks its
// wider width; the last such step decides.
int chooseWrapWidth(const int heights[5]);
// Width wrap + 40; height 1.2 x the height at that wrap + 180 (wrap 300) or + 216.
QSize proposedSize(int wrapWidth, int heightAtWrap);
// Each side cut to 80 per cent of the available area when that is smaller.
QSize limitedToScreen(const QSize& proposed, const QSize& available);
// The height of the text wrapped at the width, in whole pixels.
int textHeight(const QString& text, const QFont& font, int wrapWidth);
// The measured size for the text in the font on a screen of that available size.
QSize measuredSize(const QString& text, const QFont& font, const QSize& available);
// The window's right side lies this far within the available area's right edge, its top this
// far below the area's top (ScreenFit::nearTopRight).
inline constexpr int kFromRight = 4;
inline constexpr int kFromTop = 22;
}  // namespace HelpSizing
