#pragma once

#include <QString>

// Stand-ins for the common module's stamp, file-name, Desktop-folder and logic-error routines,
// used until that module provides them. Same behaviour, same texts.
namespace TableStandIns {
// ReturnString.rsAlphaDateTime: style 7 is YYMMDD_hhmmss with its own letter pair, every other
// style used here is YYMMDD_hhmmss. RtrnDateString style 4 is the same text.
QString rsAlphaDateTime(int style);
// rsCorrectFileName: ":", "/" and " " become "_", then the first maxLength characters.
QString rsCorrectFileName(const QString& name, int maxLength);
// FileTools.CreateFolderOnDesktop: the Desktop folder of that name, made when missing; empty
// (after the message box) when it cannot be had.
QString CreateFolderOnDesktop(const QString& name);
// GeneralMethods.ShowLogicError: a modal window with the message and title.
void ShowLogicError(const QString& message, const QString& title);
}  // namespace TableStandIns
