/*
 * Holds the expected state of the main window's controls as plain data, one row each, so that a
 * layout test can loop over the rows and compare them with the real widgets. A row joins a
 * control's name to its rectangle, locked edges, visibility, enabled state and texts. The short
 * edge constants and the shared swatch tip come first because the rows use them. Everything is
 * inline, so several test files can include the header without defining anything twice.
 */
#pragma once

#include <QRect>

#include "mainwindow/EdgeLocks.h"

// The main window's controls as the design lists them, for the tests of the window's layout.
namespace ControlTable {
// The four constants take their values from EdgeLocks, so the table follows any change there. They
// are combined with |, as in L | R | B for cnvSelectImg, and live in this namespace to keep
// one-letter names out of the including files.
inline constexpr int L = EdgeLocks::Left;
inline constexpr int T = EdgeLocks::Top;
inline constexpr int R = EdgeLocks::Right;
inline constexpr int B = EdgeLocks::Bottom;

// Rows are filled by position, so a new field or a changed order means editing every row. The two
// bools stand side by side, and swapping them would compile without a word.
struct Control {
  const char* name;
  // Given as x, y, width and height, not as two corners: efHead2 starts at x 640 and is 154 wide,
  // so its last pixel column is 793.
  QRect geometry;
  int locks;
  // True for just three rows: cnvRodevSplash, cnvInfo and labInfo.
  bool visibleAfterOpen;
  // Separate from visibility: pbFillArray and labWhichImage are expected hidden and disabled, the
  // other hidden controls are expected enabled.
  bool enabled;
  // An empty string is not the same as nullptr: it stands for a text that is expected to be empty,
  // as for bbCW.
  const char* text;  // caption or initial text; nullptr when the control has none to compare
  // Not nullptr in any row; a control without a tip has an empty string.
  const char* tooltip;
};

// Shared by squC_Label1 and squC_Label2, so both swatches are held to the same wording.
inline const char* const kSwatchTip =
    "Click: move through alternate colors\nOption-Click: backwards through alternate colors\n"
    "Shift-Click: to select your own custom color\nShift-Option Click: all the same color";

// The design's table (the pane is placed anew as the window opens, so it is left out here).
inline const Control kControls[] = {
    {"efHead2", {640, 148, 154, 34}, T | R, false, true, "", ""},
    {"efHead1", {639, 102, 154, 34}, T | R, false, true, "", ""},
    {"sFolderTitle", {164, 542, 290, 33}, L | B, false, true, "So can see", ""},
    {"pbFillArray", {592, 622, 80, 17}, R | B, false, false, "Select Folder...", ""},
    {"pbNext", {135, 569, 17, 20}, L | B, false, true, "Next", ""},
    {"pbPrevious", {112, 569, 23, 20}, L | B, false, true, "Previous", ""},
    {"pbEnd", {135, 584, 17, 20}, L | B, false, true, "End", ""},
    {"pbStart", {112, 584, 22, 20}, L | B, false, true, "Start", ""},
    {"pbCopyShowing2Pict",
     {175, 626, 134, 17},
     L | B,
     false,
     true,
     "copyShowingToPicture",
     "The dots that are now visible will be saved to the picture"},
    {"pbPict2Showing",
     {317, 626, 130, 17},
     L | B,
     false,
     true,
     "copyPictureToShowing",
     "System will revert to the original set of dots (possibly none) associated with this "
     "picture. So the picture's dots will show. The other dots that have not been specifically "
     "assigned to this picture will disappear."},
    {"pbSaveXML",
     {455, 626, 64, 17},
     L | B,
     false,
     true,
     "Save XML",
     "Saves the dot data to the XML file. This applies to all the pictures in the folder so only "
     "needs to be done ONCE at the end of a session. \n\nFor the dots to be saved, they have to "
     "have been copied to their picture."},
    {"pbDotInfo",
     {531, 626, 59, 17},
     L | B,
     false,
     true,
     "Dot Info",
     "This is for debugging. Displays the information about the dots on this page"},
    {"pbInspect", {65, 626, 100, 17}, L | B, false, true, "Inspector", ""},
    {"stChosenDotAnaLat", {20, 20, 100, 20}, L | T, false, true, "LatinName", ""},
    {"stChosenDotAnaEng", {20, 9, 430, 20}, L | T, false, true, "Anatomy Name", ""},
    {"cbOmnipotent", {639, 20, 100, 20}, T | R, false, true, "Omnipotent", ""},
    {"bbCW", {80, 592, 29, 29}, L | B, false, true, "", "Rotate picture clockwise"},
    {"bbSS", {80, 562, 29, 29}, L | B, false, true, "", "Vertical mirror image of the picture"},
    {"bbRL", {50, 562, 29, 29}, L | B, false, true, "", "Horizontal mirror image of picture"},
    {"bbCCW", {50, 592, 29, 29}, L | B, false, true, "", "Rotate picture counterclockwise"},
    {"pbSelectImg",
     {675, 620, 100, 20},
     R | B,
     false,
     true,
     "Select Images...",
     "Select a folder of images to view"},
    {"stLabLeft", {303, 0, 145, 13}, L | T, false, true, "Frog Left", ""},
    {"cbLabel",
     {708, 587, 50, 20},
     R | B,
     false,
     true,
     "Label",
     "Turns on labeling of all the items in the image"},
    {"stLabRight", {461, 0, 145, 13}, L | T, false, true, "FrogRight", ""},
    {"squC_Label1", {765, 580, 15, 15}, R | B, false, true, nullptr, kSwatchTip},
    {"cnvRodevSplash",
     {240, 165, 320, 320},
     L | T,
     true,
     true,
     nullptr,
     "\n(or take advantage of the shortcut of just clicking on the rhinocerous nose)"},
    {"cnvConspicuous", {20, 542, 17, 99}, L | B, false, true, nullptr, ""},
    {"cnvSelectImg", {164, 587, 472, 30}, L | R | B, false, true, nullptr, ""},
    {"cnvInfo", {730, 0, 20, 20}, T | R, true, true, nullptr, ""},
    {"squC_Label2", {765, 600, 15, 15}, R | B, false, true, nullptr, kSwatchTip},
    {"labWhichImage", {640, 593, 56, 19}, R | B, false, false, "99/99", ""},
    {"efCaption", {639, 40, 155, 50}, T | R, false, true, "", ""},
    {"cbShowHead", {639, 0, 100, 20}, T | R, false, true, "ShowHead", ""},
    {"labInfo", {780, 2, 18, 18}, T | R, true, true, "\u24D8", ""},
    {"pbSA_Help", {4, 8, 22, 22}, L | T, false, true, nullptr, ""},
    {"pbNewSeries", {38, 5, 80, 20}, L | T, false, true, "New Series", ""},
};

}  // namespace ControlTable
