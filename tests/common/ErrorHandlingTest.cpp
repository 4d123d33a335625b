/*
 * Tests how exceptions become report windows, message boxes and log lines. A Location supplies the
 * text that says where an error happened, and HandleException puts it into a report, with a plain
 * message box as the fallback when no report can be made. Most tests read what the shared recorder
 * in TestSupport collected; some install their own UiServices object to make the window fail or to
 * see which thread shows it. Such an object lives on the test's stack, so the shared one must be
 * put back before the test ends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <memory>

#include "common/ErrorHandling.h"
#include "support/TestSupport.h"

TEST(ErrorHandling, ReportHasSevenLinesForModuleLocation) {
  const Location where = Location::module("Debug", "DebugInfoAddText");
  RuntimeException e("abc", 0);
  const QString report = ErrorHandling::BuildReport(e, where.text());
  // The location text supplies the first four lines, counting the blank one, and the report puts
  // the exception type in front and adds type, code and message behind.
  EXPECT_EQ(report,
            "RuntimeException in Debug.DebugInfoAddText\n\nMODULE: Debug\nMETHOD: "
            "DebugInfoAddText\nTYPE: RuntimeException\nERROR CODE: 0\nERROR MESSAGE: abc");
}

TEST(ErrorHandling, ReportCatchShowsWindowThenLogs) {
  try {
    throw OutOfBoundsException("", -7);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls("Int1Str1Array", "Append"));
  }
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].startsWith(
      "OutOfBoundsException in Int1Str1Array.Append\n\nCLASS: "));
  EXPECT_TRUE(TestSupport::ui().reports[0].endsWith("ERROR CODE: -7\nERROR MESSAGE: "));
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - Int1Str1Array.Append"});
}

// A null exception is accepted: it still returns true but gives the fallback box instead of a
// report.
TEST(ErrorHandling, MissingExceptionGivesFallbackBox) {
  EXPECT_TRUE(ErrorHandling::HandleException(nullptr, "x"));
  EXPECT_EQ(TestSupport::ui().messages, QStringList{"HandleException Error"});
  EXPECT_TRUE(TestSupport::ui().reports.isEmpty());
}

// The first line of each text is the dotted name that ReportCatch also uses in its log line; the
// labelled lines after the blank one depend on the kind of place. A window passed to
// customControlEvent goes in front of the dotted name.
TEST(ErrorHandling, LocationKinds) {
  struct Case {
    Location where;
    const char* text;
  };
  const Case cases[] = {
      {Location::cls("Grid", "Build"), "Grid.Build\n\nCLASS: Grid\nMETHOD: Build"},
      {Location::window("winSeeAna", "rebuildGrid"),
       "winSeeAna.rebuildGrid\n\nWINDOW: winSeeAna\nMETHOD: rebuildGrid"},
      {Location::windowEvent("winSeeAna", "Resized"),
       "winSeeAna.Resized\n\nWINDOW: winSeeAna\nEVENT NAME: Resized"},
      {Location::control("winChooseAna", "lbFolders", "Change"),
       "winChooseAna.lbFolders.Change\n\nWINDOW: winChooseAna\nCONTROL: lbFolders\nEVENT: Change"},
      {Location::customControl("squColor", "setColor"),
       "squColor.setColor\n\nCUSTOM CONTROL: squColor\nMETHOD NAME: setColor"},
      {Location::customControlEvent("OrdinalOne", "Paint"),
       "OrdinalOne.Paint\n\nCUSTOM CONTROL: OrdinalOne\nEVENT HANDLER: Paint"},
      {Location::customControlEvent("ordOne", "MouseDown", "winSeeAna"),
       "winSeeAna.ordOne.MouseDown\n\nCUSTOM CONTROL: winSeeAna\nEVENT HANDLER: MouseDown"},
      {Location::appEvent("Open"), "App.Open\n\nEVENT HANDLER: App\nEVENT NAME: Open"},
      {Location::threadEvent("LoadThumb", "Run"),
       "LoadThumb.Run\n\nCLASS: LoadThumb\nEVENT HANDLER: LoadThumb\nEVENT NAME: Run"},
      {Location::menu("App", "FileQuit"), "App.FileQuit\n\nAPP:  FileQuit"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.where.text(), c.text);
}

// Each family has its own wording for box and log, down to the blanks and colons, so the strings
// are compared whole. An empty log field means that the call must write no log line.
TEST(ErrorHandling, OlderFamiliesTexts) {
  struct Case {
    std::function<void()> run;
    QString box;
    QString log;
  };
  // The lambdas hold this by reference, so it has to outlive the loop that runs them. Its message
  // and code do not appear in the Oops box, only its type.
  const IOException io("m", 5);
  const Case cases[] = {
      {[&] { ErrorHandling::OopsCatch(io, Location::module("FileTools", "TextToFile")); },
       "Oops! FileTools.TextToFile\nMODULE: FileTools\nMETHOD: TextToFile\nTYPE: IOException",
       "Exception - FileTools.TextToFile"},
      {[&] {
         ErrorHandling::OopsCatch(io, Location::control("winHelp", "pbDone", "Action"),
                                  "Exception: winHelp.pbDone.Action");
       },
       "Oops! winHelp.pbDone.Action\nWINDOW: winHelp\nCONTROL: pbDone\nEVENT: Action\nTYPE: "
       "IOException",
       "Exception: winHelp.pbDone.Action"},
      {[] {
         ErrorHandling::ShortCatch(ErrorHandling::ShortLine("winSeeAna", "pbDotInfo Action"), true);
       },
       "Exception: winSeeAna pbDotInfo Action", "Exception: winSeeAna pbDotInfo Action"},
      {[] { ErrorHandling::ShortCatch(ErrorHandling::CompactLine("Str1Int6", "get3"), false); },
       "Exception:Str1Int6:get3", ""},
      {[] { ErrorHandling::StarCatch("GeneralMethods", "riDaysSince2010"); },
       "Exception - CLASS: GeneralMethods * METHOD: riDaysSince2010",
       "Exception - CLASS: GeneralMethods * METHOD: riDaysSince2010"},
      {[] { ErrorHandling::StarCatchSecond("ReturnString", "rsAlphaDateTime"); },
       "Exception - CLASS: ReturnString * METHOD: rsAlphaDateTime\nReturnString.rsAlphaDateTime",
       "Exception - ReturnString.rsAlphaDateTime"},
      {[] { ErrorHandling::StarCatchControl("winDeity", "bbLabel", "Action"); },
       "Exception -  CLASS: winDeity * CONTROL: bbLabel * EVENT: Action",
       "Exception: winDeity bbLabel Action"},
      {[] { ErrorHandling::BannerCatch("SQL_Strings", "sqlX"); },
       "--- Exception ---\nCLASS: SQL_Strings\nMETHOD: sqlX\nSQL_Strings.sqlX",
       "Exception - SQL_Strings.sqlX"},
      {[] { ErrorHandling::BannerCatchControl("winChooseAna", "cbCT", "Action"); },
       "--- Exception ---\nCLASS: winChooseAna\nCONTROL: cbCT\nEVENT: Action\nwinChooseAna.cbCT."
       "Action",
       "Exception: winChooseAna.cbCT.Action"},
      {[] { ErrorHandling::BannerCatchWindowEvent("winSeeAna", "Open"); },
       "--- Exception ---\nCLASS: winSeeAna\nEVENT HANDLER: winSeeAna\nEVENT NAME: "
       "Open\nwinSeeAna.Open",
       "Exception: winSeeAna winSeeAna: Open"},
  };
  for (const auto& c : cases) {
    // Each case expects exactly one box, so what the case before it recorded has to go first.
    TestSupport::clearRecorders();
    c.run();
    EXPECT_EQ(TestSupport::ui().messages, QStringList{c.box});
    EXPECT_EQ(TestSupport::log(), c.log.isEmpty() ? QStringList{} : QStringList{c.log});
  }
}

TEST(ErrorHandling, AnnotateAndRethrowAppendsCarriageReturnAndName) {
  try {
    try {
      throw XmlException("bad");
    } catch (RuntimeException& e) {
      // The outer handler catches XmlException, so the rethrow has to keep the original type.
      // Throwing a copy made through the base reference would slice it and miss that handler.
      ErrorHandling::AnnotateAndRethrow(e, "winInform.formatAndFill");
    }
  } catch (XmlException& e) {
    EXPECT_EQ(e.message(), QString("bad") + QChar(13) + "winInform.formatAndFill");
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST(ErrorHandling, EmptyLocationAndTwoReportsInARow) {
  const RuntimeException e("", 0);
  EXPECT_TRUE(ErrorHandling::HandleException(&e, ""));
  // The second call checks that handling one exception leaves nothing behind that would turn the
  // next into a fallback box.
  EXPECT_TRUE(ErrorHandling::HandleException(&e, ""));
  ASSERT_EQ(TestSupport::ui().reports.size(), 2);
  EXPECT_EQ(TestSupport::ui().reports[0],
            "RuntimeException in \nTYPE: RuntimeException\nERROR CODE: 0\nERROR MESSAGE: ");
}

namespace {
// A reporter whose window cannot be made: the failure must end in one fallback box.
class FailingReports : public RecordingUiServices {
 public:
  // Fails in two ways: it reports another exception while the first is still being handled, then
  // throws. The test expects one report and one box from both together.
  void showReport(const QString& text) override {
    RecordingUiServices::showReport(text);
    const RuntimeException inner("inner");
    ErrorHandling::HandleException(&inner, "nested");
    throw UnsupportedOperationException("no window");
  }
};
}  // namespace

TEST(ErrorHandling, FailureInsideTheReporterGivesOneFallbackBox) {
  FailingReports ui;
  UiServices::setInstance(&ui);
  const RuntimeException e("x");
  EXPECT_TRUE(ErrorHandling::HandleException(&e, "here"));
  // The local object is about to be destroyed, so later tests must not reach it through
  // UiServices.
  UiServices::setInstance(&TestSupport::ui());
  EXPECT_EQ(ui.reports.size(), 1);
  EXPECT_EQ(ui.messages, QStringList{"HandleException Error"});
}

TEST(ErrorHandling, ReportFromAnotherThreadIsShownOnTheMainThread) {
  QThread* shownOn = nullptr;
  class ThreadRecorder : public RecordingUiServices {
   public:
    // A local class cannot use the test's own local variables, so the place to store the thread is
    // passed in as a pointer.
    explicit ThreadRecorder(QThread** where) : where_(where) {}
    void showReport(const QString& text) override {
      RecordingUiServices::showReport(text);
      *where_ = QThread::currentThread();
    }
    QThread** where_;
  } ui(&shownOn);
  UiServices::setInstance(&ui);
  std::unique_ptr<QThread> worker(QThread::create([] {
    const IOException e("disk", 5);
    ErrorHandling::ReportCatch(e, Location::threadEvent("LoadThumb", "Run"));
  }));
  worker->start();
  // The main thread handles no events while it waits here. The worker therefore has to queue its
  // report and go on; if it waited for the window, both threads would hang.
  worker->wait();
  // Delivers the queued report. The exception on the worker's stack is gone by now, so the report
  // cannot depend on it.
  QCoreApplication::processEvents();
  // Done before the ASSERT below, which would leave the test at once and keep a pointer to the
  // destroyed recorder.
  UiServices::setInstance(&TestSupport::ui());
  ASSERT_EQ(ui.reports.size(), 1);
  EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
  EXPECT_TRUE(ui.reports[0].startsWith("IOException in LoadThumb.Run\n"));
}

// With both the window and the fallback box failing, ReportCatch lets an exception out to its
// caller. The log stays empty because the line is written only after the report has been dealt
// with.
TEST(ErrorHandling, ReportCatchRaisesAgainWhenTheFallbackBoxFails) {
  class BrokenBoxes : public RecordingUiServices {
   public:
    void messageBox(const QString&) override { throw UnsupportedOperationException("box"); }
    void showReport(const QString&) override { throw UnsupportedOperationException("window"); }
  } ui;
  UiServices::setInstance(&ui);
  bool reachedCaller = false;
  try {
    const RuntimeException e("x");
    ErrorHandling::ReportCatch(e, Location::module("Debug", "DebugInfoToFile"));
  } catch (RuntimeException&) {
    reachedCaller = true;
  }
  UiServices::setInstance(&TestSupport::ui());
  EXPECT_TRUE(reachedCaller);
  EXPECT_TRUE(TestSupport::log().isEmpty());
}
