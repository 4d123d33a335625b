#pragma once

#include <QString>

#include "database/oneAnaObjRecord.h"

// The terminology sheet's texts from an object's names.
namespace TermRules {
// "Synonym: " and everything after the first ";", or empty text when there is none.
QString synonymRule(const QString& names);
// Empty without "/"; over 70 characters every "/" gets a blank on each side and a stored "~"
// shows as "/"; otherwise unchanged.
QString fullListRule(const QString& names);

struct Texts {
  QString engPO, engSyn, engFull;
  QString latPO, latSyn, latFull;
  bool upperSet = true;  // false for a language outside 0 to 3: the upper labels stay
};
// The six label texts for the object under the interface language (0 to 3).
Texts compute(const oneAnaObjRecord& r, qint64 language);
}  // namespace TermRules
