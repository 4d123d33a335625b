#include "ShortName.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace DemoAtlas {
namespace {

const QHash<QString, QString>& headWords(NameLanguage language) {
  static const QHash<QString, QString> english = {
      {"muscle", "M."}, {"artery", "A."}, {"vein", "V."}, {"nerve", "N."}, {"ligament", "Lig."}};
  static const QHash<QString, QString> spanish = {{"músculo", "M."},     {"arteria", "A."},
                                                  {"vena", "V."},        {"nervio", "N."},
                                                  {"ligamento", "Lig."}, {"articulación", "Art."}};
  static const QHash<QString, QString> french = {{"muscle", "M."},     {"artère", "A."},
                                                 {"veine", "V."},      {"nerf", "N."},
                                                 {"ligament", "Lig."}, {"articulation", "Art."}};
  static const QHash<QString, QString> none;
  switch (language) {
    case NameLanguage::English:
      return english;
    case NameLanguage::Spanish:
      return spanish;
    case NameLanguage::French:
      return french;
    default:
      return none;
  }
}

bool isSmallWord(const QString& word, NameLanguage language) {
  static const QSet<QString> english = {"of", "the", "and"};
  static const QSet<QString> spanish = {"de", "del", "la", "las", "los", "el", "y"};
  static const QSet<QString> french = {"de",  "du", "des", "la", "le",
                                       "les", "et", "à",   "au", "aux"};
  const QString w = word.toLower();
  switch (language) {
    case NameLanguage::English:
      return english.contains(w);
    case NameLanguage::Spanish:
      return spanish.contains(w);
    case NameLanguage::French:
      return french.contains(w);
    default:
      return false;
  }
}

bool isVowel(QChar c) {
  static const QString kVowels = QStringLiteral("aeiouyáéíóúàèìòùâêîôûäëïöüœæ");
  return kVowels.contains(c.toLower());
}

// The shorter forms of a word (or of one part of a hyphenated word), longest first: cut before
// a vowel that follows a consonant, keeping at least three letters and a vowel, with a period.
// An elided article ("l'") stays in front.
QStringList cutForms(const QString& part) {
  const qsizetype apostrophe = std::max(part.lastIndexOf('\''), part.lastIndexOf(QChar(0x2019)));
  const QString front = part.left(apostrophe + 1);
  const QString stem = part.mid(apostrophe + 1);
  QStringList out;
  for (qsizetype k = stem.size() - 2; k >= 3; --k) {
    const QChar before = stem[k - 1];
    if (!before.isLetter() || isVowel(before) || !isVowel(stem[k])) continue;
    if (std::none_of(stem.begin(), stem.begin() + k - 1, isVowel)) continue;
    out << front + stem.left(k) + '.';
  }
  return out;
}

// A name's words, each as its hyphen-joined parts.
using Words = std::vector<QStringList>;

QString joined(const Words& words) {
  QStringList out;
  for (const QStringList& parts : words) out << parts.join('-');
  return out.join(' ');
}

// The words shortened, least first, until they fit; empty when they cannot.
QString abbreviated(const Words& words, const Fits& fits, NameLanguage language) {
  Words now = words;
  // Small words stay whole, and so does a head word once abbreviated.
  std::vector<bool> fixed(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const QString word = words[i].join('-');
    fixed[i] = isSmallWord(word, language);
    const QString head = headWords(language).value(word.toLower());
    if (head.isEmpty() || fits(joined(now))) continue;
    now[i] = QStringList{word.front().isUpper() ? head : head.toLower()};
    fixed[i] = true;
  }
  while (!fits(joined(now))) {
    // Of the next cuts of all parts, the one that leaves the most of its part; the later on a
    // tie.
    size_t bestWord = words.size();
    qsizetype bestPart = -1;
    QString bestForm;
    for (size_t i = 0; i < words.size(); ++i) {
      if (fixed[i]) continue;
      for (qsizetype j = 0; j < words[i].size(); ++j)
        for (const QString& form : cutForms(words[i][j]))
          if (form.size() < now[i][j].size()) {
            if (form.size() >= bestForm.size()) {
              bestWord = i;
              bestPart = j;
              bestForm = form;
            }
            break;
          }
    }
    if (bestWord == words.size()) return {};
    now[bestWord][bestPart] = bestForm;
  }
  return joined(now);
}

}  // namespace

QString shortName(const QString& name, int n, NameLanguage language) {
  return shortName(
      name, [n](const QString& s) { return s.size() <= n; }, language);
}

QString shortName(const QString& name, const Fits& fits, NameLanguage language) {
  if (fits(name)) return name;
  if (language == NameLanguage::Japanese) return {};
  Words words;
  for (const QString& word : name.split(' ', Qt::SkipEmptyParts)) words.push_back(word.split('-'));
  for (size_t k = words.size(); k >= 1; --k) {
    if (k < words.size() && isSmallWord(words[k - 1].join('-'), language)) continue;
    const QString s =
        abbreviated(Words(words.begin(), words.begin() + qsizetype(k)), fits, language);
    if (!s.isEmpty()) return s;
  }
  const QString initial = name.isEmpty() ? QString() : QString(name.front()) + '.';
  return !initial.isEmpty() && fits(initial) ? initial : QString();
}

}  // namespace DemoAtlas
