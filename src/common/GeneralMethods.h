#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "platform/FolderItem.h"

class QDomNode;

// Shared numbers, texts, date counts, colours, XML text, waiting and bold text measuring.
namespace GeneralMethods {
// Opens a new modal logic-error window with the message and title; returns after Done.
void ShowLogicError(const QString& message, const QString& title);

bool rfEven(qint64 n);
// n + 1 when n is even, else n.
qint64 riIfEvenAddOne(qint64 n);
// The square root of a² + b², rounded to the nearest whole number.
qint64 riHypotenuse(qint64 a, qint64 b);
qint64 rj1True_0False(bool value);
// Every "&" doubled.
QString rsAmpersandProblem(const QString& text);
// True for an existing item whose file-type name begins with "image".
bool rf_FolderItemIsPicture(const FolderItem& item);
// The value of the node's first child when that child is text; a null node raises
// NilObjectException.
QString xml_InnerText2(const QDomNode& node);
// Six hexadecimal digits RRGGBB, or the last six of eight; anything else: a message and black.
QColor rcColorFromString(const QString& text);
// Whole minutes since local midnight starting 1 January 2000.
qint64 rjMinutesSince2000();
// Whole days since local midnight starting 1 January 2010.
qint64 riDaysSince2010();
// The target becomes a copy of the source.
void cloneArrayInteger(const QList<qint64>* source, QList<qint64>* target);
// Waits about that many seconds in naps of a tenth of the wait.
void Pause(qint64 seconds);
// Blocks the calling thread for the given number of milliseconds.
void SleepCurrentThread(int milliseconds);
// The width of the text drawn bold in that font and size.
double rdWidthDrawStringBold(const QString& fontName, qint64 size, const QString& text);
// The text height of that font and size, bold, fraction dropped.
qint64 riHeightDrawStringBold(const QString& fontName, qint64 size);
}  // namespace GeneralMethods
