// The chosen object's names and the interface language, with names from the demo atlas.
#include <QSqlQuery>

#include "MainWindowFixture.h"
#include "canvas/Dot.h"
#include "database/DatabaseMethods.h"
#include "database/oneAnaObjRecord.h"

namespace {
// The main window over the demo atlas's database.
class MainWindowNames : public MainWindowTest {
 protected:
  // The database is open for the window's whole life: opened before the base set-up and closed
  // after the base tear-down.
  void SetUp() override {
    QString why;
    atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(atlas));
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    DatabaseMethods::CloseDatabase();
  }
  // The first object of the atlas whose row meets the condition, with its names.
  struct Names {
    // Stays at -1 when no row was found, which is why tests that need certain names first assert
    // an id of 0 or more.
    qint64 id = -1;
    QString english, spanish, japanese, french, latin;
  };
  // The condition goes into the statement as it stands, so it must be valid SQL. Ordering by id
  // makes the choice the same on each run, and a failed query gives the same result as no match.
  Names firstObject(const QString& condition) {
    QSqlQuery q(DatabaseMethods::sqlDB());
    q.exec("SELECT uID, u48, uSpa48, uJap48, uFre48, uLatinPreferOnly FROM Universal WHERE " +
           condition + " ORDER BY uID LIMIT 1");
    Names n;
    if (q.next())
      n = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
           q.value(3).toString(),   q.value(4).toString(), q.value(5).toString()};
    return n;
  }
  // The pane chooses a dot of that object and reports it, as a click on the dot does.
  void choose(qint64 id) {
    // The dot and the shown names have to agree, so both are set. The id is the dot's last
    // argument.
    w->myAnatomyCanvas->chosenDot = std::make_shared<Dot>(9, 0.5, 0.5, 100, 100, 7, id);
    w->showChosenObject(id);
  }
  QString atlas;
};
}  // namespace

TEST_F(MainWindowNames, TheNameFollowsTheInterfaceLanguage) {
  // All three translations must be present, or a fall back to English could pass for a working
  // switch.
  const Names n = firstObject("uJap48 <> '' AND uSpa48 <> '' AND uFre48 <> ''");
  ASSERT_GE(n.id, 0);
  choose(n.id);
  EXPECT_FALSE(w->stChosenDotAnaEng->isHidden());
  EXPECT_EQ(w->stChosenDotAnaEng->text(), n.english);
  EXPECT_EQ(w->stChosenDotAnaLat->text(), n.latin);
  // The switch runs while the arguments are evaluated, so the labels already show the new language
  // when the body compares them.
  auto after = [&](bool switched, const QString& name, const QString& title) {
    SCOPED_TRACE(title.toStdString());
    EXPECT_TRUE(switched);
    EXPECT_EQ(w->stChosenDotAnaEng->text(), name);
    EXPECT_EQ(w->LangMenu()->text(), title);
    // The Latin name stays as it was.
    EXPECT_EQ(w->stChosenDotAnaLat->text(), n.latin);
  };
  after(w->_miJapanese_Action(), n.japanese, QStringLiteral("日本語"));
  after(w->_miSpanish_Action(), n.spanish, QStringLiteral("Español"));
  after(w->_miFrench_Action(), n.french, QStringLiteral("Français"));
  // Ending on English shows that the first name comes back unchanged after three switches.
  after(w->_miEnglish_Action(), n.english, QStringLiteral("English"));
}

TEST_F(MainWindowNames, JapaneseNamesUseTheLargerSizesOnAResize) {
  const Names n = firstObject("uJap48 <> ''");
  ASSERT_GE(n.id, 0);
  w->_miJapanese_Action();
  choose(n.id);
  // At 500 by 400 the pane is past the limit of 300 below which names are small. The window is
  // still 800 wide, and in that step a Japanese name gets 16 pixels where other languages get 12.
  w->myAnatomyCanvas->setGeometry(100, 80, 500, 400);
  w->controlsAdjustPosition();
  EXPECT_EQ(w->stChosenDotAnaEng->font().pixelSize(), 16);
  EXPECT_EQ(w->stChosenDotAnaEng->text(), n.japanese);
}

TEST_F(MainWindowNames, AChoiceClearedShowsThePicturesHeadings) {
  // The condition holds for every row, so this takes the object with the lowest id.
  const Names n = firstObject("1 = 1");
  choose(n.id);
  w->myAnatomyCanvas->chosenDot = nullptr;
  w->headOne = "Heading one";
  w->headTwo = "Heading two";
  w->showChosenObject(-1);
  // Table number 0 means that no object is chosen, which makes the labels show the headings
  // instead of names.
  EXPECT_EQ(w->chosenAnatomyObject()->aoTableNum, 0);
  EXPECT_EQ(w->stChosenDotAnaEng->text(), "Heading one");
  EXPECT_EQ(w->stChosenDotAnaEng->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
  EXPECT_EQ(w->stChosenDotAnaLat->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  // A language switch leaves a heading alone.
  w->_miSpanish_Action();
  EXPECT_EQ(w->stChosenDotAnaEng->text(), "Heading one");
}

// The rule works on a record alone, so no window or database is needed.
TEST(MainWindowNameRules, TheLanguagesNameFallsBackToEnglish) {
  oneAnaObjRecord r;
  r.ao48 = "Biceps & brachii";
  r.aoSpa48 = QStringLiteral("Bíceps braquial");
  r.aoJap48 = QStringLiteral("上腕二頭筋");
  struct Case {
    qint64 language;
    QString name;
  };
  // Ampersands are doubled, because a label would take a single one as a shortcut mark. No French
  // name is set yet, so language 3 gives the English one, while the unknown language 7 gives an
  // empty text and not English.
  const Case cases[] = {{0, "Biceps && brachii"},
                        {1, QStringLiteral("Bíceps braquial")},
                        {2, QStringLiteral("上腕二頭筋")},
                        {3, "Biceps && brachii"},
                        {7, ""}};
  for (const Case& c : cases) EXPECT_EQ(winSeeAna::name48For(r, c.language), c.name) << c.language;
  r.aoFre48 = " ";  // blanks are a name
  EXPECT_EQ(winSeeAna::name48For(r, 3), " ");
}

TEST_F(MainWindowTest, NamesAreColouredByWhetherThereIsMoreToRead) {
  // This refers to the window's own record, so each change below is seen by the next display call.
  auto& r = *w->chosenAnatomyObject();
  // A table number other than 0 makes the record count as a chosen object, so that its names are
  // shown and not the headings.
  r.aoTableNum = 10;
  r.ao48 = "A & B";
  r.aoLatinPreferOnly = "Os & os";
  w->displayAnatomyObject48();
  EXPECT_EQ(w->stChosenDotAnaEng->palette().color(QPalette::WindowText), QColor(Qt::black));
  // The label shows one ampersand; the Latin name goes in as it is.
  EXPECT_EQ(w->stChosenDotAnaEng->text(), "A & B");
  EXPECT_EQ(w->stChosenDotAnaLat->text(), "Os & os");
  r.aoDesc = "More";
  w->displayAnatomyObject48();
  EXPECT_EQ(w->stChosenDotAnaEng->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // The description is emptied again so that the blue colour can come only from aoHisPer. Either
  // one is enough by itself.
  r.aoDesc.clear();
  r.aoHisPer = 1;
  w->displayAnatomyObject48();
  EXPECT_EQ(w->stChosenDotAnaEng->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(MainWindowTest, WithoutHeadingsBothNameLabelsHide) {
  // The label is made visible first, so that finding it hidden proves the display call hid it.
  // Each label follows its own heading: the first is empty and hides, the second has text and
  // stays.
  w->stChosenDotAnaEng->setVisible(true);
  w->headTwo = "Only two";
  w->displayAnatomyObject48();
  EXPECT_TRUE(w->stChosenDotAnaEng->isHidden());
  EXPECT_FALSE(w->stChosenDotAnaLat->isHidden());
  EXPECT_EQ(w->stChosenDotAnaLat->text(), "Only two");
}
