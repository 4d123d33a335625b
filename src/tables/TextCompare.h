#pragma once

#include <QString>

// The system's one comparison of texts: letter case is ignored, as in every ordinary text test
// of the system. Row-table sorts and text searches, the picture order of a series and the
// series chooser all use it, so a name stands in the same place wherever it is listed.
namespace TextCompare {

// Negative, zero or positive as a orders before, with or after b.
int compare(const QString& a, const QString& b);

// Equal apart from letter case.
bool equal(const QString& a, const QString& b);

}  // namespace TextCompare
