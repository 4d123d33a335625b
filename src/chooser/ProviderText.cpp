/*
 * Builds the text for a series' provider and institution, and reads its parts from the database.
 * lookUp first turns the series id into a person id and an institution id, then reads the fields
 * of whichever ids are valid. compose joins the two parts, with no separator between them when one
 * is empty.
 */
#include "chooser/ProviderText.h"

#include "database/DatabaseMethods.h"
#include "database/DbRead.h"
#include "database/SQL_Strings.h"

namespace ProviderText {

QString personPart(const QString& L, const QString& F, const QString& B) {
  if (!L.isEmpty() && F.isEmpty()) return B.isEmpty() ? L : L + CR + B;
  if (L.isEmpty() && F.isEmpty() && B.isEmpty()) return {};
  if (!L.isEmpty() && !F.isEmpty() && B.isEmpty()) return F + " " + L;
  return F + " " + L + CR + B;
}

QString institutionPart(const QString& N, const QString& D) {
  if (!N.isEmpty() && !D.isEmpty()) return N + CR + D;
  // With both empty this returns D, itself empty.
  return N.isEmpty() ? D : N;
}

QString compose(const QString& last, const QString& first, const QString& bio, const QString& name,
                const QString& description) {
  const QString person = personPart(last, first, bio);
  const QString institution = institutionPart(name, description);
  // One CR ends the person's last line, the next two make the empty lines.
  if (!person.isEmpty() && !institution.isEmpty()) return person + CR + CR + CR + institution;
  return person.isEmpty() ? institution : person;
}

namespace {
// The first row of the statement, as many fields as asked; empty texts when there is none.
QStringList firstRow(const SqlStatement& statement, int fields) {
  QStringList out;
  // Filled first, so callers can index the fields asked for even when the query fails or has no
  // row.
  for (int i = 0; i < fields; ++i) out << QString();
  QSqlQuery q = statement.exec();
  if (q.isActive() && q.next())
    for (int i = 0; i < fields; ++i) out[i] = DbRead::textAt(q, i + 1);
  return out;
}
}  // namespace

Found lookUp(qint64 seriesID) {
  Found f;
  const QStringList ids =
      firstRow(SQL_Strings::sqlGetProviderInstitutionIDFromFolderID(seriesID), 2);
  // Empty text fails the conversion, so when the series has no row neither query below runs and
  // the fields stay empty.
  bool personOk = false, institutionOk = false;
  const qint64 personID = ids[0].toLongLong(&personOk);
  const qint64 institutionID = ids[1].toLongLong(&institutionOk);
  if (personOk) {
    const QStringList p = firstRow(SQL_Strings::sqlGetBioFromProviderID(personID), 3);
    f.last = p[0];
    f.first = p[1];
    f.bio = p[2];
  }
  if (institutionOk) {
    const QStringList i =
        firstRow(SQL_Strings::sqlGetInstitutionNameBioFromInstitutionID(institutionID), 2);
    f.name = i[0];
    f.description = i[1];
  }
  return f;
}

}  // namespace ProviderText
