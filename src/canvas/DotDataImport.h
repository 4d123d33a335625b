#pragma once

#include <QString>

class AnaCanvas;

// Reading a series' dot-data file into the image pane's per-picture store. The main window's
// series opening calls it when the folder holds the file.
namespace DotDataImport {

// Reads and checks the whole file first; only a file that is sound throughout replaces the
// captions, headings, dots and labels of every picture, and the pane then shows its current
// picture again. Any refusal is told in a message box and leaves the store as it was.
// True when the store was filled.
bool getDotDtxtDataFromXML_File(AnaCanvas& pane, const QString& filePath);

}  // namespace DotDataImport
