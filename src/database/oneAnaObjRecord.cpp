/*
 * Loads one object's row from the database into a record, together with the number of
 * foreign-language and historical-person links it has. Both fill routines build a separate record
 * and assign it to the object as their last step, so a half-read row never shows. They query the
 * main row first, report a missing or duplicate row in a message box, copy the columns, finish
 * that query and then run the two link counts. They differ in failure: fillUp_Univ catches a
 * RuntimeException and empties the record, while fillUp lets it pass to the caller.
 */
#include "database/oneAnaObjRecord.h"

#include "common/ErrorHandling.h"
#include "database/DbRead.h"
#include "database/SQL_Strings.h"
#include "database/SpecificMethods.h"
#include "database/SqlStatement.h"
#include "platform/UiServices.h"

namespace {
void say(const QString& text) { UiServices::instance().messageBox(text); }

// Gives the number of rows the statement returns, so the SQL passed in must select the link rows
// themselves; a SELECT COUNT(*) would count as one row.
qint64 countRows(const SqlStatement& statement, const QString& what) {
  QSqlQuery q = statement.exec();
  DbRead::requireResult(q, what);
  return DbRead::rowCount(q);
}

// The names read here must match the SELECT list in fillUp_Univ, so a new field needs a change in
// both. uID is not read, as the caller sets aoRecordID.
void readUniversal(oneAnaObjRecord& r, const QSqlQuery& q) {
  using DbRead::integer;
  using DbRead::text;
  r.ao48 = text(q, "u48");
  r.ao24 = text(q, "u24");
  r.ao16 = text(q, "u16");
  r.ao08 = text(q, "u08");
  r.ao02 = text(q, "u03");
  r.aoDesc = text(q, "uDesc");
  r.aoUp = integer(q, "uUp");
  r.aoDn = integer(q, "uDn");
  r.aoEnglish = text(q, "uEnglish");
  r.aoEnglishPreferOnly = text(q, "uEnglishPreferOnly");
  r.aoEnglishAll = text(q, "uEnglishAll");
  r.aoLatin = text(q, "uLatin");
  r.aoLatinPreferOnly = text(q, "uLatinPreferOnly");
  r.aoLatinAll = text(q, "uLatinAll");
  r.aoRarity = integer(q, "uRarity");
  r.aoTableNum = integer(q, "uType");
  // Derived from the number just read, so it must stay after the line that sets aoTableNum.
  r.aoTableName = SpecificMethods::rsTableNum2Name(r.aoTableNum);
  r.aoSpa48 = text(q, "uSpa48");
  r.aoSpa24 = text(q, "uSpa24");
  r.aoSpanish = text(q, "uSpanish");
  r.aoSpanishAll = text(q, "uSpanishAll");
  r.aoJap48 = text(q, "uJap48");
  r.aoJapanese = text(q, "uJap");
  r.aoJapaneseAll = text(q, "uJapAll");
  r.aoFre48 = text(q, "uFre48");
  r.aoFre24 = text(q, "uFre24");
  r.aoFrench = text(q, "uFre");
  r.aoFrenchAll = text(q, "uFreAll");
}
}  // namespace

// Assigning a default-built record also covers fields added to the class later, provided they have
// a default initializer.
void oneAnaObjRecord::emptyAll() {
  try {
    *this = oneAnaObjRecord();
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("oneAnaObjRecord", "emptyAll"), false);
  }
}

void oneAnaObjRecord::fillUp_Univ(qint64 id) {
  // Returns before the record is touched, so the object loaded earlier stays in place.
  if (id == -1) {
    say("oneAnaObjRecord@fillUp: RecordID out of range");
    return;
  }
  try {
    // Built aside and taken over whole, so a failure cannot mix two objects.
    oneAnaObjRecord fresh;
    fresh.aoRecordID = id;
    QSqlQuery q =
        SqlStatement(
            "SELECT uID,u48,u24,u16,u08,u03,uUp,uDn,uDesc,uEnglish,uEnglishPreferOnly,"
            "uEnglishAll,uLatin,uLatinPreferOnly,uLatinAll,uType,uRarity,uSpa48,uSpa24,uSpanish,"
            "uSpanishAll,uJap48,uJap,uJapAll,uFre48,uFre24,uFre,uFreAll FROM Universal WHERE uID = "
            "?",
            {id})
            .exec();
    DbRead::requireResult(q, "Universal");
    const qint64 n = DbRead::rowCount(q);
    if (n == 0)
      say("ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal table that had "
          "record ID " +
          QString::number(id));
    else if (n > 1)
      say("ERROR oneAnaObjRecord@fillUp: More than one record found in the table Universal with "
          "the record ID " +
          QString::number(id));
    // Moves to the first row, which relies on rowCount leaving the query positioned before it.
    // With duplicates that first row is used, and no ORDER BY settles which one it is.
    q.next();
    readUniversal(fresh, q);
    q.finish();
    fresh.aoForLan = countRows(SQL_Strings::sqlForLanDotRecordID(id), "ForLanLink");
    fresh.aoHisPer = countRows(SQL_Strings::sqlHisPerDotRecordID(id), "HisPerLink");
    *this = fresh;
  } catch (RuntimeException&) {
    *this = oneAnaObjRecord();
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("oneAnaObjRecord", "fillUp_Univ"), false);
  }
}

void oneAnaObjRecord::fillUp(qint64 tableNumber, qint64 recordID) {
  say("Routine fillUp is no longer used and has been replaced by Self.fillUp_Univ");
  // Both ends are accepted: 7 and 18 pass, 6 and 19 are refused.
  if (tableNumber < 7 || tableNumber > 18) {
    say("oneAnaObjRecord@fillUp: Table number out of range");
    return;
  }
  if (recordID == -1) {
    say("oneAnaObjRecord@fillUp: RecordID out of range");
    return;
  }
  QString table, idF, f48, f24, f16, f08, f02, upF, dnF, descF;
  SpecificMethods::getFieldNamesFromTableNum(tableNumber, table, idF, f48, f24, f16, f08, f02, upF,
                                             dnF, descF);
  // Starts from the current contents, so fields the legacy tables do not supply here, such as
  // aoEnglish and aoRarity, keep their earlier values.
  oneAnaObjRecord fresh = *this;
  fresh.aoRecordID = recordID;
  fresh.aoTableNum = tableNumber;
  fresh.aoTableName = table;
  // The names come from the fixed legacy table list, never from outside.
  QSqlQuery q =
      SqlStatement("SELECT " +
                       QStringList{idF, f48, f24, f16, f08, f02, upF, dnF, descF}.join(",") +
                       " FROM " + table + " WHERE " + idF + "= ?",
                   {recordID})
          .exec();
  DbRead::requireResult(q, table);
  const qint64 n = DbRead::rowCount(q);
  if (n == 0)
    say("ERROR oneAnaObjRecord@fillUp: Did not find a record in the " + table +
        " table that had record ID " + QString::number(recordID));
  else if (n > 1)
    say("ERROR oneAnaObjRecord@fillUp: More than one record found in the table " + table +
        " with the record ID " + QString::number(recordID));
  q.next();
  fresh.ao48 = DbRead::text(q, f48);
  fresh.ao24 = DbRead::text(q, f24);
  fresh.ao16 = DbRead::text(q, f16);
  fresh.ao08 = DbRead::text(q, f08);
  fresh.ao02 = DbRead::text(q, f02);
  fresh.aoDesc = DbRead::text(q, descF);
  fresh.aoUp = DbRead::integer(q, upF);
  fresh.aoDn = DbRead::integer(q, dnF);
  q.finish();
  fresh.aoForLan = countRows(SQL_Strings::sqlForLanDotRecordID(recordID), "ForLanLink");
  fresh.aoHisPer = countRows(SQL_Strings::sqlHisPerDotRecordID(recordID), "HisPerLink");
  *this = fresh;
}
