#pragma once

#include <QString>

// The older stamp and file-name module, still used by older code.
namespace ReturnString {
// Styles 1 to 7 as the newer module; any other number gives YYMMDD_hhmmss. Whole seconds.
QString rsAlphaDateTime(int style);
// hh:mm:ss
QString rsAlphaTime();
// MM/DD/YY
QString rsNowMoDyYr();
// Every ":", "/" and " " becomes "_", then the first maxLength characters.
QString rsCorrectFileName(const QString& name, int maxLength);

// Restarts this module's own style-7 letter pair at Aa.
void resetLetterPair();
}  // namespace ReturnString
