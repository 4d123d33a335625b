#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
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

// The words of one language's names across the atlas, against which a word cut short is read:
// "ext." could be externo or extensor, "Art." arteria or articulación, "for." is a word itself.
class Vocabulary {
 public:
  Vocabulary(const QStringList& names, NameLanguage language);

  NameLanguage language() const { return language_; }
  // How many of the names have the word.
  int namesWith(const QString& word) const;
  // Whether a word (or one part of a hyphenated word) cut to stem and a period still reads as
  // that word and as no other: the stem starts no word of the names but forms of the word and
  // words made from it (supérieure, claviculaire), spells no word of the names nor a little
  // word of the language, and keeps three letters of a word's second part where the word joins
  // two ("rectouter.", not "rectout."). A name's first word is read among the words that start
  // names: "Tend." there is tendón, as no name starts with tendinoso.
  bool cutReadsAsOne(const QString& stem, const QString& word, bool head) const;

 private:
  NameLanguage language_;
  QStringList words_;  // each once, in lower case, sorted
  QStringList heads_;  // the first words of the names, the same way
  QHash<QString, int> namesWith_;
};

// The form a margin shows: the first that fits with every word but the small ones kept, whole
// or cut to a stem that reads as that word alone. Head words are abbreviated first, then words
// cut, those many names share first; where that cannot fit, the same without the small words
// ("Tend. flex. largo pulgar"). Empty when none fits.
QString clearShortName(const QString& name, const Fits& fits, const Vocabulary& vocabulary);

}  // namespace DemoAtlas
