/*
 * Checks the free functions of SpecificMethods: category names and colours, orientation codes,
 * column names per category, and texts looked up by id. Most are pure lookups tested from tables
 * of cases, and only the last test needs a database. Orientation codes are checked against real
 * pictures turned by Qt instead of a copied table. Refused input is judged by the recorded message
 * together with the result or the untouched output arguments.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <QWidget>

#include "AtlasFixture.h"
#include "database/SpecificMethods.h"
#include "support/TestSupport.h"

using namespace SpecificMethods;

// Numbers 19 and 20 must answer exactly like 7 and 10. Anything outside 7 to 20, here 0, 6 and 21,
// gives an empty name and black for both colours, without a message.
TEST(SpecificMethods, CategoryLookupsIncludingOldNumbers) {
  struct Case {
    qint64 n;
    QString name;
    QRgb colour;
    QRgb contrast;
  };
  // Each contrast colour is the complement of the colour: 0xFFFFFF - 0xE16000 = 0x1E9FFF. The
  // unknown numbers are the exception, with 0 for both.
  const Case cases[] = {{7, "Muscle", 0xE16000, 0x1E9FFF},
                        {10, "Bone", 0xB100FF, 0x4EFF00},
                        {18, "Space", 0xFF9900, 0x0066FF},
                        {19, "Muscle", 0xE16000, 0x1E9FFF},
                        {20, "Bone", 0xB100FF, 0x4EFF00},
                        {6, "", 0, 0},
                        {21, "", 0, 0},
                        {0, "", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(rsTableNum2Name(c.n), c.name);
    EXPECT_EQ(rcTypeNum2Color(c.n), QColor::fromRgb(c.colour));
    EXPECT_EQ(rcTypeNum2ColorOpp(c.n), QColor::fromRgb(c.contrast));
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// The list order matters, since position i must give number 7 + i: Muscle at 0 gives 7 and Space
// at 11 gives 18. Names never lead back to 19 or 20, case counts, and an unknown name gives 0.
TEST(SpecificMethods, NameToNumberKnowsOnlyTheTwelveNames) {
  const QStringList names = {"Muscle", "Tendon",     "FasciaLigament", "Bone",
                             "Joint",  "Nerve",      "Artery",         "Vein",
                             "Duct",   "SolidOrgan", "CavityOrgan",    "Space"};
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(rjTypeName2Num(names[i]), 7 + i);
  EXPECT_EQ(rjTypeName2Num(""), 0);
  EXPECT_EQ(rjTypeName2Num("Organ"), 0);
  EXPECT_EQ(rjTypeName2Num("bone"), 0);
}

namespace {
// The picture as shown under an orientation code, made from the stored picture.
QImage shown(const QImage& stored, int code) {
  // A quarter turn clockwise, the starting point for codes 2 and 6.
  const QImage cw = stored.transformed(QTransform().rotate(90));
  switch (code) {
    case 1:
      return stored;
    case 2:
      return cw;
    case 3:
      return stored.transformed(QTransform().rotate(180));
    case 4:
      return stored.transformed(QTransform().rotate(-90));
    case 5:
      return stored.mirrored(true, false);
    case 6:
      // Codes 6 and 8 differ only in the order of turn and flip, and the order matters. For the
      // pixel at (0,0) of a 3 by 2 picture, turning first ends at (1,2), flipping first at (0,0).
      return cw.mirrored(false, true);
    case 7:
      return stored.mirrored(false, true);
    case 8:
      return stored.mirrored(false, true).transformed(QTransform().rotate(90));
  }
  // An unknown code gives a null image, which equals no real picture. A Reorient result above 8
  // therefore fails the comparison, though only the lower bound is asserted.
  return {};
}

// Adjustments 1 and 2 are quarter turns clockwise and back, 3 swaps left and right, 4 swaps top
// and bottom.
QImage adjust(const QImage& picture, int adjustment) {
  switch (adjustment) {
    case 1:
      return picture.transformed(QTransform().rotate(90));
    case 2:
      return picture.transformed(QTransform().rotate(-90));
    case 3:
      return picture.mirrored(true, false);
    case 4:
      return picture.mirrored(false, true);
  }
  return {};
}
}  // namespace

TEST(SpecificMethods, ReorientMatchesTurningAPicture) {
  // Unequal sides and six different pixel colours make all eight orientations distinct, so a wrong
  // code cannot match by chance.
  QImage stored(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) stored.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
  for (int code = 1; code <= 8; ++code) {
    for (int a = 1; a <= 4; ++a) {
      SCOPED_TRACE(QString("code %1 adjustment %2").arg(code).arg(a).toStdString());
      const qint64 next = Reorient(code, a);
      ASSERT_GE(next, 1);
      // Showing the stored picture under the new code must equal adjusting what was seen before.
      // Code 2 with adjustment 1 is two quarter turns, so the new code has to be 3.
      EXPECT_EQ(shown(stored, static_cast<int>(next)), adjust(shown(stored, code), a));
    }
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST(SpecificMethods, ReorientRefusesImpossibleValues) {
  const QString orientation =
      "SpecificMethods:reorient passed impossible value for originalOrientation";
  const QString adjustment = "SpecificMethods:reorient passed impossible value for adjustment";
  struct Case {
    qint64 o, a;
    QString message;
  };
  // Where both values are impossible, as in (9,9) and (-1,0), only the orientation is reported, so
  // it is checked first. The result 0 lies outside the valid codes 1 to 8.
  const Case cases[] = {{0, 1, orientation},
                        {9, 9, orientation},
                        {-1, 0, orientation},
                        {1, 0, adjustment},
                        {8, 5, adjustment}};
  for (const Case& c : cases) {
    TestSupport::clearRecorders();
    EXPECT_EQ(Reorient(c.o, c.a), 0);
    EXPECT_EQ(TestSupport::ui().messages, QStringList{c.message});
  }
}

TEST(SpecificMethods, LegacyColumnNames) {
  QString t, id, f48, f24, f16, f08, f02, up, dn, desc;
  // The names come back through reference arguments. Muscle's largest text column is m32, while
  // CavityOrgan and Nerve use 48 in that place.
  getFieldNamesFromTableNum(7, t, id, f48, f24, f16, f08, f02, up, dn, desc);
  EXPECT_EQ(
      QStringList({t, id, f48, f24, f16, f08, f02, up, dn, desc}),
      QStringList({"Muscle", "mID", "m32", "m24", "m16", "m08", "m02", "mUp", "mDn", "mDesc"}));
  getFieldNamesFromTableNum(17, t, id, f48, f24, f16, f08, f02, up, dn, desc);
  EXPECT_EQ(QStringList({t, id, f48, desc}), QStringList({"CavityOrgan", "cID", "c48", "cDesc"}));
  QString t2 = "keep", id2 = "keep", a = "keep", b = "keep", c = "keep";
  get48_24_16FieldNamesFromTableNum(12, t2, id2, a, b, c);
  EXPECT_EQ(QStringList({t2, id2, a, b, c}), QStringList({"Nerve", "nID", "n48", "n24", "n16"}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

// 19 is accepted by the name and colour lookups but refused here. The "x" values show that a
// refusal leaves the caller's strings as they were.
TEST(SpecificMethods, LegacyColumnNamesRefuseOldNumbers) {
  QString t = "x", id = "x", f48 = "x", f24 = "x", f16 = "x", f08 = "x", f02 = "x", up = "x",
          dn = "x", desc = "x";
  getFieldNamesFromTableNum(19, t, id, f48, f24, f16, f08, f02, up, dn, desc);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Error: getFieldNamesFromTableNum  passed an incorrect table number"});
  EXPECT_EQ(QStringList({t, id, f48, f24, f16, f08, f02, up, dn, desc}), QStringList(10, "x"));
  TestSupport::clearRecorders();
  get48_24_16FieldNamesFromTableNum(6, t, id, f48, f24, f16);
  EXPECT_EQ(
      TestSupport::ui().messages,
      QStringList{"Error: get48_24_16FieldNamesFromTableNum  passed an incorrect table number"});
  EXPECT_EQ(t, "x");
}

TEST(SpecificMethods, InformationWindowTestNeverCreatesOne) {
  EXPECT_FALSE(informationWindowExists());
  QWidget other;
  other.show();
  // Asking again with another window open also covers the first call: had it created the window,
  // this answer would be true.
  EXPECT_FALSE(informationWindowExists());
}

// The ids are passed as text. An empty biography, as for person 5, and an id that is not found
// both give an empty string, so a caller cannot tell them apart.
TEST(SpecificMethods, BiographyAndNoteByIdText) {
  AtlasFixture fx;
  fx.exec("INSERT INTO HistoricalPerson VALUES (4, 'Willis', 'Thomas', '1621', '1675', 'Bio W')");
  fx.exec("INSERT INTO HistoricalPerson VALUES (5, 'Nobody', '', '', '', '')");
  fx.exec("INSERT INTO ForeignLanguage VALUES (9, 'Greek', 'kardia', 'heart', 'Note \"K\"')");
  ASSERT_TRUE(fx.open());
  EXPECT_EQ(rsHisPersonBio("4"), "Bio W");
  EXPECT_EQ(rsHisPersonBio("5"), "");
  EXPECT_EQ(rsForeignNote("9"), "Note \"K\"");
  // Text that is no id finds nothing instead of changing the statement.
  EXPECT_EQ(rsHisPersonBio("4 OR 1=1"), "");
  EXPECT_EQ(rsForeignNote(""), "");
}
