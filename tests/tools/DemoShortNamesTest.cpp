// The demo atlas's short names, as its database carries them and as the margins show them: each
// fits its field with no word cut off, whole or abbreviated with a period ("M. recto del
// abdomen", never "Músculo recto del abdome"), and the margin's names still say what they name.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "database/DatabaseMethods.h"
#include "database/SqlStatement.h"
#include "labels/MarginLabelSet.h"
#include "labels/MarginNameLookup.h"
#include "support/TestSupport.h"

namespace {

QStringList wordsOf(const QString& name) {
  static const QRegularExpression kBetween(QStringLiteral("[ -]"));
  return name.split(kBetween, Qt::SkipEmptyParts);
}

QString withoutArticle(const QString& word) {
  return word.mid(std::max(word.lastIndexOf('\''), word.lastIndexOf(QChar(0x2019))) + 1);
}

// Whether a word in capitals is the initials of words in a row from the given one ("FSD").
bool initialsOf(const QString& token, const QStringList& words, qsizetype from) {
  if (token.size() < 2 || token != token.toUpper() || from + token.size() > words.size())
    return false;
  for (qsizetype k = 0; k < token.size(); ++k)
    if (!token[k].isLetter() || words[from + k].front().toUpper() != token[k]) return false;
  return true;
}

// The words of a short name that are neither a word of the full name (with or without the
// article elided onto it), the start of one marked with a period, nor initials of some in a
// row: a name cut inside a word ends on such a word.
QStringList cutWords(const QString& shortName, const QString& full) {
  QStringList words = wordsOf(full);
  for (QString& w : words) w = withoutArticle(w);
  QStringList out;
  for (const QString& word : wordsOf(shortName)) {
    const QString w = withoutArticle(word);
    if (words.contains(w)) continue;
    const QString stem = w.endsWith('.') ? w.chopped(1) : QString();
    const bool abbreviation =
        !stem.isEmpty() && std::any_of(words.begin(), words.end(), [&stem](const QString& f) {
          return f.size() > stem.size() && f.startsWith(stem, Qt::CaseInsensitive);
        });
    bool initials = false;
    for (qsizetype from = 0; from < words.size() && !initials; ++from)
      initials = initialsOf(w, words, from);
    if (!abbreviation && !initials) out << word;
  }
  return out;
}

// The interface languages whose names are made of words, as the margins number them.
enum Language { English = 0, Spanish = 1, French = 3 };

// The words a short name may leave out.
bool isSmall(const QString& word, Language language) {
  static const QHash<int, QStringList> small = {
      {English, {"of", "the", "and"}},
      {Spanish, {"de", "del", "la", "las", "los", "el", "y"}},
      {French, {"de", "du", "des", "la", "le", "les", "et", "à", "au", "aux"}}};
  return small.value(language).contains(word.toLower());
}

// Little words of the language that a stem with its period would still be read as.
bool isCommon(const QString& word, Language language) {
  static const QHash<int, QStringList> common = {
      {English, {"for", "from", "with", "per", "can", "not", "but", "off", "out", "via"}},
      {Spanish, {"con", "por", "sin", "mas", "son", "sus", "tan", "entre"}},
      {French,
       {"par", "pour", "sur", "sous", "car", "est", "pas", "mais", "sans", "avec", "dans"}}};
  return common.value(language).contains(word);
}

QString folded(const QString& word) {
  QString out;
  for (const QChar c : word.toLower().normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}

// Whether two words are one word to a reader: the same but for a plural or a gender ending
// (externo, externa), or one made from the other (clavicule, claviculaire).
bool oneWord(const QString& a, const QString& b) {
  const auto key = [](QString w) {
    w = folded(w);
    if (w.size() > 4 && (w.endsWith('s') || w.endsWith('x'))) w.chop(1);
    if (w.size() > 4 && QStringLiteral("aoe").contains(w.back())) w.chop(1);
    return w;
  };
  QString ka = key(a), kb = key(b);
  if (ka.size() > kb.size()) std::swap(ka, kb);
  return ka == kb || (ka.size() >= 4 && kb.startsWith(ka));
}

// The words of one language's full names across the atlas, and the words that start them.
struct Vocabulary {
  Language language;
  QStringList words, heads;
  Vocabulary(const QStringList& names, Language l) : language(l) {
    QSet<QString> all, first;
    for (const QString& name : names) {
      const QStringList w = wordsOf(name);
      if (!w.isEmpty()) first.insert(withoutArticle(w.front()).toLower());
      for (const QString& word : w) all.insert(withoutArticle(word).toLower());
    }
    words = QStringList(all.begin(), all.end());
    heads = QStringList(first.begin(), first.end());
    words.sort();
    heads.sort();
  }
};

// The head words anatomists abbreviate by convention wherever they stand, as Latin names do
// (m., a., v., n., lig.).
bool isConventional(const QString& stem, const QString& word) {
  static const QHash<QString, QStringList> heads = {{"m", {"muscle", "músculo"}},
                                                    {"a", {"artery", "arteria", "artère"}},
                                                    {"v", {"vein", "vena", "veine"}},
                                                    {"n", {"nerve", "nervio", "nerf"}},
                                                    {"lig", {"ligament", "ligamento"}}};
  return heads.value(stem.toLower()).contains(word.toLower());
}

// Whether a stem with its period reads as a word of the names and as no other: it spells no
// word, starts only forms of one word (of the words that head names, at the head), and keeps
// three letters of the second part of a word joining two ("rectout." is recto and two letters).
// Returns the fault, empty when there is none.
QString misread(const QString& stem, const QString& word, bool head, const Vocabulary& v) {
  const QString s = stem.toLower(), f = folded(stem), w = folded(word);
  if (isConventional(stem, word)) return {};
  if (isSmall(s, v.language) || isCommon(f, v.language)) return "is a word of its own";
  for (const QString& other : v.words)
    if (folded(other) == f) return "is the word " + other;
  QStringList starts;
  for (const QString& other : head ? v.heads : v.words)
    if (other.startsWith(s) || (s == f && folded(other).startsWith(f))) starts << other;
  for (const QString& a : starts)
    for (const QString& b : starts + QStringList{w})
      if (!oneWord(a, b)) return "starts " + starts.join(", ");
  for (const QString& other : v.words) {
    const QString first = folded(other);
    if (first.size() < 4 || first == w || !w.startsWith(first)) continue;
    const QString second = w.mid(first.size());
    const bool joins = second.size() >= 4 &&
                       std::any_of(v.words.begin(), v.words.end(), [&second](const QString& o) {
                         return folded(o).startsWith(second.left(4));
                       });
    if (joins && f.size() < first.size() + 3)
      return "keeps less than three letters of the " + second + " of " + word;
  }
  return {};
}

// What a margin name fails to say of its full name: each word of the full name but its small
// words, in order, must be there whole, cut to its start with a period, or as the initial of an
// abbreviation in capitals of words in a row ("FSD"); each cut must read as its word alone.
QStringList faultsOf(const QString& shortName, const QString& full, const Vocabulary& v) {
  QStringList content;
  for (const QString& w : wordsOf(full))
    if (!isSmall(w, v.language)) content << withoutArticle(w);
  const QStringList tokens = wordsOf(shortName);
  QStringList faults;
  qsizetype next = 0;
  for (qsizetype c = 0; c < content.size(); ++c) {
    bool found = false;
    for (qsizetype t = next; t < tokens.size() && !found; ++t) {
      const QString token = withoutArticle(tokens[t]);
      const QString stem = token.endsWith('.') ? token.chopped(1) : QString();
      if (initialsOf(token, content, c)) {
        c += token.size() - 1;
      } else if (token.compare(content[c], Qt::CaseInsensitive) == 0) {
      } else if (!stem.isEmpty() && content[c].startsWith(stem, Qt::CaseInsensitive)) {
        const QString why = misread(stem, content[c], t == 0, v);
        if (!why.isEmpty()) faults << "\"" + token + "\" " + why;
      } else {
        continue;
      }
      found = true;
      next = t + 1;
    }
    if (!found) faults << "has no " + content[c];
  }
  return faults;
}

}  // namespace

// The rule the margin names are held to, on names the atlas had.
TEST(DemoShortNames, TheRuleForMarginNamesFindsEachFault) {
  const Vocabulary english(
      {"Interosseous membrane of forearm", "Internal jugular vein", "Interventricular foramen",
       "Superior sagittal sinus", "Flexor digitorum superficialis tendon", "Right colic flexure",
       "Central tendon of diaphragm", "Diaphragm", "Flexor pollicis longus tendon",
       "Long head of biceps tendon"},
      English);
  const Vocabulary spanish(
      {"Arteria poplítea", "Articulación de la rodilla", "Membrana interósea del antebrazo",
       "Arteria carótida interna", "Ligamento cruzado anterior",
       "Músculo oblicuo externo del abdomen", "Tendón del extensor de los dedos",
       "Tendón del flexor largo del pulgar", "Fondo de saco rectouterino",
       "Músculo recto del abdomen", "Trompa uterina", "Útero", "Centro tendinoso del diafragma",
       "Vena cava superior izquierda", "Arco palmar superficial"},
      Spanish);
  const Vocabulary french(
      {"Tendon du chef long du biceps", "Tendon de l'extenseur des doigts",
       "Tendon du long fléchisseur du pouce", "Tendon du fléchisseur superficiel des doigts",
       "Rétinaculum des fléchisseurs", "Articulation sterno-claviculaire", "Clavicule",
       "Muscle oblique externe de l'abdomen"},
      French);
  struct Case {
    const Vocabulary& names;
    const char* shortName;
    const char* full;
    QStringList faults;
  };
  const Case cases[] = {
      {spanish,
       "Art. de la rodilla",
       "Articulación de la rodilla",
       {"\"Art.\" starts arteria, articulación"}},
      {spanish, "Artic. de la rodilla", "Articulación de la rodilla", {}},
      {spanish,
       "M. interósea del antebrazo",
       "Membrana interósea del antebrazo",
       {"\"M.\" starts membrana, músculo"}},
      {spanish,
       "Membr. inter. del ant.",
       "Membrana interósea del antebrazo",
       {"\"inter.\" starts interna, interósea", "\"ant.\" starts antebrazo, anterior"}},
      {spanish,
       "M. oblic. ext. del abd.",
       "Músculo oblicuo externo del abdomen",
       {"\"ext.\" starts extensor, externo"}},
      {spanish, "Tendón del flexor largo", "Tendón del flexor largo del pulgar", {"has no pulgar"}},
      {spanish, "Tend. flex. largo pulgar", "Tendón del flexor largo del pulgar", {}},
      {spanish,
       "Centro tend. del diafr.",
       "Centro tendinoso del diafragma",
       {"\"tend.\" starts tendinoso, tendón"}},
      {spanish,
       "Fondo de saco rectout.",
       "Fondo de saco rectouterino",
       {"\"rectout.\" keeps less than three letters of the uterino of rectouterino"}},
      {spanish, "Fondo saco rectouterino", "Fondo de saco rectouterino", {}},
      {spanish,
       "V. cava super. izquierda",
       "Vena cava superior izquierda",
       {"\"super.\" starts superficial, superior"}},
      {english,
       "Inter. membr. of for.",
       "Interosseous membrane of forearm",
       {"\"Inter.\" starts internal, interosseous, interventricular",
        "\"for.\" is a word of its own"}},
      {english, "Flex. dig. superf. tend.", "Flexor digitorum superficialis tendon", {}},
      {english,
       "Flexor poll. long. tend.",
       "Flexor pollicis longus tendon",
       {"\"long.\" is the word long"}},
      {english, "Central tendon of", "Central tendon of diaphragm", {"has no diaphragm"}},
      {french, "Tendon du chef long", "Tendon du chef long du biceps", {"has no biceps"}},
      {french, "Tendon de l'extenseur", "Tendon de l'extenseur des doigts", {"has no doigts"}},
      {french, "Tendon du long fléchiss.", "Tendon du long fléchisseur du pouce", {"has no pouce"}},
      {french, "Tendon du FSD", "Tendon du fléchisseur superficiel des doigts", {}},
      {french, "Rétinacul. des fléchiss.", "Rétinaculum des fléchisseurs", {}},
      {french, "Artic. sterno-clavicul.", "Articulation sterno-claviculaire", {}},
      {french, "M. obliq. externe abd.", "Muscle oblique externe de l'abdomen", {}}};
  for (const Case& c : cases) {
    QStringList faults =
        faultsOf(QString::fromUtf8(c.shortName), QString::fromUtf8(c.full), c.names);
    EXPECT_EQ(faults, c.faults) << c.shortName;
  }
}

TEST(DemoShortNames, EveryShortNameAndMarginNameEndsOnAWholeWord) {
  // The cut the check must catch, and the forms it must let through.
  EXPECT_EQ(cutWords("Músculo recto del abdome", "Músculo recto del abdomen"),
            QStringList({"abdome"}));
  EXPECT_TRUE(cutWords("M. recto del abdomen", "Músculo recto del abdomen").isEmpty());
  EXPECT_TRUE(
      cutWords("M. obliq. ext. de l'abd.", "Muscle oblique externe de l'abdomen").isEmpty());
  EXPECT_TRUE(cutWords("M. obliq. externe abd.", "Muscle oblique externe de l'abdomen").isEmpty());
  EXPECT_TRUE(
      cutWords("Membr. interos. av.-bras", "Membrane interosseuse de l'avant-bras").isEmpty());
  EXPECT_TRUE(cutWords("Tendon du FSD", "Tendon du fléchisseur superficiel des doigts").isEmpty());

  QString why;
  const QString atlas = TestSupport::demoAtlas(&why);
  ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
  ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
  // Each short field of the database, its size and the full name it shortens.
  struct Field {
    const char* column;
    int size;
    const char* full;
  };
  const Field fields[] = {{"u48", 48, "uEnglishPreferOnly"},
                          {"u24", 24, "uEnglishPreferOnly"},
                          {"u16", 16, "uEnglishPreferOnly"},
                          {"u08", 8, "uEnglishPreferOnly"},
                          {"u03", 2, "uEnglishPreferOnly"},
                          {"uSpa48", 48, "uSpanish"},
                          {"uSpa24", 24, "uSpanish"},
                          {"uJap48", 48, "uJap"},
                          {"uFre48", 48, "uFre"},
                          {"uFre24", 24, "uFre"}};
  // The full name in each interface language the margins offer, 0 English to 3 French.
  const char* const fullInLanguage[] = {"uEnglishPreferOnly", "uSpanish", "uJap", "uFre"};
  QSqlQuery q = SqlStatement(
                    "SELECT uID, u48, u24, u16, u08, u03, uSpa48, uSpa24, uJap48, uFre48, uFre24, "
                    "uEnglishPreferOnly, uSpanish, uJap, uFre FROM Universal ORDER BY uID")
                    .exec();
  MarginNameLookup margins;
  int objects = 0, shortened = 0, cut = 0;
  while (q.next()) {
    ++objects;
    const qint64 id = q.value("uID").toLongLong();
    const QString english = q.value("uEnglishPreferOnly").toString();
    for (const Field& f : fields) {
      const QString name = q.value(f.column).toString();
      const QString full = q.value(f.full).toString();
      EXPECT_LE(name.size(), f.size) << f.column << " of " << id;
      shortened += !name.isEmpty() && name != full;
      const QStringList bad = cutWords(name, full);
      cut += !bad.isEmpty();
      EXPECT_TRUE(bad.isEmpty()) << f.column << " of " << id << " \"" << name.toStdString()
                                 << "\" cuts \"" << bad.join(' ').toStdString() << "\" out of \""
                                 << full.toStdString() << "\"";
    }
    // The margin name the viewer reads, which falls back to English.
    for (int language = 0; language <= 3; ++language) {
      const QString name = margins.getAna24_Univ(id, language);
      const QString full = q.value(fullInLanguage[language]).toString() + ' ' + english;
      EXPECT_FALSE(name.isEmpty()) << id << " in language " << language;
      const QStringList bad = cutWords(name, full);
      cut += !bad.isEmpty();
      EXPECT_TRUE(bad.isEmpty()) << "the margin name of " << id << " in language " << language
                                 << " \"" << name.toStdString() << "\" cuts \""
                                 << bad.join(' ').toStdString() << "\"";
    }
  }
  EXPECT_TRUE(margins.takeMessages().isEmpty());
  DatabaseMethods::CloseDatabase();
  EXPECT_GT(objects, 200);
  // Most fields of 16 characters and fewer cannot hold their names whole.
  EXPECT_GT(shortened, 200);
  EXPECT_EQ(cut, 0);
}

// Every margin name the viewer reads, in each interface language, and every 24-character form the
// atlas carries: it names its object unmistakably (every word that tells the object kept, each cut
// reading as its word alone) and fits the margin's name control, in the control's own font and in
// the widest a desktop gives it.
TEST(DemoShortNames, EveryMarginNameSaysWhatItNamesAndFitsItsControl) {
  QString why;
  const QString atlas = TestSupport::demoAtlas(&why);
  ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
  ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
  struct Row {
    qint64 id;
    QString english, english24, spanish, spanish24, japanese, french, french24;
  };
  QList<Row> rows;
  QStringList englishNames, spanishNames, frenchNames;
  QSqlQuery q = SqlStatement(
                    "SELECT uID, uEnglishPreferOnly, u24, uSpanish, uSpa24, uJap, uFre, uFre24 "
                    "FROM Universal ORDER BY uID")
                    .exec();
  while (q.next()) {
    Row r;
    r.id = q.value(0).toLongLong();
    r.english = q.value(1).toString();
    r.english24 = q.value(2).toString();
    r.spanish = q.value(3).toString();
    r.spanish24 = q.value(4).toString();
    r.japanese = q.value(5).toString();
    r.french = q.value(6).toString();
    r.french24 = q.value(7).toString();
    rows << r;
    englishNames << r.english;
    if (!r.spanish.isEmpty()) spanishNames << r.spanish;
    if (!r.french.isEmpty()) frenchNames << r.french;
  }
  ASSERT_GT(rows.size(), 200);
  const Vocabulary english(englishNames, English), spanish(spanishNames, Spanish),
      french(frenchNames, French);

  // The margin's name control as the window makes it.
  QWidget window;
  MarginLabelSet margin(&window, QStringLiteral("stLabLeft"), Qt::AlignRight, 0);
  const QLabel* control = margin.member(0);
  ASSERT_NE(control, nullptr);
  QFont widest = control->font();
  widest.setFamily(QStringLiteral("DejaVu Sans"));
  widest.setHintingPreference(QFont::PreferFullHinting);
  const QFontMetrics own = control->fontMetrics(), wide(widest);
  const int room = control->contentsRect().width();

  QSet<QString> faults;
  const auto check = [&](const QString& name, const QString& full, const Vocabulary* names,
                         const QString& where) {
    const QString what = where + " \"" + name + "\" of \"" + full + "\" ";
    if (name.isEmpty()) faults << what + "is empty";
    if (name.size() > 24) faults << what + "is longer than 24 characters";
    const int needs = std::max(own.horizontalAdvance(name), wide.horizontalAdvance(name));
    if (needs > room)
      faults << what +
                    QStringLiteral("needs %1 of the %2 pixels of its control").arg(needs).arg(room);
    if (names)
      for (const QString& f : faultsOf(name, full, *names)) faults << what + f;
  };
  MarginNameLookup margins;
  for (const Row& r : rows) {
    const QString id = QString::number(r.id);
    if (!r.english24.isEmpty()) check(r.english24, r.english, &english, "u24 of " + id);
    if (!r.spanish.isEmpty()) check(r.spanish24, r.spanish, &spanish, "uSpa24 of " + id);
    if (!r.french.isEmpty()) check(r.french24, r.french, &french, "uFre24 of " + id);
    // The name the margin shows, its language's own or the English one it falls back to.
    const QString own[] = {r.english24, r.spanish24, r.japanese, r.french24};
    const QString full[] = {r.english, r.spanish, r.japanese, r.french};
    const Vocabulary* names[] = {&english, &spanish, nullptr, &french};
    for (int language = 0; language <= 3; ++language) {
      const QString name = margins.getAna24_Univ(r.id, language);
      const QString where =
          QStringLiteral("margin name of %1 in language %2").arg(id).arg(language);
      if (language != English && !own[language].isEmpty() && name == own[language])
        check(name, full[language], names[language], where);
      else
        check(name, r.english, &english, where);
    }
  }
  EXPECT_TRUE(margins.takeMessages().isEmpty());
  DatabaseMethods::CloseDatabase();
  QStringList sorted = faults.values();
  sorted.sort();
  EXPECT_TRUE(sorted.isEmpty()) << sorted.size() << " faults:\n" << sorted.join("\n").toStdString();
}
