#include "AtlasDatabase.h"

#include <QFontMetrics>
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

bool fill(Writer& w, const AtlasPlan& plan) {
  using enum NameLanguage;
  // Universal, in the file's column order.
  for (const DemoTerms::Category& c : DemoTerms::allCategories()) {
    for (int i = 0; i < c.count; ++i) {
      const DemoTerms::Term& t = c.terms[i];
      const QString en = u(t.english), la = u(t.latin);
      const bool translated = !withoutTranslations().contains(en);
      const QString es = translated ? u(t.spanish) : QString();
      const QString ja = translated ? u(t.japanese) : QString();
      const QString fr = translated ? u(t.french) : QString();
      const QVariantList row = {
          DemoTerms::objectId(c.number, i),
          shortName(en, 48, English),
          withoutShort24().contains(en) ? QString() : shortName(en, fitsMargin, English),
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
          shortName(es, fitsMargin, Spanish),
          es,
          es,
          shortName(ja, 48, Japanese),
          ja,
          ja,
          shortName(fr, 48, French),
          shortName(fr, fitsMargin, French),
          fr,
          fr};
      if (!w.insert("Universal", row)) return false;
    }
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
