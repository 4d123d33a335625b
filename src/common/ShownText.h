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

// The bounds count UTF-16 units: a character outside the Basic Multilingual Plane counts two.
// The most a text area shows of one text; the rest is left out, marked by kCut.
inline constexpr qsizetype kMaxAreaChars = 32768;
// The most a label, a list's cell or a window's title shows; a label holds a line or two.
inline constexpr qsizetype kMaxLabelChars = 2000;
// A run without a break opportunity longer than this makes an area wrap anywhere.
inline constexpr qsizetype kMaxUnbrokenRun = 256;
// Ends a text that was cut.
inline const QString kCut = QStringLiteral(" \u2026");

// The text cut to at most maxChars UTF-16 units, then kCut. The cut falls between two
// characters as the user sees them (grapheme clusters): a letter keeps its accents, a flag its
// two halves, an emoji sequence its joined parts; a first cluster longer than the bound leaves
// kCut alone. It never parts the two units of one character, not even where Qt 6.4 finds a
// boundary there (in emoji after a Devanagari or Thai letter). The units are read back from the cut
// only to a boundary known for sure (at most the first maxChars + 2 units), never the whole text. A
// text that ends in kCut (cut before) keeps that one mark: it is returned as it is while the rest
// is within the bound.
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
