// The built-in help text: its normal form, the cleaning of good and malformed texts, the
// dictionary, the HTML test and the topics' windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBrowser>

#include "app/App.h"
#include "app/AppWindows.h"
#include "help/Help.h"
#include "help/winHelp.h"
#include "help/winHelpSimple.h"
#include "support/TestSupport.h"

namespace {
// Sorted by name, so with equal time stamps a Cleaned dump comes before an Original one. The tests
// index into this list.
QStringList desktopFiles() {
  return QDir(TestSupport::home() + "/Desktop").entryList(QDir::Files, QDir::Name);
}
void clearDesktop() {
  for (const QString& f : desktopFiles()) QDir(TestSupport::home() + "/Desktop").remove(f);
}

// The tests count the files that loading leaves on the desktop of the test home, so it is emptied
// before and after each one. Windows opened by ShowHelp stay in the recorder's list and are
// deleted here at the end, so a test may use their pointers until then.
class HelpTest : public testing::Test {
 protected:
  void SetUp() override { clearDesktop(); }
  void TearDown() override {
    for (QWidget* w : TestSupport::ui().shownWindows) delete w;
    clearDesktop();
  }
};

TEST_F(HelpTest, TheStoredTextIsInNormalFormAndHoldsTwoTopics) {
  const QString text = Help::HELP_TEXT();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_FALSE(text.contains('\r'));
  // The em dash lies outside ASCII, so finding it shows that the text was decoded correctly.
  EXPECT_TRUE(text.contains(QChar(0x2014)));
  Help::FillDictionaryFromHELP_TEXT();
  // Text already in normal form passes through cleaning unchanged, and therefore no dump is
  // written.
  EXPECT_EQ(Help::sHelpText, text);
  EXPECT_TRUE(desktopFiles().isEmpty()) << desktopFiles().join(",").toStdString();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  QList<qint64> keys = Help::helpDict().keys();
  // Sorting makes the comparison independent of the order in which the dictionary hands out its
  // keys.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (QList<qint64>{1, 2}));
}

// One row of the cleaning table. The name becomes part of the test's name, so it may hold only
// letters and digits and must be unique. The message is compared only for malformed texts and
// leaves out the common first sentence.
struct CleanCase {
  const char* name;
  const char* text;
  const char* cleaned;  // nullptr: malformed
  const char* message;
};

class CleanTable : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanTable, CleansOrRefuses) {
  const CleanCase& c = GetParam();
  const Help::Cleaned r = Help::cleanText(QString::fromUtf8(c.text));
  EXPECT_EQ(r.ok, c.cleaned != nullptr);
  if (c.cleaned) {
    EXPECT_EQ(r.text, QString::fromUtf8(c.cleaned));
  } else {
    EXPECT_EQ(r.message, QString("HELP_TEXT is incorrectly formatted. ") + c.message);
  }
}

const char* kSeparators = "Some entries not correctly broken up by unit separators.";
const char* kDigits = "Does not have digits in right place.";
const char* kContent = "No appropriate data for content.";

// A record is number, title, page, width and height, split by tabs and ended by <#CR>. With two
// fields the second is the page and the title stays empty. Sizes of 0 and 0 are kept, but once one
// is given, any side below 100 is raised: 0 and 300 become 100 and 300, and 50 alone becomes 100
// and 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanTable,
    testing::Values(
        CleanCase{"Normal", "1\tT\tpage\t640\t610<#CR>\n2\tU\tp2\t0\t0<#CR>",
                  "1\tT\tpage\t640\t610<#CR>\n2\tU\tp2\t0\t0<#CR>", ""},
        CleanCase{"NumberAndPage", "  4\tjust text<#CR><#CR>\n", "4\t\tjust text\t0\t0<#CR>", ""},
        CleanCase{"ThreeFields", "4\tT\tP<#CR>", "4\tT\tP\t0\t0<#CR>", ""},
        CleanCase{"SmallWidth", "4\tT\tP\t50<#CR>", "4\tT\tP\t100\t100<#CR>", ""},
        CleanCase{"ZeroWidth", "4\tT\tP\t0\t300<#CR>", "4\tT\tP\t100\t300<#CR>", ""},
        CleanCase{"SmallHeight", "4\tT\tP\t640\t50<#CR>", "4\tT\tP\t640\t100<#CR>", ""},
        CleanCase{"EmptyPageTakesTheTitle", "4\tT\t\t640\t480<#CR>", "4\t\tT\t640\t480<#CR>", ""},
        CleanCase{"LeadingZerosStay", "007\tT\tP\t0640\t0610<#CR>", "007\tT\tP\t0640\t0610<#CR>",
                  ""},
        CleanCase{"DigitsOnlyPage", "4\tT\t123<#CR>", nullptr, kContent},
        CleanCase{"EmptyTitleAndPage", "4\t\t\t640\t480<#CR>", nullptr, kContent},
        CleanCase{"LetterInNumber", "4a\tT\tP<#CR>", nullptr, kDigits},
        CleanCase{"BlankBeforeWidth", "4\tT\tP\t 640\t480<#CR>", nullptr, kDigits},
        CleanCase{"NegativeHeight", "4\tT\tP\t640\t-5<#CR>", nullptr, kDigits},
        CleanCase{"NumberTooLong", "4\tT\tP\t6400000000000000000000\t480<#CR>", nullptr, kDigits},
        CleanCase{"OneField", "4<#CR>", nullptr, kSeparators},
        CleanCase{"SixFields", "4\tT\tP\t1\t2\t3<#CR>", nullptr, kSeparators},
        CleanCase{"BadSecondRecord", "1\tT\tP<#CR>\n2\tT\t123<#CR>", nullptr, kContent}),
    [](const testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

// Loading is all or nothing: the first record is good, yet the bad second one keeps both out, so
// asking for topic 1 finds nothing.
TEST_F(HelpTest, AMalformedTextLoadsNoTopicAndLeavesOneDump) {
  Help::FillDictionaryFromText("1\tT\t<p>good</p>\t640\t610<#CR>\n2\tT\t123<#CR>");
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"HELP_TEXT is incorrectly formatted. No appropriate data for content."});
  EXPECT_TRUE(Help::helpDict().isEmpty());
  const QStringList files = desktopFiles();
  ASSERT_EQ(files.size(), 1);
  // The dump's name is two groups of six digits joined by an underscore, followed by the kind of
  // dump.
  EXPECT_TRUE(QRegularExpression("^\\d{6}_\\d{6}BadOriginal\\.txt$").match(files[0]).hasMatch())
      << files[0].toStdString();
  Help::ShowHelp(1);
  EXPECT_EQ(TestSupport::ui().messages.last(), "No Dictionary Entry for Key 1");
  // The dictionary outlives the test, so the built-in topics are put back for whatever runs next.
  Help::FillDictionaryFromHELP_TEXT();
}

// Cleaning has to add the missing sizes to the first record, and such a change leaves both the
// cleaned and the original text on the desktop.
TEST_F(HelpTest, AnAlteredTextLoadsAndLeavesTheTwoDumps) {
  Help::FillDictionaryFromText("007\tSeven\tfirst<#CR>\n3\tA\tP\t0\t0<#CR>\n3\tB\tQ\t0\t0<#CR>");
  // The key is the number's value, so 007 is found under 7, and the entry keeps the remaining four
  // fields. Where a number occurs twice, as 3 does, the later record wins.
  EXPECT_EQ(Help::helpDict().value(7), "Seven\tfirst\t0\t0");
  EXPECT_EQ(Help::helpDict().value(3), "B\tQ\t0\t0");
  QStringList files = desktopFiles();
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(files[0].endsWith("Cleaned.txt"));
  EXPECT_TRUE(files[1].endsWith("Original.txt"));
  Help::FillDictionaryFromHELP_TEXT();
}

// Case does not matter and even an unknown tag such as <hello> counts as HTML, but <br> alone does
// not. The answer decides which of the two help windows opens.
TEST(HelpIsHTML, Markers) {
  const std::pair<const char*, bool> cases[] = {
      {"<H1>Title</H1>", true}, {"<BODY>x", true}, {"a <hello> b", true}, {"line<br>line", false},
      {"plain text", false},    {"<P>x", true},    {"<style=x>", true},   {"<span>x</span>", true}};
  for (const auto& [page, html] : cases) EXPECT_EQ(Help::IsHTML(page), html) << page;
}

// The built-in text holds topics 1 and 2 only, so 3 is the first number past the end. A missing
// topic gives a message and no window.
TEST_F(HelpTest, MissingTopicsSayWhichKey) {
  Help::FillDictionaryFromHELP_TEXT();
  for (int topic : {3, 0, -1}) {
    Help::ShowHelp(topic);
    EXPECT_EQ(TestSupport::ui().messages.last(),
              "No Dictionary Entry for Key " + QString::number(topic));
  }
  EXPECT_TRUE(TestSupport::ui().shownWindows.isEmpty());
}

TEST_F(HelpTest, TheStoredTopicsOpenTheHtmlWindowAtTheirSizes) {
  Help::FillDictionaryFromHELP_TEXT();
  const struct {
    int topic;
    const char* title;
    QSize size;
  } topics[] = {{1, "Select Series", {640, 610}}, {2, "Display Images", {840, 660}}};
  for (const auto& t : topics) {
    Help::ShowHelp(t.topic);
    ASSERT_FALSE(TestSupport::ui().shownWindows.isEmpty());
    // The cast gives null for any other window class, so this also proves that the page was taken
    // for HTML. last() is needed because the first topic's window is still in the list.
    auto* w = qobject_cast<winHelp*>(TestSupport::ui().shownWindows.last());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(TestSupport::ui().shownModal.last());
    EXPECT_EQ(w->windowTitle(), t.title);
    EXPECT_EQ(w->size(), t.size);
    EXPECT_TRUE(w->HV_Help->isEnabled());
    EXPECT_TRUE(w->HV_Help->isReadOnly());
    EXPECT_TRUE(w->HV_Help->toPlainText().contains("DivEvazud"));
  }
}

TEST_F(HelpTest, APlainTextTopicOpensTheSimpleWindowTitledHelp) {
  // Two fields mean no title and no sizes. The window then falls back to the title Help and
  // measures itself: a wrap width of 300 plus 40 gives 340.
  Help::FillDictionaryFromText("5\tA plain page of help text.<#CR>");
  Help::ShowHelp(5);
  ASSERT_EQ(TestSupport::ui().shownWindows.size(), 1);
  auto* w = qobject_cast<winHelpSimple*>(TestSupport::ui().shownWindows[0]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Help");
  EXPECT_EQ(w->taHelp->toPlainText(), "A plain page of help text.");
  EXPECT_EQ(w->width(), 340);
  Help::FillDictionaryFromHELP_TEXT();
}
}  // namespace

namespace {
// Goes the way the program does, through the hooks that install() sets, without calling Help's own
// functions for loading and showing.
TEST_F(HelpTest, StartUpAndTheHelpButtonsReachTheHelpThroughTheHooks) {
  // Emptied first, so that the two topics found below can only come from the hook.
  Help::helpDict().clear();
  Help::install();
  ASSERT_TRUE(App::hooks().fillHelpDictionary);
  App::hooks().fillHelpDictionary();
  EXPECT_EQ(Help::helpDict().size(), 2);
  AppWindows::hooks().showHelp(2);
  ASSERT_EQ(TestSupport::ui().shownWindows.size(), 1);
  EXPECT_EQ(TestSupport::ui().shownWindows[0]->windowTitle(), "Display Images");
  // The hooks are shared by the whole program, so this one is taken out again and later tests do
  // not load the help through it.
  App::hooks().fillHelpDictionary = nullptr;
}
}  // namespace
