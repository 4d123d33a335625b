#include "AtlasDatabase.h"

#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include "People.h"
#include "ShortName.h"
#include "Terms.h"
#include "database/AtlasSchema.h"
#include "labels/MarginLabelSet.h"
#include "platform/Fonts.h"

namespace DemoAtlas {
namespace {

// Objects whose 24-character English form is left empty, so labels fall back to the
// 48-character form; each fits 24 whole, as the viewer shows the first 24 characters of it, and
// fits the margin name's control.
const QSet<QString>& withoutShort24() {
  static const QSet<QString> s = {"Semitendinosus tendon", "Axillary artery",
                                  "Superior sagittal sinus"};
  return s;
}
// Objects without Spanish, Japanese and French names.
const QSet<QString>& withoutTranslations() {
  static const QSet<QString> s = {"Cervical rib", "Fabella", "Sternalis"};
  return s;
}

// Pixels of a margin name's control left free, for fonts and hinting wider still.
constexpr int kMarginSpare = 5;

// A margin name is one line of a control of the viewer, in the viewer's small font, so its
// 24-character forms must fit that control's width too. The application font differs between
// desktops: a name is measured in DejaVu Sans hinted in full, the widest of the fonts a desktop
// gives an application, and leaves some pixels of the control free.
bool fitsMargin(const QString& name) {
  static const QFontMetrics metrics = [] {
    QFont font = Fonts::smallSystem();
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setHintingPreference(QFont::PreferFullHinting);
    return QFontMetrics(font);
  }();
  return name.size() <= 24 &&
         metrics.horizontalAdvance(name) <= MarginLabelSet::kWidth - kMarginSpare;
}

QString u(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Margin names chosen by hand, by the full name, where no form made by rule fits the margin
// with every word that tells the object kept: cut where no vowel follows ("interos.",
// "memb.", "av."), or the initials hand surgeons write for the muscle ("FSD").
const QHash<QString, QString>& marginNamesByHand() {
  static const QHash<QString, QString> names = {
      {"Interosseous membrane of forearm", "Interos. memb. forearm"},
      {"Tendon du fléchisseur superficiel des doigts", "Tendon du FSD"},
      {"Tendon du fléchisseur profond des doigts", "Tendon du FPD"},
      {"Membrane interosseuse de l'avant-bras", "Membr. interos. av.-bras"}};
  return names;
}

QString withSynonyms(const QString& preferred, const QString& more) {
  if (more.isEmpty()) return preferred;
  return preferred + "; " + more.split('/').join("; ");
}
QString allTerms(const QString& preferred, const QString& more) {
  return more.isEmpty() ? preferred : preferred + "/" + more;
}

struct Writer {
  QSqlDatabase db;
  QString error;
  bool insert(const QString& table, const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    QSqlQuery q(db);
    if (!q.prepare("INSERT INTO " + table + " VALUES (" + marks.join(", ") + ")")) {
      error = q.lastError().text();
      return false;
    }
    for (const QVariant& v : values) {
      // Text columns hold empty text, never NULL.
      const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
      q.addBindValue(nullText ? QVariant(QStringLiteral("")) : v);
    }
    if (!q.exec()) {
      error = table + ": " + q.lastError().text();
      return false;
    }
    return true;
  }
  bool exec(const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
      error = q.lastError().text();
      return false;
    }
    return true;
  }
};

// The names of every object in one language, as the atlas carries them.
QStringList allNames(NameLanguage language) {
  QStringList out;
  for (const DemoTerms::Category& c : DemoTerms::allCategories())
    for (int i = 0; i < c.count; ++i) {
      const DemoTerms::Term& t = c.terms[i];
      const QString en = u(t.english);
      if (language == NameLanguage::English)
        out << en;
      else if (!withoutTranslations().contains(en))
        out << u(language == NameLanguage::Spanish ? t.spanish : t.french);
    }
  return out;
}

// The margin's form of a name, as clearShortName makes it, or chosen by hand where no form it
// makes fits; empty when neither does.
QString marginName(const QString& name, const Vocabulary& vocabulary) {
  const QString made = clearShortName(name, fitsMargin, vocabulary);
  if (!made.isEmpty()) return made;
  const QString chosen = marginNamesByHand().value(name);
  return fitsMargin(chosen) ? chosen : QString();
}

bool fill(Writer& w, const AtlasPlan& plan) {
  using enum NameLanguage;
  const Vocabulary english(allNames(English), English), spanish(allNames(Spanish), Spanish),
      french(allNames(French), French);
  QStringList unfit;
  // Universal, in the file's column order.
  for (const DemoTerms::Category& c : DemoTerms::allCategories()) {
    for (int i = 0; i < c.count; ++i) {
      const DemoTerms::Term& t = c.terms[i];
      const QString en = u(t.english), la = u(t.latin);
      const bool translated = !withoutTranslations().contains(en);
      const QString es = translated ? u(t.spanish) : QString();
      const QString ja = translated ? u(t.japanese) : QString();
      const QString fr = translated ? u(t.french) : QString();
      const QString en24 = withoutShort24().contains(en) ? QString() : marginName(en, english);
      const QString es24 = marginName(es, spanish), fr24 = marginName(fr, french);
      if (en24.isEmpty() && !withoutShort24().contains(en)) unfit << en;
      if (es24.isEmpty() != es.isEmpty()) unfit << es;
      if (fr24.isEmpty() != fr.isEmpty()) unfit << fr;
      const QVariantList row = {DemoTerms::objectId(c.number, i),
                                shortName(en, 48, English),
                                en24,
                                shortName(en, 16, English),
                                shortName(en, 8, English),
                                shortName(en, 2, English),
                                t.up,
                                t.dn,
                                u(t.desc),
                                withSynonyms(en, u(t.englishMore)),
                                en,
                                allTerms(en, u(t.englishMore)),
                                withSynonyms(la, u(t.latinMore)),
                                la,
                                allTerms(la, u(t.latinMore)),
                                c.number,
                                t.rarity,
                                shortName(es, 48, Spanish),
                                es24,
                                es,
                                es,
                                shortName(ja, 48, Japanese),
                                ja,
                                ja,
                                shortName(fr, 48, French),
                                fr24,
                                fr,
                                fr};
      if (!w.insert("Universal", row)) return false;
    }
  }
  if (!unfit.isEmpty()) {
    w.error = "No margin name fits for " + unfit.join("; ");
    return false;
  }
  for (int i = 0; i < DemoPeople::kPersonCount; ++i) {
    const DemoPeople::HistoricalPerson& p = DemoPeople::kPersons[i];
    if (!w.insert("HistoricalPerson",
                  {i + 1, u(p.last), u(p.first), u(p.born), u(p.died), u(p.bio)}))
      return false;
    for (const char* object : p.objects) {
      if (!object) continue;
      const int id = objectIdOf(u(object));
      if (!id) {
        w.error = "No object named " + u(object);
        return false;
      }
      if (!w.insert("HisPerLink", {i + 1, id})) return false;
    }
  }
  for (int i = 0; i < DemoPeople::kWordCount; ++i) {
    const DemoPeople::ForeignWord& f = DemoPeople::kWords[i];
    if (!w.insert("ForeignLanguage", {i + 1, u(f.language), u(f.word), u(f.english), u(f.note)}))
      return false;
    for (const char* object : f.objects) {
      if (!object) continue;
      const int id = objectIdOf(u(object));
      if (!id) {
        w.error = "No object named " + u(object);
        return false;
      }
      if (!w.insert("ForLanLink", {i + 1, id})) return false;
    }
  }
  for (int i = 0; i < DemoPeople::kProviderCount; ++i) {
    const DemoPeople::Provider& p = DemoPeople::kProviders[i];
    if (!w.insert("ProvidePerson", {i + 1, u(p.last), u(p.first), u(p.bio)})) return false;
  }
  for (int i = 0; i < DemoPeople::kInstitutionCount; ++i) {
    const DemoPeople::Institution& p = DemoPeople::kInstitutions[i];
    if (!w.insert("ProvideInstitution", {i + 1, u(p.name), u(p.bio)})) return false;
  }
  for (const SeriesPlan& s : plan.series) {
    if (!w.insert("FolderInfo",
                  {s.id, s.folder, s.title, int(s.pictures.size()), s.up, s.dn, s.type,
                   s.orientation, s.date, s.desc, s.providerId, s.institutionId}))
      return false;
  }
  return true;
}

}  // namespace

bool writeDatabase(const AtlasPlan& plan, const QString& file, QString* error) {
  static int counter = 0;
  const QString connection = QStringLiteral("demo_atlas_writer_%1").arg(++counter);
  bool ok = false;
  {
    Writer w;
    w.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    w.db.setDatabaseName(file);
    if (!w.db.open()) {
      w.error = w.db.lastError().text();
    } else if (w.exec("PRAGMA journal_mode=DELETE") && AtlasSchema::create(w.db, true, &w.error) &&
               w.db.transaction()) {
      ok = fill(w, plan);
      ok = ok ? w.db.commit() : (w.db.rollback(), false);
      if (ok) ok = w.exec("VACUUM");
    }
    if (!ok && error) *error = w.error.isEmpty() ? w.db.lastError().text() : w.error;
    w.db.close();
  }
  QSqlDatabase::removeDatabase(connection);
  return ok;
}

}  // namespace DemoAtlas
