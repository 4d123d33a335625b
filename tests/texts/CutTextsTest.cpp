// Long texts of the atlas where the windows show them in a list cell or a label: cut as a label
// is, before anything lays them out, and never between the parts of a character as the user
// sees it.
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "AtlasTextsFixture.h"
#include "chooser/SeriesRows.h"
#include "common/ShownText.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "support/HardText.h"

namespace {

constexpr qsizetype kLabel = ShownText::kMaxLabelChars;

// The texts put in for a test: the series' title, its provider's last name, its institution's
// name and the first object's name.
struct Texts {
  QString title, providerLast, institution, objectName;
};

class CutTexts : public AtlasTextsTest {
 public:
  void putIn(const Texts& t) {
    const QString ofSeries = "(SELECT %1 FROM FolderInfo WHERE fdName = ?)";
    edit("UPDATE FolderInfo SET fdTitle = ? WHERE fdName = ?", {t.title, kSeries});
    edit("UPDATE ProvidePerson SET ppLast = ?, ppFirst = 'First' WHERE ppID = " +
             ofSeries.arg("fd_ppID"),
         {t.providerLast, kSeries});
    edit("UPDATE ProvideInstitution SET piName = ? WHERE piID = " + ofSeries.arg("fd_piID"),
         {t.institution, kSeries});
    edit("UPDATE Universal SET u48 = ? WHERE uID = ?", {t.objectName, firstObject()});
    start();
  }

  // The chooser as the user opens it, its window painted, and the series' row clicked.
  winChooseAna* openChooserAndClickRow() {
    auto* c = static_cast<winChooseAna*>(AppWindows::hooks().showChooseAna({}));
    c->repaint();
    QCoreApplication::processEvents();
    const int row = seriesRow(c);
    if (row < 0) {
      ADD_FAILURE() << "the series is not listed";
      return c;
    }
    QTreeWidgetItem* item = c->lbFolder->topLevelItem(row);
    c->lbFolder->scrollToItem(item);
    QTest::mouseClick(c->lbFolder->viewport(), Qt::LeftButton, {},
                      c->lbFolder->visualItemRect(item).center());
    c->repaint();
    c->previewLoader().waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->lbFolder->listIndex(), row);
    return c;
  }

  // The row of the series: the only one whose folder is the series' (the folder names are
  // short).
  static int seriesRow(const winChooseAna* c) {
    for (int r = 0; r < c->lbFolder->rowCount(); ++r)
      if (c->lbFolder->cell(r, 2) == kSeries) return r;
    return -1;
  }

  // The Inspector as the user opens it, and the list that holds the first object with its row.
  std::pair<AnaListBox*, int> openInspectorAtFirstObject() {
    Inspector* w = static_cast<Inspector*>(AppWindows::hooks().showInspector({}));
    w->repaint();
    QCoreApplication::processEvents();
    return rowOfFirstObject(w);
  }

  std::pair<AnaListBox*, int> rowOfFirstObject(Inspector* w) {
    const QString id = QString::number(firstObject());
    for (AnaListBox* list : w->categoryLists())
      for (int r = 0; r < list->RowCount(); ++r)
        if (list->Cell(r, 0) == id) return {list, r};
    return {nullptr, -1};
  }

  static void clickRow(AnaListBox* list, int row) {
    list->scrollToItem(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(row)).center());
  }
};

// ---------------------------------------------------------------- ten megabytes

// Ten mega-units of markup, right-to-left words and accents in the series' title, its provider's
// and institution's names and an object's name.
class TenMegabyteTexts : public CutTexts {
 public:
  void SetUp() override {
    CutTexts::SetUp();
    if (HasFatalFailure()) return;
    huge = TestSupport::hardText(10 << 20);
    putIn({huge, huge, huge, huge});
  }

  static void expectCutFrom(const QString& shown, const QString& prefix, const QString& text) {
    EXPECT_LE(shown.size(), kLabel + ShownText::kCut.size());
    EXPECT_TRUE(shown.endsWith(ShownText::kCut)) << shown.right(20).toStdString();
    EXPECT_TRUE(shown.startsWith(prefix + text.left(kLabel / 2))) << shown.left(40).toStdString();
  }

  QString huge;
};

TEST_F(TenMegabyteTexts, ChooserListsAndShowsThemCutToALabel) {
  winChooseAna* c = openChooserAndClickRow();
  const int row = seriesRow(c);
  ASSERT_GE(row, 0);
  // Every cell of every row is a label's length; the provider's and institution's names are cut
  // in every series that has them.
  int providers = 0;
  for (int r = 0; r < c->lbFolder->rowCount(); ++r)
    for (int column = 0; column < SeriesRows::kColumnCount; ++column) {
      const QString cell = c->lbFolder->cell(r, column);
      EXPECT_LE(cell.size(), kLabel + ShownText::kCut.size()) << r << " " << column;
      if (column == SeriesRows::kProvider && cell.startsWith(huge.left(100))) ++providers;
    }
  EXPECT_GT(providers, 1);
  expectCutFrom(c->lbFolder->cell(row, SeriesRows::kTitle), "", huge);
  expectCutFrom(c->lbFolder->cell(row, SeriesRows::kProvider), "", huge);
  expectCutFrom(c->lbFolder->cell(row, SeriesRows::kInstitution), "", huge);
  expectCutFrom(c->stProvider->text(), "Source: ", huge);
  expectCutFrom(c->stInstitution->text(), "Institution: ", huge);
  EXPECT_EQ(c->stProvider->text().count(ShownText::kCut), 1);
}

TEST_F(TenMegabyteTexts, InspectorListsSearchesAndChoosesTheNameCutToALabel) {
  auto [list, row] = openInspectorAtFirstObject();
  ASSERT_NE(list, nullptr);
  expectCutFrom(list->Cell(row, 1), "", huge);
  // The search, as typed and clicked, finds the object by a word it shows, and every other
  // object whose name holds the letters.
  Inspector* w = Inspector::exists();
  QTest::keyClicks(w->efSearch, "arte");
  QTest::mouseClick(w->pbSearchFilter, Qt::LeftButton);
  w->repaint();
  QCoreApplication::processEvents();
  QStringList found;
  for (AnaListBox* each : w->categoryLists())
    for (int r = 0; r < each->RowCount(); ++r) found << each->Cell(r, 0);
  QStringList expected;
  {
    QSqlQuery q(DatabaseMethods::sqlDB());
    // The rarities the lists show when the window opens: common and rare.
    ASSERT_TRUE(q.exec(
        "SELECT uID, u48 FROM Universal WHERE uType BETWEEN 7 AND 18 AND uRarity IN (1, 2)"));
    while (q.next())
      if (q.value(1).toString().left(kLabel).contains("arte", Qt::CaseInsensitive))
        expected << q.value(0).toString();
  }
  found.sort();
  expected.sort();
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(found.contains(QString::number(firstObject())));
  // Chosen by a click: the choice shows the name as the list does.
  std::tie(list, row) = rowOfFirstObject(w);
  ASSERT_NE(list, nullptr);
  clickRow(list, row);
  expectCutFrom(w->stChoice->text(), "", huge);
  EXPECT_EQ(w->stChoice->text(), list->Cell(row, 1));
}

// ---------------------------------------------------------------- where the cut falls

// A character as the user sees it that the cut of a label would split: n plain letters, the
// letters `before`, then the character, then more letters.
struct ClusterCase {
  const char* name;
  QString cluster;
  // Where the character starts so that the cut at kLabel falls inside it.
  qsizetype at;
  QString before = {};
};

void PrintTo(const ClusterCase& c, std::ostream* os) { *os << c.name; }

std::string clusterName(const testing::TestParamInfo<ClusterCase>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

const ClusterCase kClusters[] = {
    // "e" at the last place, its accent past the bound.
    {"letter and accent", QString::fromUtf8("e\u0301"), kLabel - 1},
    {"letter and two accents", QString::fromUtf8("e\u0301\u0323"), kLabel - 2},
    // Two regional indicators, the bound after the first.
    {"flag", QString::fromUtf8("\U0001F1EB\U0001F1F7"), kLabel - 2},
    // Man, joiner, woman, joiner, girl: the bound right after the second joiner.
    {"family", QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), kLabel - 6},
    // The bound inside the pair of one character outside the Basic Multilingual Plane.
    {"surrogate pair", QString::fromUtf8("\U0001D11E"), kLabel - 1},
    // Qt 6.4 finds a boundary after every unit of an emoji that follows a Devanagari or Thai
    // letter: the bound inside the emoji's pair, and between a hand and its skin tone.
    {"emoji after a Devanagari letter", QString::fromUtf8("\U0001F600"), kLabel - 1,
     QString::fromUtf8("\u0915")},
    {"skin tone after a Thai letter", QString::fromUtf8("\U0001F44D\U0001F3FF"), kLabel - 2,
     QString::fromUtf8("\u0E01")},
};

class ClusterCut : public CutTexts, public testing::WithParamInterface<ClusterCase> {
 public:
  // The text whose cut at kLabel falls inside the case's character, placed at `at` from the
  // start of what a window shows (its label's words before it).
  static QString straddling(qsizetype at) {
    return lettersBefore(at) + GetParam().cluster + QString(50, QChar('y'));
  }
  // What the window shows of it: the letters up to the character, then the mark.
  static QString shown(qsizetype at) { return lettersBefore(at) + ShownText::kCut; }
  static QString lettersBefore(qsizetype at) {
    return QString(at - GetParam().before.size(), QChar('x')) + GetParam().before;
  }

  void SetUp() override {
    CutTexts::SetUp();
    if (HasFatalFailure()) return;
    const qsizetype at = GetParam().at;
    putIn({straddling(at), straddling(at - QString("Source: ").size()),
           straddling(at - QString("Institution: ").size()), straddling(at)});
  }
};

TEST_P(ClusterCut, TheChoosersCellAndLinesAndTheInspectorsListAndChoiceKeepCharactersWhole) {
  const qsizetype at = GetParam().at;
  winChooseAna* c = openChooserAndClickRow();
  const int row = seriesRow(c);
  ASSERT_GE(row, 0);
  EXPECT_EQ(c->lbFolder->cell(row, SeriesRows::kTitle), shown(at));
  EXPECT_EQ(c->stProvider->text(), "Source: " + shown(at - QString("Source: ").size()));
  EXPECT_EQ(c->stInstitution->text(),
            "Institution: " + shown(at - QString("Institution: ").size()));

  auto [list, r] = openInspectorAtFirstObject();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Cell(r, 1), shown(at));
  clickRow(list, r);
  EXPECT_EQ(Inspector::exists()->stChoice->text(), shown(at));
}

INSTANTIATE_TEST_SUITE_P(Characters, ClusterCut, testing::ValuesIn(kClusters), clusterName);

}  // namespace
