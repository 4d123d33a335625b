// The demo atlas's short names, as its database carries them and as the margins show them: each
// fits its field with no word cut off, whole or abbreviated with a period ("M. recto del
// abdomen", never "Músculo recto del abdome").
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "database/DatabaseMethods.h"
#include "database/SqlStatement.h"
#include "labels/MarginNameLookup.h"
#include "support/TestSupport.h"

namespace {

QStringList wordsOf(const QString& name) {
  static const QRegularExpression kBetween(QStringLiteral("[ -]"));
  return name.split(kBetween, Qt::SkipEmptyParts);
}

// The words of a short name that are neither a word of the full name nor the start of one
// marked with a period: a name cut inside a word ends on such a word.
QStringList cutWords(const QString& shortName, const QString& full) {
  const QStringList words = wordsOf(full);
  QStringList out;
  for (const QString& w : wordsOf(shortName)) {
    if (words.contains(w)) continue;
    const QString stem = w.endsWith('.') ? w.chopped(1) : QString();
    const bool abbreviation =
        !stem.isEmpty() && std::any_of(words.begin(), words.end(), [&stem](const QString& f) {
          return f.size() > stem.size() && f.startsWith(stem, Qt::CaseInsensitive);
        });
    if (!abbreviation) out << w;
  }
  return out;
}

}  // namespace

TEST(DemoShortNames, EveryShortNameAndMarginNameEndsOnAWholeWord) {
  // The cut the check must catch, and the forms it must let through.
  EXPECT_EQ(cutWords("Músculo recto del abdome", "Músculo recto del abdomen"),
            QStringList({"abdome"}));
  EXPECT_TRUE(cutWords("M. recto del abdomen", "Músculo recto del abdomen").isEmpty());
  EXPECT_TRUE(
      cutWords("M. obliq. ext. de l'abd.", "Muscle oblique externe de l'abdomen").isEmpty());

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
