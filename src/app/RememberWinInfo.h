#pragma once

#include <QRect>
#include <QtGlobal>

// What the run remembers about the series chooser, and whether the screen is small. Nothing
// here is saved: every value starts at zero or false and is lost at quit.
namespace RememberWinInfo {
// The chooser's last place and size; winChoseAnaLeft -1 means none remembered in this run.
inline qint64 winChoseAnaLeft = 0;
inline qint64 winChoseAnaTop = 0;
inline qint64 winChoseAnaWidth = 0;
inline qint64 winChoseAnaHeight = 0;
// Small screen: the main window, the chooser and the information window use compact layouts.
inline bool isNetbook = false;
// The last states of the chooser's filter boxes "Recent", "CT" and "MR".
inline bool winChoose_cbRecent = false;
inline bool winChoose_cbCT = false;
inline bool winChoose_cbMR = false;

// Below this available height (pixels) a screen counts as small.
inline constexpr int kNetbookHeight = 738;

// True when a screen of that available height is small (737 is, 738 is not).
bool isNetbookHeight(int availableHeight);
// The small-screen test on the available height of screen 0; false when there is no screen.
bool screen0IsNetbook();

// First placement of the chooser in a run, on the screen of that available area (the main
// window's), from the area's own origin: left = the area's width - 180 - the chooser's width, at
// least 10; top 50; the chooser keeps its own size. Stores all four globals.
void rememberFirstPlacement(const QRect& available, int chooserWidth, int chooserHeight);
}  // namespace RememberWinInfo
