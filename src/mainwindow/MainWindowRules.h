#pragma once

#include <QPoint>
#include <QString>

// The main window's small decisions, free of widgets: where a step goes, what the which-picture
// label says, where the drag preview sits, the dots' mask level for a slider setting, the hidden
// click regions and when a name label counts as showing a name.
namespace MainWindowRules {

// Picture number a wheel movement steps to from picture m of top, or 0 for none: deltaY
// 1 or more is forward, -1 or less is back.
int wheelTarget(int m, int top, int deltaY);
// Picture number an arrow key (Qt::Key_Right, Key_Left, Key_Down, Key_Up) steps to: next,
// previous, last, first; 0 for no step and for any other key.
int keyTarget(int m, int top, int key);

// The which-picture label's text for picture n of count: "03/7" below 10 pictures, "3/25"
// from 10 on; a series of one picture or none keeps the old text.
QString whichImageText(int n, int count, const QString& oldText);

// Top-left corner of the 200 x 200 preview that centres it on a pane of w x h; (0, 0) when
// the pane is less than 200 in either direction.
QPoint previewCorner(int paneWidth, int paneHeight);

// The dots' mask grey level for a slider setting from 0 (opaque) to 100 (transparent), in
// three straight pieces through (0, 0), (10, 60), (92, 180) and (100, 255), truncated.
int dotLevel(int percent);

// True for a click strictly inside the hidden region of the splash picture.
bool splashHit(int x, int y);
// True for a click strictly inside the 9 x 9 square at the bottom left of a content area of
// the given height.
bool inCornerSquare(int x, int y, int contentHeight);

// A name label shows a name (and not a picture heading) when its text is not empty and differs
// from the heading of its kind.
bool showsName(const QString& labelText, const QString& heading);
// The interface-language name is drawn in blue, and clicking it shows more, when the object has
// linked foreign-language words or historical persons, or a description.
bool hasMoreToShow(int forLan, int hisPer, const QString& desc);

}  // namespace MainWindowRules
