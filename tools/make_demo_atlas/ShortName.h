#pragma once

#include <QString>
#include <functional>

namespace DemoAtlas {

// The languages whose names the demo atlas shortens. Each has the head words anatomists
// abbreviate ("M." for a muscle, "A." for an artery) and the small words ("of", "de", "du") a
// shortened name never ends on.
enum class NameLanguage { English, Spanish, French, Japanese };

// A name that fits n characters with no word cut off: the name itself when it fits; else its
// head word abbreviated, then its longer words cut before a vowel and marked with a period
// ("diaphr."), the least cut first; else fewer words from the end, never ending on a small word;
// at the last the first word's initial ("T."). A Japanese name, written without spaces, is empty
// when it does not fit, so the viewer shows the English one.
QString shortName(const QString& name, int n, NameLanguage language);

// Whether a name fits where it is shown.
using Fits = std::function<bool(const QString&)>;
// The same steps, for a name that must fit a measure other than a count of characters: the first
// form that fits, empty when none does.
QString shortName(const QString& name, const Fits& fits, NameLanguage language);

}  // namespace DemoAtlas
