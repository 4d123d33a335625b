// The information window filled from the demo atlas: objects with no, one and several words
// and persons, the clicks on rows, the activation rule, text mode and a failed query.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "DemoAtlasFixture.h"
#include "app/AppWindows.h"
#include "app/MenuBarBuilder.h"
#include "app/RememberWinInfo.h"
#include "app/mbInfoWin.h"
#include "database/SpecificMethods.h"
#include "info/winInform.h"

namespace {
// The window under test gets its data through the chosenObjectRecord hook, which returns a copy of
// the fixture's record. A test therefore decides what the window shows by filling that member
// before the window reads it.
class InformTest : public DemoAtlasTest {
 protected:
  void SetUp() override {
    // The flag is static and outlives a test. The small-screen test sets it to true, so it is put
    // back here before each test of this fixture.
    RememberWinInfo::isNetbook = false;
    winInform::install();
    AppWindows::hooks().chosenObjectRecord = [this] { return record; };
  }
  // The hook's lambda holds this fixture's address, so it must be gone before the fixture is. The
  // window is one shared instance and has to be deleted, or the next test would start with its ids
  // and rows. exists() is asked first because instance() would create a window just to delete it.
  void TearDown() override {
    AppWindows::hooks().chosenObjectRecord = nullptr;
    if (winInform::exists()) delete winInform::instance();
  }
  // The window filled for the object as its activation does it.
  winInform* show(qint64 id) {
    // The record comes first, since the fill reads it through the hook. The id then goes into
    // dotRecordID_New, which makes it differ from dotRecordID_Old on a new window, and only then
    // does the activation fill.
    record.fillUp_Univ(id);
    winInform* w = winInform::instance();
    w->dotRecordID_New = id;
    w->Event_Activate();
    return w;
  }
  static QStringList column(QTreeWidget* list, int c) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
    return out;
  }
  oneAnaObjRecord record;
};

TEST_F(InformTest, AnObjectWithNothingLinkedShowsItsDescriptionOverTheWindow) {
  // The two numbers are the wanted counts of linked words and persons, and the text is a further
  // SQL condition on the object. An answer of 0 means that the atlas has no such object.
  const qint64 id = objectWith(0, 0, "uDesc <> ''");
  ASSERT_NE(id, 0);
  winInform* w = show(id);
  EXPECT_EQ(w->windowTitle(), record.ao48);
  EXPECT_EQ(w->efInfo->toPlainText(), record.aoDesc);
  // With both lists hidden the description has the whole height: it runs from y 20 down to 680.
  EXPECT_EQ(w->efInfo->geometry(), QRect(20, 20, 710, 660));
  EXPECT_FALSE(w->efInfo->isHidden());
  EXPECT_TRUE(w->lbForeign->isHidden());
  EXPECT_TRUE(w->lbHisPer->isHidden());
  EXPECT_TRUE(w->efHisPerBio_LangNote->isHidden());
  // The fill takes the new id over as the old one, which is what keeps a second activation from
  // filling again.
  EXPECT_EQ(w->dotRecordID_Old, id);
}

// The description selected with Ctrl+A, as a user selects it: Edit's Delete, Cut, Paste and Undo
// leave it whole, as Delete, Backspace and typing do.
TEST_F(InformTest, TheEditMenuLeavesTheDescriptionAsTheKeysDo) {
  const qint64 id = objectWith(0, 0, "uDesc <> ''");
  ASSERT_NE(id, 0);
  winInform* w = show(id);
  w->show();
  // The menu items are triggered without naming a widget, so the description must really have the
  // focus. The assertion below stops the test if the platform did not give it.
  QApplication::setActiveWindow(w);
  w->efInfo->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), w->efInfo);
  const QString description = w->efInfo->toPlainText();
  // An empty description would stay unchanged under any command and the comparisons would prove
  // nothing.
  ASSERT_FALSE(description.isEmpty());
  // Gives Paste something to insert; with an empty clipboard its check would pass for the wrong
  // reason.
  QGuiApplication::clipboard()->setText("pasted over");
  for (const char* item : {"EditClear", "EditCut", "EditPaste", "EditUndo"}) {
    SCOPED_TRACE(item);
    // The selection is made anew for each item, because Delete and Cut have nothing to remove
    // without one.
    QTest::keyClick(w->efInfo, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(w->efInfo->textCursor().hasSelection());
    MenuBarBuilder::findItem(mbInfoWin::instance(), item)->trigger();
    EXPECT_EQ(w->efInfo->toPlainText(), description);
  }
  // Key_X is sent without a modifier, so it is a typed letter, which in an editable field would
  // replace the whole selection.
  for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_X}) {
    QTest::keyClick(w->efInfo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->efInfo, key);
    EXPECT_EQ(w->efInfo->toPlainText(), description) << key;
  }
}

TEST_F(InformTest, AnObjectWithoutDescriptionOrLinksSaysSo) {
  const qint64 id = objectWith(0, 0);
  ASSERT_NE(id, 0);
  record.fillUp_Univ(id);
  // The description is emptied by hand, so the test does not depend on the atlas having an object
  // without one. For the same reason formatAndFill is called directly: show() would fill the
  // record again and bring the description back.
  record.aoDesc.clear();
  winInform* w = winInform::instance();
  w->formatAndFill(id);
  EXPECT_EQ(w->efInfo->toPlainText(), "No additional information available about " + record.ao48);
  EXPECT_FALSE(w->efInfo->isHidden());
}

TEST_F(InformTest, OnePersonShowsTheRowAndItsBiographyAtOnce) {
  const qint64 id = objectWith(0, 1);
  ASSERT_NE(id, 0);
  winInform* w = show(id);
  ASSERT_EQ(w->lbHisPer->topLevelItemCount(), 1);
  EXPECT_EQ(w->lbForeign->topLevelItemCount(), 0);
  ASSERT_EQ(w->hisPerHasBio.size(), 1);
  EXPECT_FALSE(w->lbHisPer->isHidden());
  EXPECT_TRUE(w->lbForeign->isHidden());
  EXPECT_EQ(w->lbHisPer->geometry(), QRect(20, 582, 400, 100));
  // Column 0 of a row holds the person's id as text. The expected biography is read with that id,
  // so the checks below hold both for a person with a biography and for one without: the flag is
  // set and the note area visible exactly when the text is not empty.
  const QString bio = SpecificMethods::rsHisPersonBio(w->lbHisPer->topLevelItem(0)->text(0));
  EXPECT_EQ(w->hisPerHasBio[0], !bio.isEmpty());
  EXPECT_EQ(w->efHisPerBio_LangNote->isHidden(), bio.isEmpty());
  EXPECT_EQ(w->efHisPerBio_LangNote->toPlainText(), bio);
}

TEST_F(InformTest, SeveralPersonsAndWordsFillBothListsWithTheirFlags) {
  // A count of -1 asks for several, which the tests check as at least 2 rows.
  const qint64 persons = objectWith(0, -1);
  ASSERT_NE(persons, 0);
  winInform* w = show(persons);
  EXPECT_GE(w->lbHisPer->topLevelItemCount(), 2);
  // hisPerHasBio runs parallel to the rows: entry i belongs to row i, so the two sizes must stay
  // equal.
  EXPECT_EQ(w->hisPerHasBio.size(), w->lbHisPer->topLevelItemCount());
  // Several rows: the note area waits for a click.
  EXPECT_EQ(w->efHisPerBio_LangNote->toPlainText(), QString());
  // The tint in column 2 and the flag must agree row by row, whether both are there or both are
  // missing.
  for (int i = 0; i < w->hisPerHasBio.size(); ++i) {
    const bool tinted =
        w->lbHisPer->topLevelItem(i)->background(2).color() == QColor(255, 255, 218);
    EXPECT_EQ(tinted, w->hisPerHasBio[i]) << i;
  }

  // The next object replaces every row of the one before.
  const qint64 words = objectWith(-1, 0);
  ASSERT_NE(words, 0);
  show(words);
  EXPECT_EQ(w->lbHisPer->topLevelItemCount(), 0);
  // The flags have to go together with the rows; one left over would be read for a row of the next
  // object.
  EXPECT_TRUE(w->hisPerHasBio.isEmpty());
  EXPECT_GE(w->lbForeign->topLevelItemCount(), 2);
  EXPECT_EQ(w->foreignHasNote.size(), w->lbForeign->topLevelItemCount());
  EXPECT_FALSE(w->lbForeign->isHidden());
}

TEST_F(InformTest, AClickOnARowShowsItsNoteAndClearsTheOtherList) {
  const qint64 id = objectWith(-1, 0);
  ASSERT_NE(id, 0);
  winInform* w = show(id);
  w->lbHisPer->clearSelection();
  for (int row = 0; row < w->lbForeign->topLevelItemCount(); ++row) {
    // The handler is called with the row number, without a mouse event. The expected note is read
    // with the id in column 0, so a row without a note expects an empty area and not the note of
    // the row before.
    w->lbForeign_CellClick(row);
    const QString note = SpecificMethods::rsForeignNote(w->lbForeign->topLevelItem(row)->text(0));
    EXPECT_EQ(w->efHisPerBio_LangNote->toPlainText(), note) << row;
  }
  // A hidden id that is not a whole number reads nothing.
  w->lbForeign->topLevelItem(0)->setText(0, "0 OR 1=1");
  // Joined unchecked into a WHERE clause, the text "0 OR 1=1" would match every row and bring up
  // some note. The empty area and the empty message list show that the id neither found a row nor
  // caused a query error.
  w->lbForeign_CellClick(0);
  EXPECT_EQ(w->efHisPerBio_LangNote->toPlainText(), QString());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(InformTest, ActivationFillsOncePerNewId) {
  const qint64 id = objectWith(0, 1);
  winInform* w = winInform::instance();
  // A new window holds 0 in both ids and is not filled.
  const QString design = w->efInfo->toPlainText();
  w->Event_Activate();
  EXPECT_EQ(w->efInfo->toPlainText(), design);
  // -1 never fills.
  w->dotRecordID_New = -1;
  w->Event_Activate();
  // The -1 was not taken over as the old id either, so the next real id still counts as new.
  EXPECT_EQ(w->dotRecordID_Old, 0);
  show(id);
  EXPECT_EQ(w->dotRecordID_Old, id);
  // The changed text serves as a marker: a second fill for the same id would overwrite it with the
  // description.
  w->efInfo->setPlainText("changed");
  w->Event_Activate();
  EXPECT_EQ(w->efInfo->toPlainText(), "changed");
}

TEST_F(InformTest, RefreshFillsAnOpenWindowOnlyAndLeavesTheOldId) {
  const qint64 id = objectWith(0, 1);
  record.fillUp_Univ(id);
  // Without an open window the hook must do nothing. If it went through instance() it would create
  // one.
  AppWindows::hooks().refreshInform();
  EXPECT_FALSE(winInform::exists());
  winInform* w = winInform::instance();
  AppWindows::hooks().refreshInform();
  EXPECT_EQ(w->dotRecordID_New, id);
  // The refresh fills at once, as the title shows, but dotRecordID_Old keeps its 0, so the two ids
  // still differ afterwards.
  EXPECT_EQ(w->dotRecordID_Old, 0);
  EXPECT_EQ(w->windowTitle(), record.ao48);
}

TEST_F(InformTest, TextModeShowsOnlyTheTextAndCloseNeedsAWindow) {
  AppWindows::hooks().closeInform();
  EXPECT_FALSE(winInform::exists());
  AppWindows::hooks().showInformText("Caption", "First caption", true, true);
  ASSERT_TRUE(winInform::exists());
  winInform* w = winInform::instance();
  EXPECT_EQ(w->windowTitle(), "Caption");
  EXPECT_EQ(w->efInfo->toPlainText(), "First caption");
  EXPECT_EQ(w->efInfo->height(), 660);
  EXPECT_TRUE(w->lbForeign->isHidden());
  // Both ids are -1 in text mode. As -1 never fills, a later activation cannot replace the caption
  // with an object's description.
  EXPECT_EQ(w->dotRecordID_New, -1);
  EXPECT_EQ(w->dotRecordID_Old, -1);
  ASSERT_EQ(TestSupport::ui().shownModal, QList<bool>{true});
  AppWindows::hooks().refreshInformCaption("Second caption");
  EXPECT_EQ(w->efInfo->toPlainText(), "Second caption");
  // With another title the window no longer takes new captions, so the third one leaves the second
  // standing.
  w->setWindowTitle("Zor Viewer");
  AppWindows::hooks().refreshInformCaption("Third caption");
  EXPECT_EQ(w->efInfo->toPlainText(), "Second caption");
  AppWindows::hooks().closeInform();
  EXPECT_FALSE(winInform::exists());
}

TEST_F(InformTest, ObjectModeOnASmallScreenIs570High) {
  RememberWinInfo::isNetbook = true;
  const qint64 id = objectWith(0, -1);
  ASSERT_NE(id, 0);
  record.fillUp_Univ(id);
  AppWindows::hooks().showInform(id);
  winInform* w = winInform::instance();
  EXPECT_EQ(w->contentHeight(), 570);
  EXPECT_EQ(w->dotRecordID_New, id);
  // showInform has only handed over the id so far; the activation called here fills the lists and
  // places them.
  w->Event_Activate();
  // The person list and the note area end on the same line: 467 + 80 and 385 + 162 are both 547,
  // inside the height of 570.
  EXPECT_EQ(w->lbHisPer->geometry(), QRect(20, 467, 400, 80));
  EXPECT_EQ(w->efHisPerBio_LangNote->geometry(), QRect(450, 385, 280, 162));
}

// A biography of characters outside the Basic Multilingual Plane (two UTF-16 units each) is
// long from its 500th character, as any other.
TEST_F(InformTest, ABiographyIsMeasuredInCharacters) {
  const qint64 id = objectWith(0, 1, "uDesc <> ''");
  ASSERT_NE(id, 0);
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(atlas() + "/ZorData.sqlite", dir.filePath("ZorData.sqlite")));
  // QFile::copy also copies the permissions, so a read-only atlas would give a read-only copy and
  // the UPDATE below would fail.
  QFile(dir.filePath("ZorData.sqlite")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const QString letter = QString::fromUtf8("\xF0\x9D\x94\xB8");  // U+1D538, one character
  // The test depends on this: with one unit per character, counting units and counting characters
  // would give the same result.
  ASSERT_EQ(letter.size(), 2);
  // 499 characters are 998 UTF-16 units, so a count of units would call both biographies long.
  // Counted in characters only the second is, and there the description shrinks from 444 to 225
  // pixels.
  const std::pair<int, QRect> cases[] = {{499, QRect(20, 20, 710, 444)},
                                         {500, QRect(20, 20, 710, 225)}};
  for (const auto& [characters, description] : cases) {
    {
      // The connection and the query live in their own block, because Qt wants both destroyed
      // before removeDatabase is called.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "long_bio");
      db.setDatabaseName(dir.filePath("ZorData.sqlite"));
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      q.prepare(
          "UPDATE HistoricalPerson SET hpBio = ? WHERE hpID IN "
          "(SELECT hpl_hpID FROM HisPerLink WHERE hpl_obID = ?)");
      q.addBindValue(letter.repeated(characters));
      q.addBindValue(id);
      ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase("long_bio");
    // The atlas is opened again from the temporary folder, so that the window reads the biography
    // just written.
    ASSERT_TRUE(DatabaseMethods::OpenDatabase(dir.path()));
    winInform* w = show(id);
    EXPECT_EQ(w->efInfo->geometry(), description) << characters;
    EXPECT_EQ(w->efHisPerBio_LangNote->toPlainText(), letter.repeated(characters));
    // Both cases use the same id, and a window that has shown it would not fill a second time. A
    // new window starts with 0 as its old id.
    delete w;
  }
  // Goes back to the demo atlas before the temporary folder is deleted on leaving the test.
  openDemo();
}

TEST_F(InformTest, AFailedQueryLeavesNoRowsOfAnotherObject) {
  const qint64 several = objectWith(-1, 0);
  const qint64 other = objectWith(0, 1);
  winInform* w = show(several);
  ASSERT_GT(w->lbForeign->topLevelItemCount(), 0);

  // Read while the demo atlas is still open, so only the window's own queries meet the broken
  // copy.
  record.fillUp_Univ(other);
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(atlas() + "/ZorData.sqlite", dir.filePath("ZorData.sqlite")));
  QFile(dir.filePath("ZorData.sqlite")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "break_links");
    db.setDatabaseName(dir.filePath("ZorData.sqlite"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // Without this table the query for linked persons fails, while the object itself is still in
    // the database.
    ASSERT_TRUE(q.exec("DROP TABLE HisPerLink"));
  }
  QSqlDatabase::removeDatabase("break_links");
  ASSERT_TRUE(TestSupport::openDatabaseUnchecked(dir.path()));
  w->dotRecordID_New = other;
  w->Event_Activate();
  openDemo();

  EXPECT_EQ(TestSupport::ui().messages, QStringList{"Exception: winInform formatAndFill"});
  // The title already names the new object although its fill failed, so rows kept from the
  // previous one would appear under the wrong name.
  EXPECT_EQ(w->windowTitle(), record.ao48);
  EXPECT_EQ(w->lbForeign->topLevelItemCount(), 0);
  EXPECT_EQ(w->lbHisPer->topLevelItemCount(), 0);
  EXPECT_TRUE(w->foreignHasNote.isEmpty());
  EXPECT_TRUE(w->lbForeign->isHidden());
  EXPECT_FALSE(w->efInfo->isHidden());
  // After a failure the window has the layout of an object without links: lists hidden and the
  // description at full height.
  EXPECT_EQ(w->efInfo->height(), 660);
}
}  // namespace

namespace {
TEST(InformNotice, TheInfoLabelShowsTheReleaseNotice) {
  winInform* w = winInform::instance();
  w->labInfo_MouseDown();
  ASSERT_EQ(TestSupport::ui().shownWindows.size(), 1);
  // The handler only shows the box and the test support records it, so its texts can be read here
  // without anyone closing it.
  auto* box = qobject_cast<QMessageBox*>(TestSupport::ui().shownWindows[0]);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(TestSupport::ui().shownModal[0]);
  EXPECT_TRUE(box->text().startsWith("This Beta version of DIVEVAZUD Released: \nApril 01, 2022"));
  EXPECT_TRUE(box->informativeText().endsWith(
      "\n\nThe major goal of this release is to make DivEvazud compatible with modern MacOSes - "
      "Catalina & Big Sur. This is more work that anticipated. Feedback about bugs and "
      "suggestions welcome."));
  // The box goes before the window, an order that is right even if the window were its parent,
  // since a parent deletes its children.
  delete box;
  delete w;
}
}  // namespace
