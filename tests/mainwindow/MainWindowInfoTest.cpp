// The information and help buttons, and the information windows they open.
#include "MainWindowFixture.h"
#include "canvas/Dot.h"
#include "common/RuntimeException.h"
#include "database/oneFolderRecord.h"

namespace {
// Swaps the hooks that open windows for recorders, so a test reads from calls which window was
// asked for and with what arguments, and no real window opens. The lambdas capture this, so they
// may run only while the fixture object lives.
class MainWindowInfo : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    AppWindows& h = AppWindows::hooks();
    // The flag clearRecordIDs is not recorded, so a change in what is passed for it goes unnoticed
    // here.
    h.showInformText = [this](const QString& title, const QString& text, bool /*clearRecordIDs*/,
                              bool modal) {
      calls.append(QStringList{"text", title, text, modal ? "modal" : "open"});
    };
    h.showInform = [this](qint64 id) { calls.append({"object", QString::number(id)}); };
    h.showTerAna = [this] { calls.append({"terminology"}); };
    h.showHelp = [this](int topic) { calls.append({"help", QString::number(topic)}); };
  }
  // One entry per request in order of arrival. The first string tells the kind of window, the rest
  // its arguments as text.
  QList<QStringList> calls;
};
}  // namespace

TEST_F(MainWindowInfo, WithoutASeriesTheSignShowsTheViewersInformation) {
  w->labInfo_MouseDown();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], (QStringList{"text", "Zor Viewer", winSeeAna::divEvazudInfoText(), "open"}));
  const QStringList lines = winSeeAna::divEvazudInfoText().split('\n');
  // The text ends in two line breaks, so the last two of the eleven pieces are empty and nine
  // lines remain.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0], "Velmar Viewer");
  EXPECT_EQ(lines[7], "Acknowledgements: The anatomic information embedded of this program ");
  EXPECT_TRUE(winSeeAna::divEvazudInfoText().endsWith("\n\n"));
}

TEST_F(MainWindowInfo, TheSignShowsTheCaptionOrElseTheSeries) {
  fakeSeries(2);
  record(0).pictCaption = " ";  // blanks are a caption
  w->cnvInfo_MouseDown();
  // The second picture was given no caption, so the sign falls back to the series text. The folder
  // name is empty because the fake series sets none.
  w->myAnatomyCanvas->indexPictInfo = 1;
  w->labInfo_MouseDown();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0], (QStringList{"text", "Caption", " ", "modal"}));
  EXPECT_EQ(calls[1], (QStringList{"text", "", "\n\nFolder Name: ", "modal"}));
}

TEST_F(MainWindowInfo, TheSeriesTitleLeadsToTheSeriesInformation) {
  fakeSeries(1);
  record(0).pictCaption = "Has one";
  w->sFolderTitle_MouseDown();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0][0], "text");
  // The enter and exit handlers are called directly, so the result does not depend on where the
  // real pointer is.
  w->sFolderTitle_MouseEnter();
  EXPECT_EQ(w->sFolderTitle->cursor().shape(), Qt::PointingHandCursor);
  w->sFolderTitle_MouseExit();
  EXPECT_EQ(w->sFolderTitle->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowInfo, TheHelpButtonShowsTopicTwo) {
  w->pbSA_Help->click();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0], (QStringList{"help", "2"}));
}

TEST_F(MainWindowInfo, TheHelpButtonsFailureIsReportedUnderItsName) {
  // This replaces the recorder from SetUp. The exception must be caught on the way out of the
  // click and turned into one report and one log line.
  AppWindows::hooks().showHelp = [](int) { throw RuntimeException("no help", 3); };
  w->pbSA_Help->click();
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  // The spelling differs on purpose of the comparison: pbSA_Help in the heading, pbSA_help after
  // CONTROL. Only the start is compared, so text after the event name may vary.
  EXPECT_TRUE(TestSupport::ui().reports[0].startsWith(
      "RuntimeException in winSeeAna.pbSA_Help.Action\n\nWINDOW: winSeeAna\nCONTROL: "
      "pbSA_help\nEVENT: Action\n"))
      << TestSupport::ui().reports[0].toStdString();
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - winSeeAna.pbSA_Help.Action"});
}

TEST_F(MainWindowInfo, ObjectWindowsNeedAChosenDot) {
  w->showAnatomyObjectInfo();
  w->showTerminologia();
  EXPECT_TRUE(calls.isEmpty());
  // The last argument is the object's record id, which is the 42 that reaches the hook below.
  w->myAnatomyCanvas->chosenDot = std::make_shared<Dot>(9, 0.5, 0.5, 100, 100, 7, 42);
  w->showAnatomyObjectInfo();
  w->showTerminologia();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0], (QStringList{"object", "42"}));
  EXPECT_EQ(calls[1], (QStringList{"terminology"}));
}

TEST_F(MainWindowInfo, AnOpenInformationWindowIsRefilledOnlyForAnObject) {
  QList<qint64> refills;
  AppWindows::hooks().refreshInform = [&] { refills.append(w->chosenAnatomyObject()->aoRecordID); };
  // The record still has its initial id here, so nothing may be refilled. The single 17 in the
  // list proves both that this call was silent and that the next one was not.
  w->displayAnaInfoInExistant_winInform();
  w->chosenAnatomyObject()->aoRecordID = 17;
  w->displayAnaInfoInExistant_winInform();
  EXPECT_EQ(refills, QList<qint64>{17});
}
