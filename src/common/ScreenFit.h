#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// A window that its screen cannot show whole is shown within the screen's available area: its
// size is limited there, its controls scroll on a page that keeps their design places, and its
// frame is moved inside the area. A window that fits keeps its size and place.
namespace ScreenFit {
// The available area of the screen that shows the window (before it shows, the main screen's;
// without a window, the main screen's). Empty when there is no screen.
QRect availableArea(const QWidget* window = nullptr);
// The available area of the screen of the window that opens this one, where it opens: the active
// window's, where that is another window on show (the one the user works in); else the given
// window's (the main window, or the window's parent), where there is one; else the primary
// screen's.
QRect openerArea(const QWidget* window, const QWidget* otherwise = nullptr);
// Whether the window system has framed the window (or puts no frame around it).
bool frameKnown(const QWidget* window);
// The frame the window system puts around the window: its own once the window has one, else
// the one it put around a window of the same kind already framed, else a usual title bar and
// border, so that a window placed and sized before it shows is whole when it first shows.
QMargins frameOf(const QWidget* window);
// The frame moved as little as it takes to lie inside the area; a frame larger than the area
// keeps its top or left side at the area's.
QRect movedInside(const QRect& frame, const QRect& area);
// The least size a scroll area needs to show a page of that least size in the room, a scroll
// bar of that breadth added across each side that must scroll; never more than the room.
QSize leastToShow(const QSize& pageLeast, const QSize& room, int barBreadth);

// Puts the page in a scroll area without a frame of its own that shows the page whole, as
// before, wherever the window has room for it, and scrolls it where fit() limits the window.
// The caller puts the scroll area where the page was.
QWidget* scrollingPage(QWidget* page);
// For a window whose controls are placed by hand at its fixed size: moves them, their order for
// the Tab key and what they show kept, onto such a page of that size filling the window.
void pageForControls(QWidget* window);

// Limits the window, at the size given where one is, to its screen's available area and moves
// its frame inside it.
void fit(QWidget* window, const QSize& size = {});
// Puts a window that has not shown yet in the middle of the available area of the screen it
// opens on (its parent's, or openerArea's: with no window up, the primary one, where a window
// manager puts a new window), its frame within the area as far as it fits, at the size the fit
// leaves it there (the size it wants is kept), so that it shows as it stays from its first
// frame. Qt makes a window for the screen under its place: one left at the desktop's corner
// would be made for the screen there and drawn again, at another size, for the screen of another
// density it is put on.
void placeInMiddle(QWidget* window);
// Gives the window that place and size as fit() would leave them, on the screen that shows the
// place, in one step: a window on show never shows at a place or size its screen cannot show
// whole. The size stays the one it wants.
void place(QWidget* window, const QRect& geometry);
// The place of a window of that width whose right side lies fromRight within the area's right
// edge and whose top lies fromTop below the area's top: taken from the area's own origin, as a
// screen need not start at 0,0.
QPoint nearTopRight(const QRect& area, int width, int fromRight, int fromTop);
// Puts the window at that place on the screen of that available area, at its size as that screen
// limits it, in one step where it is on that screen already. The size it wants stays.
void placeNearTopRight(QWidget* window, const QRect& area, int fromRight, int fromTop);
// The same with the place taken as the frame's: the window's frame starts where nearTopRight puts
// a window of the width the fit leaves it on that screen, its page's scroll bar included.
void placeFrameNearTopRight(QWidget* window, const QRect& area, int fromRight, int fromTop);
// Fits the window when it shows (not when shown again where the user left it), again once the
// window system has framed it, and keeps its size in layout pixels when it moves to a screen of
// another density (FitKeeper). A window that no code has placed yet is put in the middle of its
// screen (placeInMiddle); code that places it later, before it shows, puts it elsewhere.
void fitWhenShown(QWidget* window);
}  // namespace ScreenFit
