/*
 * Fills the two record types from a small database built for each test, then checks the fields,
 * the reported messages and the cases in which a record is emptied. A test first writes its rows
 * through AtlasFixture, then opens the database, and only then calls the fill under test. Messages
 * are read back from TestSupport's recorder, so an error shows up as text to compare. Whole-record
 * checks compare with a fresh or copied record and so depend on the records' own equality
 * operator.
 */
#include <gtest/gtest.h>

#include "AtlasFixture.h"
#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "database/oneAnaObjRecord.h"
#include "database/oneFolderRecord.h"
#include "support/TestSupport.h"

namespace {
// Object 1 with every column set to a text naming the column (numbers for integers), linked to
// three persons and one word; object 2 bare.
void fillObjects(AtlasFixture& fx) {
  // The column list comes from the schema, and one value is appended per column in that same
  // order. The INSERT therefore pairs them correctly however the schema orders its columns.
  QStringList cols = AtlasSchema::universalColumns();
  QVariantList values;
  for (const QString& c : cols) {
    if (c == "uID")
      values << 1;
    else if (c == "uUp")
      values << 12;
    else if (c == "uDn")
      values << 34;
    else if (c == "uType")
      values << 13;
    else if (c == "uRarity")
      values << 2;
    else
      values << "v_" + c;
  }
  // One placeholder per column keeps the count equal to the number of bound values.
  QStringList marks(cols.size(), "?");
  fx.exec("INSERT INTO Universal (" + cols.join(",") + ") VALUES (" + marks.join(",") + ")",
          values);
  // Type 7 is what makes this object read as Muscle later. It gets no link rows, so both of its
  // counts must come out as 0.
  fx.addObject(2, "Bare", 7, 1, 0, 10);
  // The link rows give the person first and the object second: (1,1), (2,1), (3,1). All three
  // point to object 1, hence aoHisPer is 3.
  for (int p = 1; p <= 3; ++p) {
    fx.exec("INSERT INTO HistoricalPerson VALUES (?, 'L', 'F', '', '', '')", {p});
    fx.exec("INSERT INTO HisPerLink VALUES (?, 1)", {p});
  }
  fx.exec("INSERT INTO ForeignLanguage VALUES (1, 'Greek', 'w', 'e', '')");
  fx.exec("INSERT INTO ForLanLink VALUES (1, 1)");
}
}  // namespace

// Because each text holds its own column's name, a field filled from the wrong column fails with
// both names visible.
TEST(oneAnaObjRecord, FillTakesEveryColumnIntoItsField) {
  AtlasFixture fx;
  fillObjects(fx);
  ASSERT_TRUE(fx.open());
  oneAnaObjRecord r;
  r.fillUp_Univ(1);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // Field and column names do not always match: ao02 is read from u03, aoJapanese from uJap and
  // aoFrench from uFre. This table pins those pairs.
  const std::pair<QString, QString> texts[] = {{r.ao48, "u48"},
                                               {r.ao24, "u24"},
                                               {r.ao16, "u16"},
                                               {r.ao08, "u08"},
                                               {r.ao02, "u03"},
                                               {r.aoDesc, "uDesc"},
                                               {r.aoEnglish, "uEnglish"},
                                               {r.aoEnglishPreferOnly, "uEnglishPreferOnly"},
                                               {r.aoEnglishAll, "uEnglishAll"},
                                               {r.aoLatin, "uLatin"},
                                               {r.aoLatinPreferOnly, "uLatinPreferOnly"},
                                               {r.aoLatinAll, "uLatinAll"},
                                               {r.aoSpa48, "uSpa48"},
                                               {r.aoSpa24, "uSpa24"},
                                               {r.aoSpanish, "uSpanish"},
                                               {r.aoSpanishAll, "uSpanishAll"},
                                               {r.aoJap48, "uJap48"},
                                               {r.aoJapanese, "uJap"},
                                               {r.aoJapaneseAll, "uJapAll"},
                                               {r.aoFre48, "uFre48"},
                                               {r.aoFre24, "uFre24"},
                                               {r.aoFrench, "uFre"},
                                               {r.aoFrenchAll, "uFreAll"}};
  for (const auto& [field, column] : texts) EXPECT_EQ(field, "v_" + column);
  EXPECT_EQ(r.aoRecordID, 1);
  EXPECT_EQ(r.aoUp, 12);
  EXPECT_EQ(r.aoDn, 34);
  EXPECT_EQ(r.aoTableNum, 13);
  // The name is derived from the type number rather than stored: 13 gives Artery, as 7 gives
  // Muscle below.
  EXPECT_EQ(r.aoTableName, "Artery");
  EXPECT_EQ(r.aoRarity, 2);
  EXPECT_EQ(r.aoHisPer, 3);
  EXPECT_EQ(r.aoForLan, 1);

  // The same record is filled again on purpose. Nothing of object 1 may survive, so the counts
  // drop from 3 and 1 to 0.
  r.fillUp_Univ(2);
  EXPECT_EQ(r.ao48, "Bare");
  EXPECT_EQ(r.aoEnglish, "");  // NULL reads as empty text
  EXPECT_EQ(r.aoHisPer, 0);
  EXPECT_EQ(r.aoForLan, 0);
  EXPECT_EQ(r.aoTableName, "Muscle");
}

TEST(oneAnaObjRecord, MinusOneLeavesRecordAsItWas) {
  AtlasFixture fx;
  fillObjects(fx);
  ASSERT_TRUE(fx.open());
  oneAnaObjRecord r;
  r.fillUp_Univ(1);
  // A copy taken after a real fill; comparing with an empty record could not tell "left alone"
  // from "emptied".
  const oneAnaObjRecord before = r;
  r.fillUp_Univ(-1);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"oneAnaObjRecord@fillUp: RecordID out of range"});
  EXPECT_EQ(r, before);
}

// Unlike -1, an id that is merely absent does change the record: it ends up as a fresh one that
// carries the requested id.
TEST(oneAnaObjRecord, UnknownIdIsReportedAndEmptiesNames) {
  AtlasFixture fx;
  fillObjects(fx);
  ASSERT_TRUE(fx.open());
  oneAnaObjRecord r;
  r.fillUp_Univ(1);
  r.fillUp_Univ(77);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal "
                        "table that had record ID 77"});
  oneAnaObjRecord expected;
  expected.aoRecordID = 77;
  EXPECT_EQ(r, expected);
  // Drops the message about 77, so the size of 1 below counts only the one about -5.
  TestSupport::clearRecorders();
  r.fillUp_Univ(-5);  // only -1 is out of range
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
  EXPECT_TRUE(TestSupport::ui().messages[0].endsWith("record ID -5"));
}

// Two rows share id 5. The fill reports this but still goes on with the row added first, so the
// caller gets a usable record as well as a message.
TEST(oneAnaObjRecord, DuplicateIdReadsFirstRow) {
  AtlasFixture fx;
  // Type 19 is an old number that still reads as Muscle, while type 25 below belongs to no
  // category and gives an empty name without stopping the fill.
  fx.addObject(5, "First", 19, 1, 0, 10);
  fx.addObject(5, "Second", 20, 1, 0, 10);
  fx.addObject(6, "Odd", 25, 1, 0, 10);
  ASSERT_TRUE(fx.open());
  oneAnaObjRecord r;
  r.fillUp_Univ(5);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"ERROR oneAnaObjRecord@fillUp: More than one record found in the table "
                        "Universal with the record ID 5"});
  EXPECT_EQ(r.ao48, "First");
  EXPECT_EQ(r.aoTableName, "Muscle");
  r.fillUp_Univ(6);
  EXPECT_EQ(r.aoTableName, "");
}

TEST(oneAnaObjRecord, FailedFillLeavesNoMixture) {
  AtlasFixture fx;
  fillObjects(fx);
  // With this table gone, the persons linked to object 1 cannot be counted, and the fill ends in
  // its exception message.
  fx.exec("DROP TABLE HisPerLink");
  ASSERT_TRUE(fx.openUnchecked());
  oneAnaObjRecord r;
  // Values set by hand stand for an earlier object. After the failure neither these nor any column
  // of object 1 may remain, so the record must equal a fresh one.
  r.ao48 = "Old object";
  r.aoFrench = "Ancien";
  r.aoTableNum = 7;
  r.fillUp_Univ(1);
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Exception: oneAnaObjRecord fillUp_Univ"});
  EXPECT_EQ(r, oneAnaObjRecord());
}

TEST(oneAnaObjRecord, EmptyAllResetsEveryField) {
  AtlasFixture fx;
  fillObjects(fx);
  ASSERT_TRUE(fx.open());
  oneAnaObjRecord r;
  r.fillUp_Univ(1);
  r.emptyAll();
  EXPECT_EQ(r, oneAnaObjRecord());
}

// The return value is the number of folders with that name: 1 for Knee_MR, 2 for Twin, 0 for
// Nowhere. The record takes the first match, and no match empties it without a message.
TEST(oneFolderRecord, FillsByFolderName) {
  AtlasFixture fx;
  fx.exec(
      "INSERT INTO FolderInfo VALUES (12, 'Knee_MR', 'Knee', 24, 90, 100, 2, 3, '2019-05', "
      "'A knee', 3, 4)");
  fx.addSeries(13, "fdTitle", 1);
  fx.addSeries(14, "Say \"cheese\" 'n", 1);
  // Two series with one name but ids 15 and 16; the lower, first added one is expected in the
  // record.
  fx.addSeries(15, "Twin", 1);
  fx.addSeries(16, "Twin", 2);
  ASSERT_TRUE(fx.open());
  oneFolderRecord r;
  EXPECT_EQ(r.fillUpKnowingFolderName("Knee_MR"), 1);
  EXPECT_EQ(r.name, "Knee_MR");
  EXPECT_EQ(r.ID, 12);
  EXPECT_EQ(r.title, "Knee");
  EXPECT_EQ(r.desc, "A knee");
  EXPECT_EQ(r.numImg, 24);
  EXPECT_EQ(r.date, "2019-05");
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.orientation, 3);
  EXPECT_EQ(r.ppID, 3);
  EXPECT_EQ(r.piID, 4);

  // Names holding quotes or equal to a column name are plain values.
  EXPECT_EQ(r.fillUpKnowingFolderName("fdTitle"), 1);
  EXPECT_EQ(r.ID, 13);
  EXPECT_EQ(r.fillUpKnowingFolderName("Say \"cheese\" 'n"), 1);
  EXPECT_EQ(r.ID, 14);
  EXPECT_EQ(r.fillUpKnowingFolderName("Twin"), 2);
  EXPECT_EQ(r.ID, 15);

  EXPECT_EQ(r.fillUpKnowingFolderName("Nowhere"), 0);
  EXPECT_EQ(r, oneFolderRecord());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(oneFolderRecord, QueryThatCannotRunEmptiesRecord) {
  AtlasFixture fx;
  fx.addSeries(1, "A", 1);
  ASSERT_TRUE(fx.open());
  oneFolderRecord r;
  // A successful fill first, so that the later comparison with an empty record proves a reset.
  ASSERT_EQ(r.fillUpKnowingFolderName("A"), 1);
  // Closing the database makes the next query fail to run. That gives -1 and a message, which
  // keeps it apart from 0, the silent answer for a name that is not found.
  DatabaseMethods::CloseDatabase();
  EXPECT_EQ(r.fillUpKnowingFolderName("A"), -1);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Error: in fillUpKnowingFolderName - no record set created"});
  EXPECT_EQ(r, oneFolderRecord());
}
