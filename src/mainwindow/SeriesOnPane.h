#pragma once

#include <QString>

class AnaCanvas;

// What opening, turning and mirroring a series do on the main window's image pane, apart from
// the window's own controls. The window calls these in its steps' order.
namespace SeriesOnPane {

// True when the folder exists and holds at least one picture.
bool holdsPictures(const QString& folder);

// Drops what the previous series left shown: its dots, labels, chosen dot, chosen label and
// twin dots. The chosen object stays, so its dot is chosen again where a picture has one.
void emptyShown(AnaCanvas& pane);

// Shows the picture at the pane's index unturned (orientation code 1) with no dots, fitted and
// scaled to the window.
void showUnturned(AnaCanvas& pane);

// The series' dot-data file: "dd_" + the folder's name + ".xml" inside the folder.
QString dotDataFile(const QString& folder);
// Reads the dot-data file into the pane's records when the folder holds one and shows the
// current picture with them; a folder without one is no failure. True when a file was read.
bool importDotData(AnaCanvas& pane);

// The turn or mirror of an adjustment (1 quarter turn clockwise, 2 anticlockwise, 3 left-right
// mirror, 4 top-bottom mirror) applied to the shown picture: the orientation code steps and the
// picture follows it. A failed transform changes neither the picture nor the code; false then.
// A code of 0 (no picture) is the caller's to report; false without a change.
bool turn(AnaCanvas& pane, int adjustment);
// The shown picture back to its stored form (code 1).
void turnToStored(AnaCanvas& pane);
// Fits the pane to the turned picture and draws the scaled copy anew.
void refit(AnaCanvas& pane);

}  // namespace SeriesOnPane
