// Texts of the atlas in every window: shown as plain text, never read as markup, and bounded so
// that a huge text cannot hold a window up.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextOption>

#include "AtlasTextsFixture.h"
#include "common/ShownText.h"
#include "inspector/AnaListBox.h"
#include "labels/LabelPlacement.h"
#include "labels/MarginLabelSet.h"

namespace {

// A window opened and filled through its own handlers, and the labels of it that show atlas
// texts.
struct WindowCase {
  // Printed by PrintTo and, stripped to letters and digits, used as the test's suffix. Two rows
  // must still differ after the stripping, because googletest rejects duplicate names.
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing; the fixture passed
  // in is their way to the windows and the atlas. A null result ends the test before `shows` is
  // called.
  QWidget* (*open)(AtlasTextsTest&);
  // Gets the widget that `open` of the same row returned and casts it back without a check, so the
  // two must agree on the window's class. An empty list leaves the row with the test's second loop
  // only, the one over every child label.
  QList<QLabel*> (*shows)(QWidget*);
};

// googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// googletest takes only ASCII letters, digits and underscores in a parameter's name, so the rest
// is dropped: "full-window palette" becomes "fullwindowpalette".
std::string caseName(const testing::TestParamInfo<WindowCase>& info) {
  std::string name;
  // The cast in the loop is needed because isalnum is undefined for negative values, which a plain
  // char outside ASCII can have.
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

// The common first step of the cases that need a chosen object. `t.main` is read only after the
// series has been opened.
winSeeAna* opened(AtlasTextsTest& t) {
  t.openSeriesAndChoose(t.firstObject());
  return t.main;
}

// Chooses the first object of the atlas in the Inspector's list that holds it.
Inspector* inspectorWithFirstObject(AtlasTextsTest& t) {
  opened(t);
  Inspector* w = Inspector::instance();
  // Column 0 of the lists holds the object's number as text, so the number is turned into text
  // once and compared as such.
  const QString id = QString::number(t.firstObject());
  for (AnaListBox* list : w->findChildren<AnaListBox*>())
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      if (list->Cell(r, 0) == id) {
        // Clicked as the user does.
        list->scrollToItem(list->topLevelItem(r));
        // Taken after the scroll, since the rectangle is relative to the viewport and moves with
        // it. The click goes to the viewport for the same reason.
        const QRect at = list->visualItemRect(list->topLevelItem(r));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        return w;
      }
  // A non-fatal failure, because a fatal assertion cannot be used in a function that returns a
  // value. The window is still returned, so the caller goes on and may report more failures.
  ADD_FAILURE() << "the first object is in no list of the Inspector";
  return w;
}

// One row for each window or way of filling it. The lambdas that return a derived window spell out
// QWidget* as their result, as a lambda converts to a function pointer only when the return types
// match exactly.
const WindowCase kWindows[] = {
    {"series chooser", [](AtlasTextsTest& t) -> QWidget* { return t.chooseSeriesRow(); },
     [](QWidget* w) {
       auto* c = static_cast<winChooseAna*>(w);
       return QList<QLabel*>{c->stProvider, c->stInstitution};
     }},
    {"main window", [](AtlasTextsTest& t) -> QWidget* { return opened(t); },
     [](QWidget* w) {
       auto* m = static_cast<winSeeAna*>(w);
       return QList<QLabel*>{m->sFolderTitle, m->stChosenDotAnaEng, m->stChosenDotAnaLat};
     }},
    {"full-window palette",
     [](AtlasTextsTest& t) -> QWidget* {
       opened(t);
       AppWindows::hooks().showDeityPalette();
       // The choice made in `opened` came before the palette was shown, so the object is shown
       // again now that the palette is up.
       t.main->showChosenObject(t.firstObject());
       return winDeity::existing();
     },
     [](QWidget* w) {
       auto* d = static_cast<winDeity*>(w);
       return QList<QLabel*>{d->stDeityChosenDotAnaEng, d->stDeityChosenDotAnaLat};
     }},
    {"terminology sheet",
     [](AtlasTextsTest& t) -> QWidget* {
       opened(t)->showTerminologia();
       return winTerAna::instance();
     },
     [](QWidget* w) {
       auto* s = static_cast<winTerAna*>(w);
       return QList<QLabel*>{s->stEngPO, s->stEngFull, s->stLatPO, s->stLatFull};
     }},
    {"information window",
     [](AtlasTextsTest& t) -> QWidget* {
       opened(t)->showAnatomyObjectInfo();
       // The handler is called directly, so the case does not wait for the platform to activate
       // the window. The huge-text cases keep the same order before they read this window.
       winInform::instance()->Event_Activate();
       return winInform::instance();
     },
     [](QWidget*) { return QList<QLabel*>{}; }},
    {"information window with the provider",
     [](AtlasTextsTest& t) -> QWidget* {
       t.chooseSeriesRow()->stProvider_MouseDown();
       return winInform::instance();
     },
     [](QWidget*) { return QList<QLabel*>{}; }},
    {"Inspector", [](AtlasTextsTest& t) -> QWidget* { return inspectorWithFirstObject(t); },
     [](QWidget* w) { return QList<QLabel*>{static_cast<Inspector*>(w)->stChoice}; }},
    {"About window",
     [](AtlasTextsTest&) -> QWidget* {
       AppWindows::hooks().showAboutBox();
       return winAboutBox::instance();
     },
     [](QWidget*) { return QList<QLabel*>{}; }},
};

// Markup in every name and text of the atlas: bold, a picture and a link to local files.
class MarkupTexts : public AtlasTextsTest, public testing::WithParamInterface<WindowCase> {
 public:
  // Works on the database first and calls start() last, so each text is in place before the
  // windows of a case are opened.
  void SetUp() override {
    AtlasTextsTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function; without this check the edits
    // would run on a half-prepared fixture.
    if (HasFatalFailure()) return;
    // An SQL expression, not a finished text: %1 takes the column, and || joins the tags around
    // its old value. A title "Hand" becomes "<b>Hand</b>" followed by the picture and the link.
    const QString markup =
        "'<b>' || %1 || '</b><img src=\"file:///etc/hostname\">"
        "<a href=\"file:///etc\">x</a>'";
    auto marked = [&](const QStringList& columns) {
      QStringList sets;
      // In SQL, joining NULL to a text gives NULL, so without COALESCE an empty column would stay
      // without markup. With it, NULL becomes "<b></b>" and the rest.
      for (const QString& c : columns) sets << c + " = " + markup.arg("COALESCE(" + c + ", '')");
      return sets.join(", ");
    };
    edit("UPDATE Universal SET " + marked({"u48",
                                           "u24",
                                           "u16",
                                           "u08",
                                           "u03",
                                           "uDesc",
                                           "uEnglish",
                                           "uEnglishPreferOnly",
                                           "uEnglishAll",
                                           "uLatin",
                                           "uLatinPreferOnly",
                                           "uLatinAll",
                                           "uSpa48",
                                           "uSpa24",
                                           "uSpanish",
                                           "uSpanishAll",
                                           "uJap48",
                                           "uJap",
                                           "uJapAll",
                                           "uFre48",
                                           "uFre24",
                                           "uFre",
                                           "uFreAll"}));
    edit("UPDATE FolderInfo SET " + marked({"fdTitle", "fdDesc"}));
    edit("INSERT INTO ProvidePerson (ppID, ppLast, ppFirst, ppBio) VALUES (?, ?, ?, ?)",
         {90001, "<b>Last</b>", "<i>First</i>", "<img src=\"file:///etc/hostname\">"});
    edit("INSERT INTO ProvideInstitution (piID, piName, piBio) VALUES (?, ?, ?)",
         {90002, "<a href=\"file:///etc\">Institution</a>", "<b>bio</b>"});
    // No WHERE: whichever series a case opens has the provider and institution inserted above.
    edit("UPDATE FolderInfo SET fd_ppID = 90001, fd_piID = 90002");
    start();
  }
};

TEST_P(MarkupTexts, EveryLabelOfTheWindowShowsPlainText) {
  QWidget* window = GetParam().open(*this);
  ASSERT_NE(window, nullptr);
  for (QLabel* label : GetParam().shows(window)) {
    SCOPED_TRACE(label->objectName().toStdString());
    // Shows that the atlas text reached the label, tags and all; an empty label would otherwise
    // pass. The second alternative is for the institution, whose name holds a link but no bold.
    EXPECT_TRUE(label->text().contains("<b>") || label->text().contains("<a "))
        << label->text().toStdString();
    // A QLabel's default is AutoText, which guesses from the text and would render these tags, so
    // the format has to be set explicitly.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  // No label of the window reads its text as markup, whatever it shows.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    // An empty label has nothing to read as markup and may keep the default format.
    if (label->text().isEmpty()) continue;
    EXPECT_EQ(label->textFormat(), Qt::PlainText)
        << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, MarkupTexts, testing::ValuesIn(kWindows), caseName);

// ---------------------------------------------------------------- huge texts

// Larger than anything a window shows, without one break opportunity.
const QString kHuge(ShownText::kMaxAreaChars + 8000, QChar('x'));

void expectBoundedArea(QPlainTextEdit* area) {
  SCOPED_TRACE(area->objectName().toStdString());
  EXPECT_LE(area->toPlainText().size(), ShownText::kMaxAreaChars + ShownText::kCut.size());
  // The length check alone would pass for an empty or short text; the mark at the end proves that
  // a longer text was cut.
  EXPECT_TRUE(area->toPlainText().endsWith(ShownText::kCut));
  // kHuge has no place to break, so wrapping at words alone would leave it on one enormous line.
  EXPECT_EQ(area->wordWrapMode(), QTextOption::WrapAnywhere);
}

void expectBoundedLabel(QLabel* label) {
  SCOPED_TRACE(label->objectName().toStdString());
  // The bound covers the whole label, including any words the window puts before the atlas text.
  EXPECT_LE(label->text().size(), ShownText::kMaxLabelChars + ShownText::kCut.size());
  EXPECT_TRUE(label->text().endsWith(ShownText::kCut));
}

struct HugeCase {
  const char* name;
  // Returns void so that fatal assertions can be used inside. Such an assertion ends only this
  // check.
  void (*check)(AtlasTextsTest&);
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

std::string hugeName(const testing::TestParamInfo<HugeCase>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

const HugeCase kHugeCases[] = {
    {"chooser's description and provider",
     [](AtlasTextsTest& t) {
       winChooseAna* c = t.chooseSeriesRow();
       expectBoundedArea(c->efFolderDesc);
       expectBoundedLabel(c->stProvider);
       expectBoundedLabel(c->stInstitution);
     }},
    {"provider in the information window",
     [](AtlasTextsTest& t) {
       t.chooseSeriesRow()->stProvider_MouseDown();
       expectBoundedArea(winInform::instance()->efInfo);
     }},
    {"object in the information window",
     [](AtlasTextsTest& t) {
       opened(t)->showAnatomyObjectInfo();
       winInform::instance()->Event_Activate();
       expectBoundedArea(winInform::instance()->efInfo);
     }},
    {"terminology sheet",
     [](AtlasTextsTest& t) {
       opened(t)->showTerminologia();
       winTerAna* s = winTerAna::instance();
       for (QLabel* l : {s->stEngPO, s->stEngFull, s->stLatPO, s->stLatFull}) expectBoundedLabel(l);
     }},
    {"series title in the main window",
     [](AtlasTextsTest& t) { expectBoundedLabel(opened(t)->sFolderTitle); }},
    {"Inspector's choice",
     [](AtlasTextsTest& t) { expectBoundedLabel(inspectorWithFirstObject(t)->stChoice); }},
    {"object's names in the main window",
     [](AtlasTextsTest& t) {
       winSeeAna* m = opened(t);
       expectBoundedLabel(m->stChosenDotAnaEng);
       expectBoundedLabel(m->stChosenDotAnaLat);
       // The language chosen again from its menu shows the name anew.
       m->stChosenDotAnaEng->clear();
       // The label was emptied just before, so the text left from the first choice cannot satisfy
       // the check that follows.
       ASSERT_TRUE(m->_miEnglish_Action());
       expectBoundedLabel(m->stChosenDotAnaEng);
     }},
    {"lists of the information window",
     [](AtlasTextsTest& t) {
       opened(t)->showAnatomyObjectInfo();
       winInform::instance()->Event_Activate();
       for (QTreeWidget* list :
            {winInform::instance()->lbForeign, winInform::instance()->lbHisPer}) {
         SCOPED_TRACE(list->objectName().toStdString());
         // Short cells are allowed, so the cells that end with the mark are counted, separately
         // for each list.
         int cut = 0;
         for (int r = 0; r < list->topLevelItemCount(); ++r)
           for (int c = 0; c < list->columnCount(); ++c) {
             const QString cell = list->topLevelItem(r)->text(c);
             EXPECT_LE(cell.size(), ShownText::kMaxLabelChars + ShownText::kCut.size());
             if (cell.endsWith(ShownText::kCut)) ++cut;
           }
         // Fails for an empty list too, where the loops above would check nothing.
         EXPECT_GT(cut, 0);
       }
     }},
    {"margin names",
     [](AtlasTextsTest& t) {
       winSeeAna* m = opened(t);
       ASSERT_FALSE(m->cbLabel->isHidden());
       QTest::mouseClick(m->cbLabel, Qt::LeftButton);
       int names = 0;
       // A member can be null or hidden, and both are skipped. The count below keeps the case from
       // passing when no name is shown at all.
       for (MarginLabelSet* set : {&m->labels().stLabLeft(), &m->labels().stLabRight()})
         for (int i = 0; i < set->count(); ++i)
           if (QLabel* name = set->member(i); name && !name->isHidden()) {
             expectBoundedLabel(name);
             ++names;
           }
       EXPECT_GT(names, 0);
     }},
    {"caption",
     [](AtlasTextsTest& t) {
       winSeeAna* m = opened(t);
       AnaCanvas& pane = *m->myAnatomyCanvas;
       // Set on the picture in memory, after the series is open, while the other huge texts come
       // from the database.
       pane.aPictInfo[pane.indexPictInfo]->pictCaption = kHuge;
       // The editing area keeps the whole caption, to store it back; it wraps anywhere.
       m->efCaption_MouseEnter();
       EXPECT_EQ(m->efCaption->toPlainText(), kHuge);
       EXPECT_EQ(m->efCaption->wordWrapMode(), QTextOption::WrapAnywhere);
       m->efCaption_MouseExit();
       // Had the area held the cut text, leaving it could have replaced the caption with the
       // shortened one.
       EXPECT_EQ(pane.aPictInfo[pane.indexPictInfo]->pictCaption, kHuge);
       // The information window shows it bounded.
       m->showCaption();
       expectBoundedArea(winInform::instance()->efInfo);
     }},
};

// Huge texts without a break opportunity in the series, its provider and the first object.
class HugeTexts : public AtlasTextsTest, public testing::WithParamInterface<HugeCase> {
 public:
  void SetUp() override {
    AtlasTextsTest::SetUp();
    if (HasFatalFailure()) return;
    const qint64 first = firstObject();
    // Only the first object gets these. The two "All" columns hold kHuge on both sides of a slash,
    // so either side alone is already longer than kMaxAreaChars.
    edit(
        "UPDATE Universal SET u48 = ?, uDesc = ?, uEnglish = ?, uEnglishPreferOnly = ?, "
        "uEnglishAll = ?, uLatin = ?, uLatinPreferOnly = ?, uLatinAll = ? WHERE uID = ?",
        {kHuge, kHuge, kHuge, kHuge, kHuge + "/" + kHuge, kHuge, kHuge, kHuge + "/" + kHuge,
         first});
    edit(
        "UPDATE FolderInfo SET fdTitle = ?, fdDesc = ?, fd_ppID = 90001, fd_piID = 90002 "
        "WHERE fdName = ?",
        {kHuge, kHuge, kSeries});
    edit("INSERT INTO ProvidePerson (ppID, ppLast, ppFirst, ppBio) VALUES (?, ?, ?, ?)",
         {90001, kHuge, "First", kHuge});
    edit("INSERT INTO ProvideInstitution (piID, piName, piBio) VALUES (?, ?, ?)",
         {90002, kHuge, kHuge});
    // Every object's margin name, and a person and a foreign word of the first object.
    edit("UPDATE Universal SET u24 = ?", {kHuge});
    edit(
        "INSERT INTO HistoricalPerson (hpID, hpLast, hpFirst, hpBorn, hpDied, hpBio) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {90003, kHuge, kHuge, kHuge, kHuge, kHuge});
    // Ties the person to the object the cases choose; the word inserted below is tied in the same
    // way through ForLanLink. The case on the information window's lists needs a cut cell in both.
    edit("INSERT INTO HisPerLink (hpl_hpID, hpl_obID) VALUES (?, ?)", {90003, first});
    edit(
        "INSERT INTO ForeignLanguage (flID, flLanguage, flWord, flEnglish, flNote) "
        "VALUES (?, ?, ?, ?, ?)",
        {90004, kHuge, kHuge, kHuge, kHuge});
    edit("INSERT INTO ForLanLink (fll_flID, fll_obID) VALUES (?, ?)", {90004, first});
    start();
  }
};

// The row's function is the whole test, run after SetUp has put in the same huge texts for each
// row.
TEST_P(HugeTexts, AreShownBoundedAndWrappedAnywhere) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(Windows, HugeTexts, testing::ValuesIn(kHugeCases), hugeName);

}  // namespace
