#include "ShortName.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace DemoAtlas {
namespace {

// The head words anatomists abbreviate; "Artic.", as "Art." would read as arteria too.
const QHash<QString, QString>& headWords(NameLanguage language) {
  static const QHash<QString, QString> english = {
      {"muscle", "M."}, {"artery", "A."}, {"vein", "V."}, {"nerve", "N."}, {"ligament", "Lig."}};
  static const QHash<QString, QString> spanish = {
      {"músculo", "M."}, {"arteria", "A."},     {"vena", "V."},
      {"nervio", "N."},  {"ligamento", "Lig."}, {"articulación", "Artic."}};
  static const QHash<QString, QString> french = {{"muscle", "M."},     {"artère", "A."},
                                                 {"veine", "V."},      {"nerf", "N."},
                                                 {"ligament", "Lig."}, {"articulation", "Artic."}};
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

// Whether word is in the set of its language; no word is, in a language without one.
bool inLanguage(const QString& word, NameLanguage language, const QSet<QString>& english,
                const QSet<QString>& spanish, const QSet<QString>& french) {
  switch (language) {
    case NameLanguage::English:
      return english.contains(word);
    case NameLanguage::Spanish:
      return spanish.contains(word);
    case NameLanguage::French:
      return french.contains(word);
    default:
      return false;
  }
}

bool isSmallWord(const QString& word, NameLanguage language) {
  static const QSet<QString> english = {"of", "the", "and"};
  static const QSet<QString> spanish = {"de", "del", "la", "las", "los", "el", "y"};
  static const QSet<QString> french = {"de",  "du", "des", "la", "le",
                                       "les", "et", "à",   "au", "aux"};
  const QString w = word.toLower();
  return inLanguage(w, language, english, spanish, french);
}

// The language's own little words that a stem could spell ("for." is read as for, "par." as
// par): none may stand for a cut word.
bool isCommonWord(const QString& word, NameLanguage language) {
  static const QSet<QString> english = {
      "all",  "any",  "but", "can",  "each", "few",  "for",  "from", "had",  "has",
      "her",  "him",  "his", "into", "its",  "may",  "must", "nor",  "not",  "off",
      "onto", "our",  "out", "own",  "per",  "such", "than", "that", "them", "then",
      "this", "upon", "via", "was",  "what", "when", "will", "with", "yet"};
  static const QSet<QString> spanish = {"bajo",  "con",   "cual",  "cuyo", "desde", "entre",
                                        "este",  "hacia", "hasta", "mas",  "nos",   "por",
                                        "segun", "sin",   "son",   "sus",  "tan",   "tras"};
  static const QSet<QString> french = {
      "avec", "bien", "car",  "ces",  "cet",  "chez", "dans", "des",  "donc", "dont",
      "elle", "est",  "ils",  "leur", "lors", "mais", "mes",  "mon",  "non",  "nous",
      "ont",  "par",  "pas",  "plus", "pour", "puis", "que",  "qui",  "sans", "ses",
      "son",  "sont", "sous", "sur",  "ton",  "tous", "tout", "vers", "vous"};
  return inLanguage(word, language, english, spanish, french);
}

bool isVowel(QChar c) {
  static const QString kVowels = QStringLiteral("aeiouyáéíóúàèìòùâêîôûäëïöüœæ");
  return kVowels.contains(c.toLower());
}

// A word as a reader matches it against another: lower case, accents off ("utero" for útero).
QString folded(const QString& word) {
  QString out;
  for (const QChar c : word.toLower().normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}

// The forms of one word share a key: the plural's s or x and the gender's vowel come off
// (externo, externa; supérieur, supérieure; fléchisseurs; moyenne).
QString inflectionKey(QString word) {
  if (word.size() > 4 && (word.endsWith('s') || word.endsWith('x'))) word.chop(1);
  if (word.size() > 4 && (word.endsWith('a') || word.endsWith('o') || word.endsWith('e'))) {
    word.chop(1);
    if (word.size() > 4 && word.back() == word[word.size() - 2] && !isVowel(word.back()))
      word.chop(1);
  }
  return word;
}

// Whether two words are one word for a reader: forms of it, or one made from the other
// (clavicule, claviculaire; ulna, ulnaire), where the shorter key has four letters or more.
bool sameWord(const QString& a, const QString& b) {
  const QString ka = inflectionKey(a), kb = inflectionKey(b);
  if (ka == kb) return true;
  const QString& shorter = ka.size() < kb.size() ? ka : kb;
  const QString& longer = ka.size() < kb.size() ? kb : ka;
  return shorter.size() >= 4 && longer.startsWith(shorter);
}

// Where a part's own word starts, after an article elided onto it ("l'abdomen").
qsizetype articleEnd(const QString& part) {
  return std::max(part.lastIndexOf('\''), part.lastIndexOf(QChar(0x2019))) + 1;
}

// The shorter forms of a word (or of one part of a hyphenated word), longest first: cut before
// a vowel that follows a consonant, keeping at least three letters and a vowel, with a period.
// An elided article ("l'") stays in front.
QStringList cutForms(const QString& part) {
  const qsizetype apostrophe = articleEnd(part) - 1;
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

Words wordsOf(const QString& name) {
  Words words;
  for (const QString& word : name.split(' ', Qt::SkipEmptyParts)) words.push_back(word.split('-'));
  return words;
}

QString joined(const Words& words) {
  QStringList out;
  for (const QStringList& parts : words) out << parts.join('-');
  return out.join(' ');
}

// The words shortened, least first, until they fit; empty when they cannot. With a vocabulary,
// a part is cut only where it still reads as itself alone.
QString abbreviated(const Words& words, const Fits& fits, NameLanguage language,
                    const Vocabulary* vocabulary) {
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
  const auto readsAsOne = [vocabulary](const QString& form, const QString& part, bool head) {
    if (!vocabulary) return true;
    const qsizetype front = articleEnd(part);
    return vocabulary->cutReadsAsOne(form.mid(front).chopped(1), part.mid(front), head);
  };
  // With a vocabulary, a word that many names share tells least which object this is, and is
  // cut first ("Central tend. of diaphr.").
  const auto shared = [vocabulary](const QString& part) {
    return vocabulary ? vocabulary->namesWith(part.mid(articleEnd(part))) : 0;
  };
  while (!fits(joined(now))) {
    // Of the next cuts of all parts, the one of the part most shared, then the one that leaves
    // the most of its part; the later on a tie.
    size_t bestWord = words.size();
    qsizetype bestPart = -1;
    QString bestForm;
    int bestShared = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      if (fixed[i]) continue;
      for (qsizetype j = 0; j < words[i].size(); ++j)
        for (const QString& form : cutForms(words[i][j]))
          if (form.size() < now[i][j].size() && readsAsOne(form, words[i][j], i == 0 && j == 0)) {
            const int n = shared(words[i][j]);
            if (n > bestShared || (n == bestShared && form.size() >= bestForm.size())) {
              bestWord = i;
              bestPart = j;
              bestForm = form;
              bestShared = n;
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
  const Words words = wordsOf(name);
  for (size_t k = words.size(); k >= 1; --k) {
    if (k < words.size() && isSmallWord(words[k - 1].join('-'), language)) continue;
    const QString s =
        abbreviated(Words(words.begin(), words.begin() + qsizetype(k)), fits, language, nullptr);
    if (!s.isEmpty()) return s;
  }
  const QString initial = name.isEmpty() ? QString() : QString(name.front()) + '.';
  return !initial.isEmpty() && fits(initial) ? initial : QString();
}

Vocabulary::Vocabulary(const QStringList& names, NameLanguage language) : language_(language) {
  QSet<QString> words, heads;
  for (const QString& name : names) {
    const Words nameWords = wordsOf(name);
    if (!nameWords.empty()) heads.insert(nameWords.front().front().toLower());
    QSet<QString> inName;
    for (const QStringList& parts : nameWords)
      for (const QString& part : parts) inName.insert(part.mid(articleEnd(part)).toLower());
    for (const QString& word : inName) ++namesWith_[word];
    words.unite(inName);
  }
  words.remove(QString());
  words_ = QStringList(words.begin(), words.end());
  words_.sort();
  heads_ = QStringList(heads.begin(), heads.end());
  heads_.sort();
}

int Vocabulary::namesWith(const QString& word) const { return namesWith_.value(word.toLower()); }

bool Vocabulary::cutReadsAsOne(const QString& stem, const QString& word, bool head) const {
  const QString s = stem.toLower(), f = folded(stem), w = folded(word);
  // A stem with no accent may be read as the start of a word that has one ("ut." as útero).
  const auto startsWith = [&s, &f](const QString& other) {
    return other.startsWith(s) || (s == f && folded(other).startsWith(f));
  };
  if (isSmallWord(s, language_) || isCommonWord(f, language_)) return false;
  if (std::any_of(words_.begin(), words_.end(),
                  [&f](const QString& other) { return folded(other) == f; }))
    return false;
  // Every word the stem starts is one word with the word cut and with each other.
  QStringList starts;
  for (const QString& other : head ? heads_ : words_)
    if (startsWith(other)) starts << folded(other);
  for (const QString& a : starts) {
    if (!sameWord(a, w)) return false;
    for (const QString& b : starts)
      if (!sameWord(a, b)) return false;
  }
  // A word that joins two ("recto" and "uterino") keeps three letters and a vowel of its second
  // part, as the part of a hyphenated word would.
  for (const QString& other : words_) {
    const QString first = folded(other);
    if (first.size() < 4 || first == w || !w.startsWith(first)) continue;
    const QString second = w.mid(first.size());
    const bool joins = second.size() >= 4 &&
                       std::any_of(words_.begin(), words_.end(), [&second](const QString& other) {
                         return folded(other).startsWith(second.left(4));
                       });
    const QString kept = f.mid(first.size());
    if (joins && (kept.size() < 3 || std::none_of(kept.begin(), kept.end(), isVowel))) return false;
  }
  return true;
}

QString clearShortName(const QString& name, const Fits& fits, const Vocabulary& vocabulary) {
  const NameLanguage language = vocabulary.language();
  if (fits(name)) return name;
  if (language == NameLanguage::Japanese) return {};
  const Words words = wordsOf(name);
  QString s = abbreviated(words, fits, language, &vocabulary);
  if (!s.isEmpty()) return s;
  // Without its small words, and the articles elided onto its words ("Tendón flexor largo
  // pulgar").
  Words content;
  for (const QStringList& parts : words) {
    if (isSmallWord(parts.join('-'), language)) continue;
    content.push_back(parts);
    content.back().front() = parts.front().mid(articleEnd(parts.front()));
  }
  if (content.size() == words.size()) return {};
  return abbreviated(content, fits, language, &vocabulary);
}

}  // namespace DemoAtlas
