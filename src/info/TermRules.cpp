/*
 * Builds the name texts for one object: preferred name, synonym and full list. compute prepares
 * Latin and English first; a further language then replaces that set only if the record has a name
 * in it.
 */
#include "info/TermRules.h"

#include "common/RtrnString.h"

// Only the first semicolon divides: "a;b;c" gives "Synonym: b;c", and a name without one gives an
// empty text.
QString TermRules::synonymRule(const QString& names) {
  const qsizetype at = names.indexOf(';');
  return at < 0 ? QString() : "Synonym: " + names.mid(at + 1);
}

// Without a slash there is just one name and nothing to list. Over 70 characters, "a/b" is spaced
// to "a / b", which gives a long list places to wrap.
QString TermRules::fullListRule(const QString& names) {
  if (!names.contains('/')) return {};
  if (RtrnString::charCount(names) <= 70) return names;
  // Through "~" so that the new blanks around "/" are not replaced again.
  QString spaced = names;
  spaced.replace("/", " ~ ");
  spaced.replace("~", "/");
  return spaced;
}

TermRules::Texts TermRules::compute(const oneAnaObjRecord& r, qint64 language) {
  Texts t;
  t.latPO = r.aoLatinPreferOnly;
  t.latSyn = synonymRule(r.aoLatin);
  t.latFull = fullListRule(r.aoLatinAll);
  const QString engSyn = synonymRule(r.aoEnglish);
  const QString engFull = fullListRule(r.aoEnglishAll);
  t.engPO = r.aoEnglishPreferOnly;
  t.engSyn = engSyn;
  t.engFull = engFull;
  switch (language) {
    case 0:
      break;
    case 1:
      // The values go in by position, so they must follow the order of Texts. The right side is
      // built from the old t before the assignment, so the Latin texts survive.
      if (!r.aoSpanish.isEmpty())
        t = {r.aoSpanish, {}, fullListRule(r.aoSpanishAll), t.latPO, t.latSyn, t.latFull, true};
      break;
    case 3:
      if (!r.aoFrench.isEmpty())
        t = {r.aoFrench, {}, fullListRule(r.aoFrenchAll), t.latPO, t.latSyn, t.latFull, true};
      break;
    case 2:
      // The Japanese full list is shown as stored, blank when it is the preferred name.
      if (!r.aoJapanese.isEmpty())
        t = {r.aoJapanese, {},       r.aoJapaneseAll == r.aoJapanese ? QString() : r.aoJapaneseAll,
             t.latPO,      t.latSyn, t.latFull,
             true};
      break;
    default:
      // An unknown language code keeps the Latin and English texts but clears this flag.
      t.upperSet = false;
  }
  return t;
}
