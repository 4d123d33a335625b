/*
 * Answers questions about categories from one constant table, turns orientation codes through
 * another, and reads two kinds of note from the database. The colour and name look-ups go through
 * lookup, which also accepts 19 and 20, while the legacy field names go through legacyTable, which
 * does not. The note readers share firstText and need the application's connection to be open; the
 * rest work without a database.
 */
#include "database/SpecificMethods.h"

#include <QApplication>
#include <QWidget>

#include "common/ErrorHandling.h"
#include "database/DbRead.h"
#include "database/SqlStatement.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
struct Category {
  qint64 number;
  const char* name;
  QRgb colour;
  // The complement of colour: the two add up to 0xFFFFFF, as 0xE16000 and 0x1E9FFF do for Muscle.
  // Change them together.
  QRgb contrast;
  // Prefix of the legacy column names, different for each category. It is not always the initial:
  // SolidOrgan has o, while s belongs to Space.
  char letter;
};

constexpr Category kCategories[] = {
    {7, "Muscle", 0xE16000, 0x1E9FFF, 'm'},         {8, "Tendon", 0x0597FF, 0xFA6800, 't'},
    {9, "FasciaLigament", 0x6D00FF, 0x92FF00, 'f'}, {10, "Bone", 0xB100FF, 0x4EFF00, 'b'},
    {11, "Joint", 0x01FFCA, 0xFE0035, 'j'},         {12, "Nerve", 0xFFFF00, 0x0000FF, 'n'},
    {13, "Artery", 0xFF0000, 0x00FFFF, 'a'},        {14, "Vein", 0x0000FF, 0xFFFF00, 'v'},
    {15, "Duct", 0xBAFF02, 0x4500FD, 'd'},          {16, "SolidOrgan", 0xFF05CD, 0x00FA32, 'o'},
    {17, "CavityOrgan", 0x00FF0F, 0xFF00F0, 'c'},   {18, "Space", 0xFF9900, 0x0066FF, 's'},
};

// The category a number answers as: 19 is an old Muscle number, 20 an old Bone number.
const Category* lookup(qint64 number) {
  if (number == 19) number = 7;
  if (number == 20) number = 10;
  for (const Category& c : kCategories)
    if (c.number == number) return &c;
  // Callers have to test for null. Any other result points into the constant table and stays valid
  // for the whole run.
  return nullptr;
}

const Category* legacyTable(qint64 number) {
  // Tested before lookup, which would turn 19 and 20 into Muscle and Bone and so let them through.
  if (number < 7 || number > 18) return nullptr;
  return lookup(number);
}

// The row is the orientation less 1, the column the adjustment less 1. The second column undoes
// the first: 1 turned clockwise gives 2, and 2 turned anticlockwise gives 1 again. Each mirror
// undoes itself and swaps a code of 1 to 4 with one of 5 to 8. An edit has to keep these pairs
// matched.
constexpr qint64 kReorient[8][4] = {
    {2, 4, 5, 7}, {3, 1, 8, 6}, {4, 2, 7, 5}, {1, 3, 6, 8},
    {6, 8, 1, 3}, {7, 5, 4, 2}, {8, 6, 3, 1}, {5, 7, 2, 4},
};

QString firstText(const SqlStatement& statement, const QString& column) {
  QSqlQuery q = statement.exec();
  DbRead::requireResult(q, column);
  // The query starts before its first row, so this step is needed to read anything. Its result can
  // be ignored because DbRead::text gives empty text when there is no row.
  q.next();
  return DbRead::text(q, column);
}
}  // namespace

QColor SpecificMethods::rcTypeNum2Color(qint64 categoryNumber) {
  const Category* c = lookup(categoryNumber);
  // This form of fromRgb ignores the alpha byte, so table values written without one still give
  // opaque colours.
  return QColor::fromRgb(c ? c->colour : 0x000000);
}

QColor SpecificMethods::rcTypeNum2ColorOpp(qint64 categoryNumber) {
  try {
    const Category* c = lookup(categoryNumber);
    return QColor::fromRgb(c ? c->contrast : 0x000000);
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond("SpecificMethods", "rcTypeNum2ColorOpp");
    return QColor(Qt::black);
  }
}

QString SpecificMethods::rsTableNum2Name(qint64 categoryNumber) {
  const Category* c = lookup(categoryNumber);
  return c ? QString::fromLatin1(c->name) : QString();
}

qint64 SpecificMethods::rjTypeName2Num(const QString& categoryName) {
  // The comparison is exact, including case. Since names map to the table's own numbers, 19
  // becomes "Muscle" and comes back as 7.
  for (const Category& c : kCategories)
    if (categoryName == QLatin1String(c.name)) return c.number;
  return 0;
}

qint64 SpecificMethods::Reorient(qint64 originalOrientation, qint64 adjustment) {
  try {
    // Both ranges are checked before they serve as subscripts below. The orientation comes first,
    // so two bad values bring up a single message.
    if (originalOrientation < 1 || originalOrientation > 8) {
      UiServices::instance().messageBox(
          "SpecificMethods:reorient passed impossible value for originalOrientation");
      return 0;
    }
    if (adjustment < 1 || adjustment > 4) {
      UiServices::instance().messageBox(
          "SpecificMethods:reorient passed impossible value for adjustment");
      return 0;
    }
    return kReorient[originalOrientation - 1][adjustment - 1];
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch(ErrorHandling::ShortLine("SpecificMethods", "Reorient"), false);
    return 0;
  }
}

QString SpecificMethods::rsHisPersonBio(const QString& personID) {
  return firstText(SqlStatement("SELECT hpBio FROM HistoricalPerson WHERE hpID = ?", {personID}),
                   "hpBio");
}

QString SpecificMethods::rsForeignNote(const QString& wordID) {
  return firstText(SqlStatement("SELECT flNote FROM ForeignLanguage WHERE flID = ?", {wordID}),
                   "flNote");
}

QString SpecificMethods::rsHisPersonBio(qint64 personID) {
  return firstText(SqlStatement("SELECT hpBio FROM HistoricalPerson WHERE hpID = ?", {personID}),
                   "hpBio");
}

QString SpecificMethods::rsForeignNote(qint64 wordID) {
  return firstText(SqlStatement("SELECT flNote FROM ForeignLanguage WHERE flID = ?", {wordID}),
                   "flNote");
}

namespace {
// The legacy table's name and its column names for a category; false (after the caller's
// message) for a number that names no category.
bool legacyFieldNames(qint64 categoryNumber, const char* caller, QString& tableName,
                      QString& idField, QString& field48, QString& field24, QString& field16,
                      QString* rest[5]) {
  // Looked up before any output is written, so a refused number changes none of them.
  const Category* c = legacyTable(categoryNumber);
  if (!c) {
    UiServices::instance().messageBox(QString("Error: ") + caller +
                                      "  passed an incorrect table number");
    return false;
  }
  const QString p(QChar::fromLatin1(c->letter));
  tableName = QString::fromLatin1(c->name);
  idField = p + "ID";
  // Muscle alone has 32 in this place: its column is m32, where Bone has b48.
  field48 = p + (c->number == 7 ? "32" : "48");
  field24 = p + "24";
  field16 = p + "16";
  if (rest) {
    // The order has to match the array of pointers that getFieldNamesFromTableNum passes in, as
    // names and outputs are paired by position alone.
    static const char* const kSuffixes[5] = {"08", "02", "Up", "Dn", "Desc"};
    for (int i = 0; i < 5; ++i) *rest[i] = p + kSuffixes[i];
  }
  return true;
}
}  // namespace

void SpecificMethods::getFieldNamesFromTableNum(qint64 categoryNumber, QString& tableName,
                                                QString& idField, QString& field48,
                                                QString& field24, QString& field16,
                                                QString& field08, QString& field02,
                                                QString& upField, QString& dnField,
                                                QString& descField) {
  QString* rest[5] = {&field08, &field02, &upField, &dnField, &descField};
  legacyFieldNames(categoryNumber, "getFieldNamesFromTableNum", tableName, idField, field48,
                   field24, field16, rest);
}

void SpecificMethods::get48_24_16FieldNamesFromTableNum(qint64 categoryNumber, QString& tableName,
                                                        QString& idField, QString& field48,
                                                        QString& field24, QString& field16) {
  // The null array leaves out the five further names.
  legacyFieldNames(categoryNumber, "get48_24_16FieldNamesFromTableNum", tableName, idField, field48,
                   field24, field16, nullptr);
}

bool SpecificMethods::informationWindowExists() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows)
    if (w && w->inherits("winInform")) return true;
  return false;
}
