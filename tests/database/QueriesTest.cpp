/*
 * Runs the application's SQL statements and lookups against small made-up databases and compares
 * the ids they return. Fixtures store their rows first and then open the file, after which the
 * queries go through the application's connection. The recent-series queries also depend on shared
 * state, a source function or the App's recentMemory, which the tests put back afterwards.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "AtlasFixture.h"
#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "common/RuntimeException.h"
#include "database/DatabaseMethods.h"
#include "database/DbRead.h"
#include "database/SQL_Strings.h"
#include "support/TestSupport.h"

namespace {
// The ids at a column position of a statement's rows, in row order.
QList<qint64> ids(const SqlStatement& statement, int position = 1) {
  QSqlQuery q = statement.exec();
  // Tells a statement that failed from one that ran and found nothing, as both would give an empty
  // list.
  EXPECT_TRUE(q.isActive()) << statement.text().toStdString();
  QList<qint64> out;
  while (q.next()) out << DbRead::integerAt(q, position);
  return out;
}

// Used where a statement's row order is not part of what is checked.
QList<qint64> sorted(QList<qint64> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class SeriesQueries : public ::testing::Test {
 protected:
  // With id % 3 as the type, series 1, 4, 7 and 10 get type 1, series 2, 5, 8 and 11 type 2, and
  // the rest type 0.
  void SetUp() override {
    // Series 1..12: types cycle 0, 1, 2.
    for (int id = 1; id <= 12; ++id) fx.addSeries(id, "S" + QString::number(id), id % 3);
    ASSERT_TRUE(fx.open());
  }
  // The source is shared by all tests in the process, so one left behind would feed later tests.
  void TearDown() override { SQL_Strings::setRecentSource(nullptr); }
  AtlasFixture fx;
};
}  // namespace

TEST_F(SeriesQueries, TypeFilters) {
  using namespace SQL_Strings;
  EXPECT_EQ(ids(sqlAllRecordsAllFieldsNotRowID("FolderInfo")).size(), 12);
  // The CT list takes type 1 and the MR list type 2. Type 0 appears in neither, nor in the
  // combined list.
  EXPECT_EQ(ids(sqlRecordsAllFieldsNotRowID_CT()), QList<qint64>({1, 4, 7, 10}));
  EXPECT_EQ(ids(sqlRecordsAllFieldsNotRowID_MR()), QList<qint64>({2, 5, 8, 11}));
  EXPECT_EQ(ids(sqlRecordsAllFieldsNotRowID_CT_MR()), QList<qint64>({1, 2, 4, 5, 7, 8, 10, 11}));
  // The table name becomes part of the SQL text, so anything beyond a plain name has to be refused
  // with an exception.
  EXPECT_THROW(sqlAllRecordsAllFieldsNotRowID("FolderInfo; DROP TABLE x"), DatabaseException);
}

TEST_F(SeriesQueries, RecentFiltersCutToLimit) {
  using namespace SQL_Strings;
  // The cut to the limit comes before the type filter. The first ten entries end at 9, so series
  // 10 and 11 are missing below although their types fit.
  const QList<qint64> twelve = {12, 5, 3, 1, 2, 4, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(sorted(ids(sqlRecordsAllFieldsNotRowID_Recent(7, twelve))),
            QList<qint64>({1, 2, 3, 4, 5, 6, 12}));
  EXPECT_EQ(sorted(ids(sqlRecordsAllFieldsNotRowID_RecentAndCT(10, twelve))),
            QList<qint64>({1, 4, 7}));
  EXPECT_EQ(sorted(ids(sqlRecordsAllFieldsNotRowID_RecentAndMR(10, twelve))),
            QList<qint64>({2, 5, 8}));
  EXPECT_EQ(sorted(ids(sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(10, twelve))),
            QList<qint64>({1, 2, 4, 5, 7, 8}));
  // Id 31 has no row and simply drops out of the result.
  const QList<qint64> three = {12, 5, 31};
  EXPECT_EQ(sorted(ids(sqlRecordsAllFieldsNotRowID_Recent(7, three))), QList<qint64>({5, 12}));
  // The id is bound as a parameter and does not appear in the text.
  EXPECT_EQ(sqlRecordsAllFieldsNotRowID_RecentAndCT(10, {12}).text(),
            "SELECT * FROM FolderInfo WHERE (fdID = ?) AND (fdType = 1)");
  EXPECT_EQ(TestSupport::ui().beeps, 0);
}

TEST_F(SeriesQueries, EmptyRecentListBeepsAndListsEverySeries) {
  using namespace SQL_Strings;
  // An empty list removes the type filter as well as the recent one, so the CT and MR forms also
  // return all twelve series. Four statements give four beeps.
  SQL_Strings::setRecentSource([] { return QList<qint64>(); });
  const SqlStatement all[] = {
      sqlRecordsAllFieldsNotRowID_Recent(7), sqlRecordsAllFieldsNotRowID_RecentAndCT(10),
      sqlRecordsAllFieldsNotRowID_RecentAndMR(10), sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(10)};
  for (const SqlStatement& s : all) EXPECT_EQ(ids(s).size(), 12);
  EXPECT_EQ(TestSupport::ui().beeps, 4);
}

TEST_F(SeriesQueries, RecentFromSettingsMemory) {
  SQL_Strings::setRecentSource([] { return QList<qint64>{4, 2}; });
  EXPECT_EQ(sorted(ids(SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(7))), QList<qint64>({2, 4}));
  // Series 4 has type 1 and series 2 has type 2, so the MR form keeps only 2.
  EXPECT_EQ(ids(SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndMR(10)), QList<qint64>({2}));
}

TEST_F(SeriesQueries, RecentFromTheApplicationsSettingsMemory) {
  // With no source set, the ids come from bestRecent in the application's recentMemory.
  SQL_Strings::setRecentSource(nullptr);
  App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
  App::instance()->recentMemory->bestRecent = {4, 2};
  EXPECT_EQ(sorted(ids(SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(7))), QList<qint64>({2, 4}));
  EXPECT_EQ(ids(SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndMR(10)), QList<qint64>({2}));
  // The App instance outlives this test, and the next one relies on there being no recentMemory.
  App::instance()->recentMemory.reset();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(SeriesQueries, RecentWithoutSettingsMemoryIsReported) {
  SQL_Strings::setRecentSource(nullptr);
  // The failure gives an empty statement instead of an exception. The two methods word their
  // messages differently.
  EXPECT_TRUE(SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(7).isEmpty());
  EXPECT_EQ(
      TestSupport::ui().messages,
      QStringList{"Exception - CLASS: SQL_Strings * METHOD: sqlRecordsAllFieldsNotRowID_Recent"});
  // Clears the first method's records, so the message and log checks below see only the second
  // call.
  TestSupport::clearRecorders();
  EXPECT_TRUE(SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT(10).isEmpty());
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"--- Exception ---\nCLASS: SQL_Strings\nMETHOD: "
                        "sqlRecordsAllFieldsNotRowID_RecentAndCT\nSQL_Strings."
                        "sqlRecordsAllFieldsNotRowID_RecentAndCT"});
  EXPECT_EQ(TestSupport::log(),
            QStringList{"Exception - SQL_Strings.sqlRecordsAllFieldsNotRowID_RecentAndCT"});
}

TEST_F(SeriesQueries, DescriptionLookupByIdText) {
  using SQL_Strings::rsStrFieldQueryOtherStrField;
  // Ids are passed and returned as text, even for a number column: looking up "S7" gives "7". No
  // match gives an empty text, while an unknown column or table throws.
  EXPECT_EQ(rsStrFieldQueryOtherStrField("FolderInfo", "fdDesc", "fdID", "12"), "Desc S12");
  EXPECT_EQ(rsStrFieldQueryOtherStrField("FolderInfo", "fdDesc", "fdID", "99"), "");
  // The quotes are part of the value compared with fdID, so this text matches no row.
  EXPECT_EQ(rsStrFieldQueryOtherStrField("FolderInfo", "fdDesc", "fdID", "12\" OR \"1\"=\"1"), "");
  EXPECT_EQ(rsStrFieldQueryOtherStrField("FolderInfo", "fdID", "fdName", "S7"), "7");
  EXPECT_THROW(rsStrFieldQueryOtherStrField("FolderInfo", "nope", "fdID", "1"), DatabaseException);
  EXPECT_THROW(rsStrFieldQueryOtherStrField("Nope", "fdDesc", "fdID", "1"), DatabaseException);
}

// A separate suite name is needed because TEST cannot share a suite with the TEST_F cases above.
TEST(SeriesQueriesBadData, DuplicateKeyGivesFirstRow) {
  AtlasFixture fx;
  fx.addSeries(3, "Dup", 1);
  fx.addSeries(4, "Dup", 1);
  ASSERT_TRUE(fx.open());
  EXPECT_EQ(SQL_Strings::rsStrFieldQueryOtherStrField("FolderInfo", "fdID", "fdName", "Dup"), "3");
}

TEST(ProviderQueries, PersonsWordsAndProviders) {
  AtlasFixture fx;
  fx.exec("INSERT INTO ProvidePerson VALUES (3, 'Ito', '', 'Bio I')");
  fx.exec("INSERT INTO ProvideInstitution VALUES (2, 'Institute', 'Bio Inst')");
  fx.exec("INSERT INTO FolderInfo VALUES (8, 'F', 'T', 6, 0, 9, 1, 1, '', '', 3, 2)");
  fx.exec("INSERT INTO HistoricalPerson VALUES (1, 'Willis', 'Thomas', '1621', '1675', '')");
  fx.exec("INSERT INTO HistoricalPerson VALUES (2, 'Galen', '', '129', '216', 'B')");
  // A link row holds the person or word id first and the record id second. Record 50 has both
  // persons, 51 has person 2 and the word, and 52 has nothing.
  fx.exec("INSERT INTO HisPerLink VALUES (1, 50)");
  fx.exec("INSERT INTO HisPerLink VALUES (2, 50)");
  fx.exec("INSERT INTO HisPerLink VALUES (2, 51)");
  fx.exec("INSERT INTO ForeignLanguage VALUES (1, 'German', 'Herz', 'heart', '')");
  fx.exec("INSERT INTO ForLanLink VALUES (1, 51)");
  ASSERT_TRUE(fx.open());
  using namespace SQL_Strings;
  EXPECT_EQ(sorted(ids(sqlHisPerDotRecordID(50))), QList<qint64>({1, 2}));
  EXPECT_EQ(ids(sqlHisPerDotRecordID(51)), QList<qint64>({2}));
  EXPECT_EQ(ids(sqlHisPerDotRecordID(52)), QList<qint64>());
  EXPECT_EQ(ids(sqlForLanDotRecordID(51)), QList<qint64>({1}));
  EXPECT_EQ(ids(sqlForLanDotRecordID(50)), QList<qint64>());

  QSqlQuery q = sqlGetPersonNamesFromRecordID(3).exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(DbRead::textAt(q, 1), "Ito");
  EXPECT_EQ(DbRead::textAt(q, 2), "");
  q = sqlGetInstitutionNameFromInstitutionID(2).exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(DbRead::textAt(q, 1), "Institute");
  q = sqlGetProviderInstitutionIDFromFolderID("8").exec();
  ASSERT_TRUE(q.next());
  // Position 1 is the provider and 2 the institution, the last two values of the series row.
  EXPECT_EQ(DbRead::textAt(q, 1), "3");
  EXPECT_EQ(DbRead::textAt(q, 2), "2");
  q = sqlGetBioFromProviderID("3").exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(DbRead::textAt(q, 3), "Bio I");
  q = sqlGetInstitutionNameBioFromInstitutionID("2").exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(DbRead::textAt(q, 2), "Bio Inst");
  // An empty id text finds nothing.
  q = sqlGetBioFromProviderID("").exec();
  EXPECT_TRUE(q.isActive());
  EXPECT_FALSE(q.next());
}

namespace {
class ObjectQueries : public ::testing::Test {
 protected:
  // The rows are chosen for their edges: rarities 1 to 4, categories inside and outside 7..18, and
  // ranges that end just before, at or beyond 130, where the arm scale begins.
  void SetUp() override {
    // id, type, rarity, up, dn
    fx.addObject(1, "Common muscle", 7, 1, 10, 60);
    fx.addObject(2, "Rare muscle", 7, 2, 10, 60);
    fx.addObject(3, "Bizarre muscle", 7, 3, 10, 60);
    fx.addObject(4, "Odd rarity muscle", 7, 4, 10, 60);
    fx.addObject(5, "Arm muscle", 7, 1, 140, 180);
    fx.addObject(6, "Neck to arm", 7, 1, 20, 160);
    fx.addObject(7, "Mid body to arm", 7, 1, 60, 150);
    fx.addObject(8, "Ends at 129", 7, 1, 100, 129);
    fx.addObject(9, "Ends at 130", 7, 1, 100, 130);
    fx.addObject(10, "Shoulder at 40", 7, 1, 40, 150);
    fx.addObject(11, "Bone", 10, 1, 10, 60);
    fx.addObject(12, "Space", 18, 1, 10, 60);
    // Category numbers outside 7..18 belong to no list, not even the one 19 answers as.
    fx.addObject(13, "Old muscle number", 19, 1, 10, 60);
    fx.addObject(14, "No category", 6, 1, 10, 60);
    ASSERT_TRUE(fx.open());
  }
  AtlasFixture fx;
};
}  // namespace

TEST_F(ObjectQueries, RarityCodes) {
  struct Case {
    qint64 code;
    QList<qint64> expected;
  };
  // The code's decimal digits are switches: hundreds for rarity 1, tens for 2, units for 3. So 101
  // takes rarities 1 and 3. Code 111 also returns object 4, whose rarity 4 fits no digit. Codes
  // such as 0 and 42 act like 100.
  const Case cases[] = {{1, {3}},
                        {10, {2}},
                        {11, {2, 3}},
                        {101, {1, 3, 5, 6, 7, 8, 9, 10}},
                        {110, {1, 2, 5, 6, 7, 8, 9, 10}},
                        {111, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                        {100, {1, 5, 6, 7, 8, 9, 10}},
                        {0, {1, 5, 6, 7, 8, 9, 10}},
                        {42, {1, 5, 6, 7, 8, 9, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(sorted(ids(DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Muscle", c.code), 2)),
              c.expected);
  }
  EXPECT_EQ(ids(DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Bone", 111), 2),
            QList<qint64>({11}));
  EXPECT_EQ(ids(DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Space", 100), 2),
            QList<qint64>({12}));
  // A type name without stored objects gives a working query with no rows.
  EXPECT_TRUE(ids(DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Organ", 111), 2).isEmpty());
}

TEST_F(ObjectQueries, ListsReadIdAndNameByPosition) {
  QSqlQuery q = DatabaseMethods::rsSQL_GetAllRecordsOfOneType("Bone", 111).exec();
  ASSERT_TRUE(q.next());
  // Positions count from 1. The id is at 2 here, not at 1 as in FolderInfo, which is why the other
  // object tests pass 2 to ids.
  EXPECT_EQ(DbRead::textAt(q, 2), "11");
  EXPECT_EQ(DbRead::textAt(q, 3), "Bone");
}

TEST_F(ObjectQueries, BodyPositions) {
  struct Case {
    qint64 position;
    qint64 rarity;
    QList<qint64> expected;
  };
  // Both ends of a range count: 60 still finds objects 1 and 2, and 180 finds object 5. At 30,
  // object 6 spans the point from 20 to 160 but is left out because it reaches the arm scale. At
  // 150 it is listed, as is object 10, which starts at 40 and ends exactly there. Rarity 1 at 150
  // finds nothing, since the objects there are all common.
  const Case cases[] = {
      {30, 111, {1, 2, 3, 4}},  // body point: objects reaching the arm scale are left out
      {30, 100, {1}},
      {60, 110, {1, 2}},
      {129, 111, {8}},         // body form: uDn below 130
      {130, 111, {6, 10}},     // arm form: 9 starts at 100, neither high nor on the arm
      {150, 111, {5, 6, 10}},  // 7 starts at 60: not an arm object
      {150, 1, {}},
      {180, 100, {5}},
      {-5, 111, {}},
  };
  for (const Case& c : cases) {
    // Adds the position to any failure message, as the loop would otherwise not show which row
    // failed.
    SCOPED_TRACE(c.position);
    EXPECT_EQ(
        sorted(ids(
            DatabaseMethods::rsSQL_GetRecordsPositionSpecified("Muscle", c.position, c.rarity), 2)),
        c.expected);
  }
}
