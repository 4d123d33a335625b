// The whole viewer in use, as one user session and a second start: the application runs as
// main.cpp runs it, on a fresh support folder with the demo atlas delivered beside it, and a
// script plays the user from inside the event loop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <set>

#include "InstallWindows.h"
#include "app/App.h"
#include "app/AppWindows.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "atlasmove/SupportPlaces.h"
#include "canvas/AnaCanvas.h"
#include "canvas/Dot.h"
#include "canvas/Dtxt.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "chooser/PreviewLoader.h"
#include "chooser/SeriesListBox.h"
#include "chooser/winChooseAna.h"
#include "common/Dp.h"
#include "info/winInform.h"
#include "info/winTerAna.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/Inspector.h"
#include "labels/LabelPlacement.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Keyboard.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {

constexpr const char* kSeries = "Head_CT_Axial";
// Step 3 also spells this count out in its expected texts, such as 23/24, so the two have to
// change together.
constexpr int kSeriesPictures = 24;
constexpr const char* kLabelText = "Walkthrough note";
// Longest single wait, 20 seconds; the guard in runWithScript limits the whole run to 120.
constexpr int kWaitMs = 20000;

// Shows every window it is asked to show, modal ones too, without blocking: the script goes on
// and looks at them. Boxes and questions are recorded; every question is answered OK.
class ShowingUi : public RecordingUiServices {
 public:
  void showWindow(QWidget* window, bool modal) override {
    RecordingUiServices::showWindow(window, modal);
    window->show();
    window->raise();
    window->activateWindow();
  }
};

bool copyTree(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::copy(from.toStdString(), to.toStdString(),
                        std::filesystem::copy_options::recursive, ec);
  return !ec;
}

bool hasCjk(const QString& s) {
  // Kana and the common ideographs lie at U+3000 and above, accented Latin letters far below:
  // U+3042 counts, U+00E9 does not.
  for (QChar c : s)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

// The margin names shown now, left then right.
QStringList marginNames(LabelPlacement& names) {
  QStringList out;
  for (int i = 0; i < names.leftSlotWorld.numSlot; ++i) out << names.stLabLeft().member(i)->text();
  for (int i = 0; i < names.rightSlotWorld.numSlot; ++i)
    out << names.stLabRight().member(i)->text();
  return out;
}

class Walkthrough : public testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QString why;
    const QString atlas = TestSupport::demoAtlas(&why);
    ASSERT_FALSE(atlas.isEmpty()) << why.toStdString();
    // The atlas is delivered beside the application, as an installer leaves it.
    appFolder = tmp.path() + "/app";
    ASSERT_TRUE(QDir().mkpath(appFolder));
    // Start-up takes the database out of the application folder, as step 1 checks, so the run gets
    // a copy and the demo atlas itself stays whole.
    ASSERT_TRUE(copyTree(atlas + "/Rar_Azodav", appFolder + "/Rar_Azodav"));
    ASSERT_TRUE(QFile::copy(atlas + "/ZorData.sqlite", appFolder + "/ZorData.sqlite"));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/data"));
    savedDataHome = qgetenv("XDG_DATA_HOME");
    // Puts the support folder inside the temporary one, so the run does not work on the user's
    // own. This has to come before run(), which fills that folder.
    qputenv("XDG_DATA_HOME", (tmp.path() + "/data").toUtf8());
    SupportPlaces::setAppFolder(appFolder);
    support = tmp.path() + "/data/" + SpecialFolders::kAppIdentifier;
    UiServices::setInstance(&ui);
    Keyboard::setForTests(Qt::NoModifier);
    resetApplication();
    // As main.cpp does before the run.
    ASSERT_TRUE(App::InitFileTypes());
    installWindows();
  }

  void TearDown() override {
    // Windows close first, while the hooks and the recording UI they were opened with are still in
    // place. The UI is a member of the fixture, so the global instance has to point elsewhere
    // before the fixture is destroyed.
    closeEverything();
    AppWindows::hooks() = AppWindows();
    App::hooks() = App::Hooks();
    resetApplication();
    Keyboard::reset();
    UiServices::setInstance(&TestSupport::ui());
    SupportPlaces::setAppFolder({});
    qputenv("XDG_DATA_HOME", savedDataHome);
  }

  // What a new process would start from.
  static void resetApplication() {
    // Both starts happen in one process, where statics and the App object outlive run(). Unless
    // they are cleared, the second start could find the language and series still in memory, and
    // step 11 would not show that they were saved.
    App* app = App::instance();
    MenuHandlers::clear();
    app->recentMemory.reset();
    app->appSupportFolder.clear();
    if (app->sqlDB.isValid()) app->sqlDB.close();
    RememberWinInfo::winChoose_cbRecent = false;
    RememberWinInfo::winChoose_cbCT = false;
    RememberWinInfo::winChoose_cbMR = false;
    RememberWinInfo::winChoseAnaLeft = -1;
    Dp::labelStatus = 0;
  }

  static void closeEverything() {
    // Background work is waited for before its window goes, so no loader is left working for a
    // closed chooser or a deleted main window.
    if (Inspector* i = Inspector::exists()) i->close();
    if (winChooseAna* c = winChooseAna::existing()) {
      c->previewLoader().waitForIdle();
      c->close();
    }
    if (winSeeAna::exists()) {
      winSeeAna* w = winSeeAna::instance();
      w->endThumbnails(-1);
      w->myAnatomyCanvas->pictureCache().waitForIdle();
      // Deleted, not just closed, so that the next start makes a new main window instead of
      // finding this one through exists().
      delete w;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    // No event loop runs at this point, so objects handed to deleteLater() would linger unless
    // their deletion is forced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs the application as main.cpp does, with the script playing the user inside its event
  // loop. A script that stops on a failure ends the run itself; a stuck one is ended by a guard.
  int runWithScript(const std::function<void()>& script) {
    bool scriptEnded = false;
    // Queued before run() blocks, so the script starts once the event loop turns. A script that
    // succeeds has to quit the application itself; an ASSERT that fails merely returns from it,
    // hence the check that ends the loop with code 3.
    QTimer::singleShot(0, [&] {
      script();
      scriptEnded = true;
      if (testing::Test::HasFatalFailure()) QCoreApplication::exit(3);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      ADD_FAILURE() << "the run did not end";
      QCoreApplication::exit(4);
    });
    // The guard's code 4 tells a stuck run from a failed script, 3, and from a normal quit, 0. The
    // timer is a local, so it cannot fire in a later run.
    guard.start(120000);
    const int code = App::instance()->run();
    // Fails when run() returned without the script having finished, for example because start-up
    // gave up.
    EXPECT_TRUE(scriptEnded);
    closeEverything();
    return code;
  }

  // Waits for the main window that start-up opens.
  static winSeeAna* mainWindowOpened() {
    const bool shown = QTest::qWaitFor(
        [] { return winSeeAna::exists() && winSeeAna::instance()->isVisible(); }, kWaitMs);
    return shown ? winSeeAna::instance() : nullptr;
  }

  // Waits for the chooser that opens by itself a second after the main window.
  static winChooseAna* chooserOpened() {
    const bool opened =
        QTest::qWaitFor([] { return winChooseAna::existing() != nullptr; }, kWaitMs);
    return opened ? winChooseAna::existing() : nullptr;
  }

  // Column 2 holds the folder name; -1 means the list as now filtered does not have it.
  static int rowOf(const winChooseAna* c, const QString& folder) {
    for (int r = 0; r < c->lbFolder->rowCount(); ++r)
      if (c->lbFolder->cell(r, 2) == folder) return r;
    return -1;
  }

  // Chooses the series in the chooser and presses View.
  static void openInChooser(winChooseAna* c, const QString& folder) {
    // Any preview load the choice starts is finished, and its queued events delivered, before View
    // is pressed. The forced deletion afterwards lets callers find the chooser gone at once. A
    // failed ASSERT returns from this helper alone, so callers check HasFatalFailure themselves.
    const int row = rowOf(c, folder);
    ASSERT_GE(row, 0) << folder.toStdString() << " is not listed";
    c->lbFolder->setListIndex(row);
    c->previewLoader().waitForIdle();
    QCoreApplication::processEvents();
    QTest::mouseClick(c->pbViewFolder, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void key(winSeeAna* w, Qt::Key k) { QTest::keyClick(w, k); }

  // A left-button drag on a widget, as the mouse reports it: press, moves, release.
  static void drag(QWidget* w, QPoint from, QPoint to) {
    // sendEvent delivers each event before it returns, so the drag is complete when the helper
    // ends. The held argument names the buttons still down: left during the moves, none at the
    // release.
    auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The fourth move lands exactly on the target: from (100, 100) to (200, 60) the moves before
    // it are (125, 90), (150, 80) and (175, 70).
    for (int i = 1; i <= 4; ++i)
      send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  // Quits by the menu, once the thumbnails are made (Quit waits for them).
  static void quit(winSeeAna* w) {
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->thumbRunning; }, kWaitMs));
    QCoreApplication::processEvents();
    // The menu is not opened here, so its enabled states are refreshed by hand; trigger() does
    // nothing on a disabled action, which would leave the run to the guard.
    w->Event_EnableMenuItems();
    ASSERT_TRUE(w->FileQuit()->isEnabled());
    w->FileQuit()->trigger();
  }
  static QString shown(winSeeAna* w) { return w->labWhichImage->text(); }

  // Declared first and so destroyed last of these members, when the windows are already closed;
  // its destructor removes the atlas copy and the support data.
  QTemporaryDir tmp;
  QString appFolder;
  QString support;
  QByteArray savedDataHome;
  ShowingUi ui;
};

}  // namespace

TEST_F(Walkthrough, ASessionAndTheNextStart) {
  // Set by the first script and compared by the second, whose windows and dots are new objects.
  qint64 seriesId = -1;
  qint64 objectId = -1;
  double dotX = 0, dotY = 0, labelX = 0, labelY = 0;

  const int first = runWithScript([&] {
    winSeeAna* w = nullptr;
    {
      SCOPED_TRACE("1. the main window opens on the splash");
      w = mainWindowOpened();
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(QFileInfo(support + "/ZorData.sqlite").isFile());
      EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav/" + kSeries).isDir());
      EXPECT_FALSE(QFileInfo::exists(appFolder + "/ZorData.sqlite"));
      ASSERT_FALSE(w->cnvRodevSplash->isHidden());
      // The splash's hidden spot switches the editing shortcuts on for the run.
      QTest::mouseClick(w->cnvRodevSplash, Qt::LeftButton, Qt::NoModifier, QPoint(60, 75));
      EXPECT_TRUE(w->developerEnabled());
    }
    {
      SCOPED_TRACE("2. the chooser opens, a filter narrows the list, a series opens");
      winChooseAna* c = chooserOpened();
      ASSERT_NE(c, nullptr);
      // Counted before filtering: the filtered list has to be shorter than this but not empty, so
      // a filter that does nothing or hides everything fails.
      const int all = c->lbFolder->rowCount();
      QTest::mouseClick(c->cbCT, Qt::LeftButton);
      ASSERT_TRUE(c->cbCT->isChecked());
      const int ct = c->lbFolder->rowCount();
      EXPECT_GT(ct, 0);
      EXPECT_LT(ct, all);
      for (int r = 0; r < ct; ++r)
        EXPECT_TRUE(c->lbFolder->cell(r, 2).contains("_CT_"))
            << c->lbFolder->cell(r, 2).toStdString();
      // Read now because the chooser closes when the series opens; step 11 looks for this ID in
      // the saved memory.
      seriesId = c->lbFolder->cell(rowOf(c, kSeries), 0).toLongLong();
      openInChooser(c, kSeries);
      EXPECT_EQ(winChooseAna::existing(), nullptr);
      EXPECT_TRUE(w->myAnatomyCanvas->acFolderItem.endsWith(QString("/") + kSeries));
      EXPECT_TRUE(w->cnvRodevSplash->isHidden());
      ASSERT_EQ(shown(w), QString("1/%1").arg(kSeriesPictures));
      EXPECT_FALSE(w->myAnatomyCanvas->aDot.isEmpty());
    }
    // Needed for the ASSERT inside openInChooser, which ends that helper but not this script.
    if (testing::Test::HasFatalFailure()) return;
    {
      SCOPED_TRACE("3. stepping forward and back stops at both ends");
      const QString last = QString("%1/%1").arg(kSeriesPictures);
      // Each row starts from the picture the row before left, so their order matters. Left at 1
      // and Right at 24 must stay put, while Down and Up jump to the last and first picture.
      const struct {
        Qt::Key key;
        QString after;
      } steps[] = {{Qt::Key_Left, "1/24"}, {Qt::Key_Right, "2/24"}, {Qt::Key_Down, last},
                   {Qt::Key_Right, last},  {Qt::Key_Left, "23/24"}, {Qt::Key_Up, "1/24"}};
      for (const auto& s : steps) {
        key(w, s.key);
        EXPECT_EQ(shown(w), s.after) << "after key " << s.key;
      }
      EXPECT_EQ(w->myAnatomyCanvas->indexPictInfo, 0);
    }
    {
      SCOPED_TRACE("4. the buttons turn and mirror through all eight orientations");
      AnaCanvas& pane = *w->myAnatomyCanvas;
      QCoreApplication::processEvents();
      const QImage start = pane.grab().toImage();
      ASSERT_EQ(pane.orientation, 1);
      std::set<qint64> seen{pane.orientation};
      // Three quarter turns add three orientations to the first, the mirror opens the other four,
      // and three more turns visit the rest: 1 + 3 + 1 + 3 = 8. The set drops repeats, so a size
      // of 8 needs each click to reach a new one.
      QList<QToolButton*> there = {w->bbCW, w->bbCW, w->bbCW, w->bbRL, w->bbCW, w->bbCW, w->bbCW};
      for (QToolButton* b : there) {
        QTest::mouseClick(b, Qt::LeftButton);
        seen.insert(pane.orientation);
      }
      EXPECT_EQ(seen.size(), 8u);
      // The same path undone in reverse: counter-clockwise turns cancel the clockwise ones and the
      // mirror cancels itself.
      for (QToolButton* b : {w->bbCCW, w->bbCCW, w->bbCCW, w->bbRL, w->bbCCW, w->bbCCW, w->bbCCW})
        QTest::mouseClick(b, Qt::LeftButton);
      EXPECT_EQ(pane.orientation, 1);
      QCoreApplication::processEvents();
      EXPECT_EQ(pane.grab().toImage(), start) << "the picture is not back as it was";
      QTest::mouseClick(w->bbSS, Qt::LeftButton);
      EXPECT_NE(pane.orientation, 1);
      QTest::mouseClick(w->bbSS, Qt::LeftButton);
      EXPECT_EQ(pane.orientation, 1);
    }
    LabelPlacement* names = nullptr;
    {
      SCOPED_TRACE("5. names on; a margin name clicked chooses its dot");
      ASSERT_FALSE(w->cbLabel->isHidden());
      QTest::mouseClick(w->cbLabel, Qt::LeftButton);
      ASSERT_TRUE(w->cbLabel->isChecked());
      names = &w->labels();
      ASSERT_GT(marginNames(*names).size(), 0);
      // The names may all be on one side; the ASSERT above guarantees that at least one column has
      // a row 0.
      const bool left = names->leftSlotWorld.numSlot > 0;
      QLabel* name = left ? names->stLabLeft().member(0) : names->stLabRight().member(0);
      const qint64 dotId =
          (left ? names->leftSlotWorld : names->rightSlotWorld).as1i7TxtNowHomeNxNyDxDyID.get8(0);
      EXPECT_FALSE(name->isHidden());
      QTest::mousePress(name, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
      QTest::mouseRelease(name, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
      ASSERT_TRUE(w->myAnatomyCanvas->chosenDot);
      EXPECT_EQ(w->myAnatomyCanvas->chosenDot->idDot, dotId);
      EXPECT_EQ(w->chosenAnatomyObject()->aoRecordID, w->myAnatomyCanvas->chosenDot->recordID);
      EXPECT_FALSE(w->stChosenDotAnaEng->text().isEmpty());
    }
    if (testing::Test::HasFatalFailure()) return;
    {
      SCOPED_TRACE("6. the information window and the terminology sheet of the object");
      const QString name48 = w->chosenAnatomyObject()->ao48;
      QTest::mousePress(w->stChosenDotAnaEng, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
      ASSERT_TRUE(winInform::exists());
      winInform* info = winInform::instance();
      EXPECT_TRUE(info->isVisible());
      EXPECT_TRUE(QTest::qWaitFor([&] { return info->windowTitle() == name48; }, kWaitMs))
          << info->windowTitle().toStdString() << " is not " << name48.toStdString();
      EXPECT_FALSE(info->efInfo->toPlainText().trimmed().isEmpty());
      info->close();
      QTest::mousePress(w->stChosenDotAnaLat, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
      ASSERT_TRUE(winTerAna::exists());
      winTerAna* terms = winTerAna::instance();
      EXPECT_TRUE(terms->isVisible());
      EXPECT_FALSE(terms->stEngPO->text().isEmpty());
      terms->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
      SCOPED_TRACE("7. the interface language to Japanese and back");
      const QStringList english = marginNames(*names);
      const QString chosen = w->stChosenDotAnaEng->text();
      w->miJapanese()->trigger();
      // Language numbers as used here: 0 English, 1 Spanish, 2 Japanese.
      EXPECT_EQ(winSeeAna::languageChosen(), 2);
      const QStringList japanese = marginNames(*names);
      ASSERT_FALSE(japanese.isEmpty());
      EXPECT_TRUE(hasCjk(japanese.join(""))) << japanese.join("|").toStdString();
      EXPECT_TRUE(hasCjk(w->stChosenDotAnaEng->text()));
      w->miEnglish()->trigger();
      EXPECT_EQ(winSeeAna::languageChosen(), 0);
      EXPECT_EQ(marginNames(*names), english);
      EXPECT_EQ(w->stChosenDotAnaEng->text(), chosen);
    }
    {
      SCOPED_TRACE("8. editing mode: the Inspector finds an object; a dot and a label are made");
      // The modifiers are given twice, through Keyboard for code that asks it and in the event for
      // code that reads the event. Keyboard is set back right after the click, or later clicks
      // would seem modified too.
      Keyboard::setForTests(Qt::ShiftModifier | Qt::AltModifier);
      // The click goes 5 pixels in from the bottom left corner: with a content height of 700 that
      // is (5, 695), mapped from the content to the window that receives it.
      const int h = w->content()->height();
      QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier,
                        w->content()->mapTo(w, QPoint(5, h - 5)));
      Keyboard::setForTests(Qt::NoModifier);
      Inspector* in = Inspector::exists();
      ASSERT_NE(in, nullptr) << "the corner click did not open the Inspector";
      EXPECT_TRUE(w->cbOmnipotent->isChecked());
      QTest::keyClicks(in->efSearch, "brachial");
      QTest::mouseClick(in->pbSearchFilter, Qt::LeftButton);
      int row = -1;
      for (int r = 0; r < in->lbArtery->RowCount(); ++r)
        if (in->lbArtery->Cell(r, 1) == "Brachial artery") row = r;
      ASSERT_GE(row, 0) << "the search did not find the brachial artery";
      EXPECT_EQ(in->lbMuscle->RowCount(), 1);  // Brachialis
      in->selectFromAnatomyListbox(in->lbArtery, row, false);
      objectId = in->recordID;
      EXPECT_EQ(in->typeID, 13);

      // Made in the middle, then dragged where it belongs.
      AnaCanvas& pane = *w->myAnatomyCanvas;
      const int dots = pane.aDot.size();
      QTest::mouseClick(in->pbCreateDot, Qt::LeftButton);
      ASSERT_EQ(pane.aDot.size(), dots + 1);
      // The list holds pointers, so this reference follows the dot while the drag changes it.
      const Dot& dot = *pane.aDot.last();
      // Whole pixels cost a little precision, hence the 0.01 tolerance below: in a pane 805 wide
      // the spot is at 241, or 0.2994.
      const QPoint spot(pane.width() * 3 / 10, pane.height() * 7 / 10);
      drag(&pane, QPoint(dot.x, dot.y), spot);
      // An unchanged count shows that the drag moved the dot instead of making another.
      ASSERT_EQ(pane.aDot.size(), dots + 1);
      EXPECT_EQ(dot.recordID, objectId);
      EXPECT_NEAR(dot.relativeX, 0.3, 0.01);
      EXPECT_NEAR(dot.relativeY, 0.7, 0.01);
      // The dot's own values are kept, not 0.3 and 0.7, so step 12 can compare to 1e-4 without the
      // pixel rounding.
      dotX = dot.relativeX;
      dotY = dot.relativeY;

      QTest::keyClicks(in->efDtxt, kLabelText);
      QTest::mouseClick(in->pbDtxt, Qt::LeftButton);
      ASSERT_FALSE(pane.aDtxt.isEmpty());
      EXPECT_EQ(pane.aDtxt.last()->txtContent, kLabelText);
      labelX = pane.aDtxt.last()->relativeX;
      labelY = pane.aDtxt.last()->relativeY;
    }
    if (testing::Test::HasFatalFailure()) return;
    {
      SCOPED_TRACE("9. export");
      // No earlier step may have raised a message box. The list is emptied even if one did, so
      // that the comparison below judges the export alone.
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("\n").toStdString();
      ui.messages.clear();
      QTest::mouseClick(w->pbCopyShowing2Pict, Qt::LeftButton);
      QTest::mouseClick(w->pbSaveXML, Qt::LeftButton);
      EXPECT_EQ(ui.messages, QStringList({QString("Export complete: ") + kSeries}));
      EXPECT_TRUE(
          QFileInfo(support + "/Rar_Azodav/" + kSeries + "/dd_" + kSeries + ".xml").isFile());
    }
    {
      SCOPED_TRACE("10. Spanish for the next start, then Quit");
      // Chosen last, so that the steps above run in English and the second start has another
      // language to remember.
      w->miSpanish()->trigger();
      EXPECT_EQ(winSeeAna::languageChosen(), 1);
      quit(w);
    }
  });
  EXPECT_EQ(first, 0);
  // HasFatalFailure covers the whole test, so a failure carried on from here would also end the
  // second run with code 3.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(QFileInfo(support + "/ZorMemory").isFile());
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("\n").toStdString();

  resetApplication();
  const int second = runWithScript([&] {
    SCOPED_TRACE("11. the second start remembers the language and the series");
    winSeeAna* w = mainWindowOpened();
    ASSERT_NE(w, nullptr);
    const ReadWriteMemory& memory = *App::instance()->recentMemory;
    EXPECT_EQ(memory.languageChosen, 1);
    ASSERT_FALSE(memory.bestRecent.isEmpty());
    EXPECT_EQ(memory.bestRecent.first(), seriesId);
    EXPECT_FALSE(w->miSpanish()->isEnabled());  // the language in use is greyed

    winChooseAna* c = chooserOpened();
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c->cbRecent, Qt::LeftButton);
    ASSERT_GT(c->lbFolder->rowCount(), 0);
    EXPECT_EQ(c->lbFolder->cell(0, 2), kSeries);
    openInChooser(c, kSeries);
    if (testing::Test::HasFatalFailure()) return;

    SCOPED_TRACE("12. the reopened series shows the new dot and label where they were made");
    AnaCanvas& pane = *w->myAnatomyCanvas;
    ASSERT_EQ(shown(w), QString("1/%1").arg(kSeriesPictures));
    const Dot* made = nullptr;
    // Looked up by object ID, as the first run's Dot went with its window.
    for (const DotPtr& d : pane.aDot)
      if (d->recordID == objectId) made = d.get();
    ASSERT_NE(made, nullptr) << "the new dot is not on the picture";
    // Relative positions have to agree closely whatever the pane's size; pixels are rounded, so
    // they get 2 of slack: 0.3 of 800 is 240, and 238 to 242 passes.
    EXPECT_NEAR(made->relativeX, dotX, 1e-4);
    EXPECT_NEAR(made->relativeY, dotY, 1e-4);
    EXPECT_NEAR(made->x, dotX * pane.width(), 2);
    EXPECT_NEAR(made->y, dotY * pane.height(), 2);
    const Dtxt* label = nullptr;
    for (const DtxtPtr& t : pane.aDtxt)
      if (t->txtContent == kLabelText) label = t.get();
    ASSERT_NE(label, nullptr) << "the new label is not on the picture";
    EXPECT_NEAR(label->relativeX, labelX, 1e-4);
    EXPECT_NEAR(label->relativeY, labelY, 1e-4);
    quit(w);
  });
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("\n").toStdString();
}
