#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;

// Texts from the atlas (the database, a dot-data file, a file name) as the windows show them:
// always as plain text, never as markup, and bounded so that laying a huge text out cannot hold
// the window up. Qt lays out a paragraph in time that grows with the square of its longest run
// without a break opportunity, unless the area wraps anywhere; the bounds keep the rest linear
// and small.
namespace ShownText {

// The most characters a text area shows of one text; the rest is left out, marked by kCut.
inline constexpr qsizetype kMaxAreaChars = 32768;
// The most characters a label shows; a label holds a line or two.
inline constexpr qsizetype kMaxLabelChars = 2000;
// A run without a break opportunity longer than this makes an area wrap anywhere.
inline constexpr qsizetype kMaxUnbrokenRun = 256;
// Ends a text that was cut.
inline const QString kCut = QStringLiteral(" \u2026");

// The text cut to at most maxChars characters (never inside a surrogate pair), then kCut.
QString bounded(const QString& text, qsizetype maxChars);
// The longest stretch of the text between two line-break opportunities, in characters.
qsizetype longestUnbrokenRun(const QString& text);

// A read-only area: the text bounded to kMaxAreaChars, wrapped as wrapFor says.
void show(QPlainTextEdit* area, const QString& text);
// An area that holds the text as it is (an editable one stores it back): wraps anywhere while
// the text has a run without a break opportunity longer than kMaxUnbrokenRun, else at words.
void wrapFor(QPlainTextEdit* area, const QString& text);
// A label: plain text, bounded to kMaxLabelChars.
void show(QLabel* label, const QString& text);

}  // namespace ShownText
