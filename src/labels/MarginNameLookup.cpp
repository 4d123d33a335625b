/*
 * Reads the name columns of a record once and picks the wanted language from the kept copy, so a
 * change of language needs no new read. Problems pass through report into a list that takeMessages
 * hands over and empties. The set of reported records is not emptied with it, so a record
 * complains once in the object's life.
 */
#include "labels/MarginNameLookup.h"

#include "common/RuntimeException.h"
#include "common/ShownText.h"
#include "database/DbRead.h"
#include "database/SqlStatement.h"

MarginNameLookup::Names MarginNameLookup::namesOf(qint64 recordID) {
  if (auto it = cache_.constFind(recordID); it != cache_.constEnd()) return *it;
  Names names;
  try {
    // Counted before the query runs, so failed reads count too.
    ++reads_;
    QSqlQuery q =
        SqlStatement("SELECT uID, u48, u24, uSpa24, uJap, uFre24 FROM Universal WHERE uID = ?",
                     {recordID})
            .exec();
    DbRead::requireResult(q, QStringLiteral("Universal"));
    const qint64 rows = DbRead::rowCount(q);
    if (rows == 0)
      report(recordID,
             "ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal table that "
             "had record ID " +
                 QString::number(recordID));
    else if (rows > 1)
      report(recordID,
             "ERROR oneAnaObjRecord@fillUp: More than one record found in the Universal table "
             "with the record ID " +
                 QString::number(recordID));
    if (rows > 0 && q.next()) {
      // A margin name is a label: it is kept cut as a label shows it.
      const auto name = [&q](const char* column) {
        return ShownText::bounded(DbRead::text(q, QString::fromLatin1(column)),
                                  ShownText::kMaxLabelChars);
      };
      names.u48 = name("u48");
      names.u24 = name("u24");
      names.uSpa24 = name("uSpa24");
      names.uJap = name("uJap");
      names.uFre24 = name("uFre24");
    }
  } catch (RuntimeException&) {
    // A failed read is not kept, so a later build tries again.
    report(recordID, QStringLiteral("Exception: winSeeAna getAna24_Univ"));
    return {};
  }
  // A missing record is kept as well, as five empty names, so later calls do not read it again.
  cache_.insert(recordID, names);
  return names;
}

void MarginNameLookup::report(qint64 recordID, const QString& message) {
  // One message per record, whatever its kind: after a failed read, a later missing row for the
  // same record adds nothing.
  if (reported_.contains(recordID)) return;
  reported_.insert(recordID);
  pending_.append(message);
}

QString MarginNameLookup::getAna24_Univ(qint64 recordID, qint64 language) {
  const Names n = namesOf(recordID);
  // Needed for every language, since an empty column of its own falls back to this.
  const QString english = n.u24.isEmpty() ? n.u48.left(24) : n.u24;
  auto orEnglish = [&](const QString& own) { return own.isEmpty() ? english : own; };
  switch (language) {
    case 0:
      return english;
    case 1:
      return orEnglish(n.uSpa24);
    case 2:
      return orEnglish(n.uJap);
    case 3:
      return orEnglish(n.uFre24);
    default:
      return {};
  }
}

QStringList MarginNameLookup::takeMessages() {
  QStringList out;
  out.swap(pending_);
  return out;
}
