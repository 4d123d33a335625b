/*
 * Checks small helpers, mostly as tables of inputs and expected results. Several exist in more
 * than one class, and those twins are run on the same inputs and must agree. Bad input is expected
 * to end in a fallback value, a recorded message or a NilObjectException, depending on the helper.
 * There is no fixture, so a test that needs file types registers them itself, and the one that
 * replaces the clock also resets it.
 */
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QLabel>
#include <QTemporaryDir>

#include "common/Enhance.h"
#include "common/FileTypesCommon.h"
#include "common/GeneralMethods.h"
#include "common/Math.h"
#include "common/ReturnString.h"
#include "common/RtrnBoolean.h"
#include "common/RtrnString.h"
#include "common/RuntimeException.h"
#include "common/StringUtils.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

// Colons, slashes and spaces become underscores and the result is then cut: "12:30 report/x" turns
// into "12_30_report_x" and, at 8, into "12_30_re". The limit counts characters, not bytes, so 3
// keeps two Chinese characters and the underscore.
TEST(Helpers, FileNameCleaningTwinsAgree) {
  struct Case {
    QString name;
    int max;
    QString expected;
  };
  const Case cases[] = {{"a:b/c d", 45, "a_b_c_d"},
                        {"12:30 report/x", 8, "12_30_re"},
                        {"short", 100, "short"},
                        {"", 5, ""},
                        {QString::fromUtf8("名前:x"), 3, QString::fromUtf8("名前_")}};
  for (const auto& c : cases) {
    EXPECT_EQ(RtrnString::rsCorrectFileName(c.name, c.max), c.expected);
    EXPECT_EQ(ReturnString::rsCorrectFileName(c.name, c.max), c.expected);
  }
  // A cut never splits a character made of two UTF-16 units.
  const QString emoji = QString::fromUtf8(
      "a\xF0\x9F\x98\x80"
      "b");
  // The emoji takes UTF-16 units 2 and 3, so a plain cut at 2 would leave half of it. It is kept
  // whole, and the result is three units long despite the limit of 2.
  EXPECT_EQ(RtrnString::rsCorrectFileName(emoji, 2), QString::fromUtf8("a\xF0\x9F\x98\x80"));
}

// The name is what follows the last slash, so a path ending in a slash has an empty one. The
// parent always ends in a slash here, is "/" when there is none in the path, and has doubled
// slashes reduced to one.
TEST(Helpers, PathParts) {
  struct Case {
    const char* path;
    const char* only;
    const char* parent;
  };
  const Case cases[] = {{"/home/u/Desktop/Notes.txt", "Notes.txt", "/home/u/Desktop/"},
                        {"Notes.txt", "Notes.txt", "/"},
                        {"/a/b/", "", "/a/b/"},
                        {"/a//b/c", "c", "/a/b/"},
                        {"", "", "/"}};
  for (const auto& c : cases) {
    EXPECT_EQ(RtrnString::rsOnlyFileName(c.path), c.only) << c.path;
    EXPECT_EQ(RtrnString::rsParentFolderPath(c.path), c.parent) << c.path;
  }
}

TEST(Helpers, PrefixSuffixAndDigitTests) {
  EXPECT_TRUE(RtrnBoolean::rbDoesStringEndWith("Notes.txt", ".txt"));
  EXPECT_FALSE(RtrnBoolean::rbDoesStringEndWith("Notes.TXT", ".txt"));
  EXPECT_TRUE(RtrnBoolean::rbDoesStringEndWith("x", ""));
  EXPECT_FALSE(RtrnBoolean::rbDoesStringEndWith("x", "xx"));
  EXPECT_TRUE(RtrnBoolean::rbDoesStringStartWith("/home/u", "/home"));
  EXPECT_FALSE(RtrnBoolean::rbDoesStringStartWith("/Home/u", "/home"));
  EXPECT_TRUE(RtrnBoolean::rbDoesStringStartWith("x", ""));
  EXPECT_FALSE(RtrnBoolean::rbDoesStringStartWith("x", "xy"));
  // The test is for digits only: "0" and leading zeros pass, while a sign, a space, a point or
  // empty text fails.
  for (const char* yes : {"0", "007", "1234567890"}) EXPECT_TRUE(StringUtils::IsPosInteger(yes));
  for (const char* no : {"", "-1", "+1", "1.0", " 1", "1 ", "a"})
    EXPECT_FALSE(StringUtils::IsPosInteger(no)) << no;
}

TEST(Helpers, ParityHypotenuseAndSmallNumbers) {
  for (qint64 n : {0, -4, 2, 14}) {
    EXPECT_TRUE(RtrnBoolean::rbIsEven(n));
    EXPECT_TRUE(GeneralMethods::rfEven(n));
    EXPECT_TRUE(Math::IsEven(n));
  }
  // -3 is included because its remainder by 2 is -1 in C++; a check that looked for a remainder of
  // 1 would call it even.
  for (qint64 n : {-3, 1, 15}) {
    EXPECT_FALSE(RtrnBoolean::rbIsEven(n));
    EXPECT_FALSE(GeneralMethods::rfEven(n));
    EXPECT_FALSE(Math::IsEven(n));
  }
  EXPECT_EQ(GeneralMethods::riIfEvenAddOne(14), 15);
  EXPECT_EQ(GeneralMethods::riIfEvenAddOne(15), 15);
  EXPECT_EQ(GeneralMethods::riIfEvenAddOne(-4), -3);
  EXPECT_EQ(GeneralMethods::riIfEvenAddOne(0), 1);
  EXPECT_EQ(GeneralMethods::riHypotenuse(3, 4), 5);
  EXPECT_EQ(GeneralMethods::riHypotenuse(-3, -4), 5);
  // The root of 2 is about 1.41, and the whole-number result is 1.
  EXPECT_EQ(GeneralMethods::riHypotenuse(1, 1), 1);
  EXPECT_EQ(GeneralMethods::riHypotenuse(0, 0), 0);
  EXPECT_EQ(GeneralMethods::rj1True_0False(true), 1);
  EXPECT_EQ(GeneralMethods::rj1True_0False(false), 0);
  // Each ampersand is doubled, even one already in a pair, so "&&" becomes four. Calling this
  // twice on the same text would therefore double them again.
  EXPECT_EQ(GeneralMethods::rsAmpersandProblem("A & B && C"), "A && B &&&& C");
  EXPECT_EQ(GeneralMethods::rsAmpersandProblem("none"), "none");
}

// Six hex digits are read as red, green and blue, in either case and with an optional "&h": FF8000
// gives 255, 128, 0. Anything else gives black and a message. "GG0000" has the right length, so it
// fails later than "abc" does and is reported with the exception text instead.
TEST(Helpers, ColourFromText) {
  EXPECT_EQ(GeneralMethods::rcColorFromString("FF8000"), QColor(255, 128, 0));
  EXPECT_EQ(GeneralMethods::rcColorFromString("&hFF8000"), QColor(255, 128, 0));
  EXPECT_EQ(GeneralMethods::rcColorFromString("00ff7f"), QColor(0, 255, 127));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_EQ(GeneralMethods::rcColorFromString("abc"), QColor(Qt::black));
  EXPECT_EQ(GeneralMethods::rcColorFromString(""), QColor(Qt::black));
  EXPECT_EQ(GeneralMethods::rcColorFromString("GG0000"), QColor(Qt::black));
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"rcColorFromString passed an incorrect parameter",
                         "rcColorFromString passed an incorrect parameter",
                         "Exception: GeneralMethods rcColorFromString"}));
}

TEST(Helpers, MinuteAndDayCounts) {
  Clock::setSource([] { return Clock::at(2000, 1, 1, 0, 1, 0, 0); });
  EXPECT_EQ(GeneralMethods::rjMinutesSince2000(), 1);
  Clock::setSource([] { return Clock::at(2010, 1, 1, 23, 59, 0, 0); });
  EXPECT_EQ(GeneralMethods::riDaysSince2010(), 0);
  Clock::setSource([] { return Clock::at(2010, 1, 2, 0, 0, 0, 0); });
  EXPECT_EQ(GeneralMethods::riDaysSince2010(), 1);
  // 2000 to 2009 is ten years with three leap days, 3653 days; one more day reaches 2 January
  // 2010, so 3654 * 1440 = 5261760 minutes.
  EXPECT_EQ(GeneralMethods::rjMinutesSince2000(), (3653 + 1) * 1440);
  // The source is shared, so leaving it set would freeze the time for later tests.
  Clock::setSource({});
}

TEST(Helpers, XmlInnerText) {
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QString("<r><a>text</a><b><c/>tail</b><d/></r>")));
  const QDomElement root = doc.documentElement();
  EXPECT_EQ(GeneralMethods::xml_InnerText2(root.firstChildElement("a")), "text");
  // The text in b comes after a child element and is not returned; only a, which starts with its
  // text, gives any.
  EXPECT_EQ(GeneralMethods::xml_InnerText2(root.firstChildElement("b")), "");
  EXPECT_EQ(GeneralMethods::xml_InnerText2(root.firstChildElement("d")), "");
  EXPECT_THROW(GeneralMethods::xml_InnerText2(QDomNode()), NilObjectException);
}

// The target starts longer than the source, so a copy that only overwrote elements would leave 4
// and 5 behind. A null source does not throw: it is reported both to the user and in the log.
TEST(Helpers, CloneIntegerArray) {
  const QList<qint64> source{7, -2, 9};
  QList<qint64> target{1, 2, 3, 4, 5};
  GeneralMethods::cloneArrayInteger(&source, &target);
  EXPECT_EQ(target, source);
  const QList<qint64> empty;
  GeneralMethods::cloneArrayInteger(&empty, &target);
  EXPECT_TRUE(target.isEmpty());
  GeneralMethods::cloneArrayInteger(nullptr, &target);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Exception - CLASS: GeneralMethods * METHOD: cloneArrayInteger"});
  EXPECT_EQ(TestSupport::log(),
            QStringList{"Exception - CLASS: GeneralMethods * METHOD: cloneArrayInteger"});
}

// There is nothing to compare: a negative time taken as a very long wait would show as a test that
// does not end.
TEST(Helpers, PauseOfZeroOrLessReturnsAtOnce) {
  GeneralMethods::Pause(0);
  GeneralMethods::Pause(-5);
  SUCCEED();
}

// The files are empty, so only the name can decide, but the file must exist: none.png is refused
// despite its extension.
TEST(Helpers, PictureTestByTypeName) {
  FileTypesCommon::_Initialize();
  QTemporaryDir tmp;
  for (const char* name : {"a.png", "b.Gif", "c.txt"}) {
    QFile f(tmp.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(GeneralMethods::rf_FolderItemIsPicture(FolderItem(tmp.path() + "/a.png")));
  EXPECT_TRUE(GeneralMethods::rf_FolderItemIsPicture(FolderItem(tmp.path() + "/b.Gif")));
  EXPECT_FALSE(GeneralMethods::rf_FolderItemIsPicture(FolderItem(tmp.path() + "/c.txt")));
  EXPECT_FALSE(GeneralMethods::rf_FolderItemIsPicture(FolderItem(tmp.path() + "/none.png")));
  EXPECT_FALSE(GeneralMethods::rf_FolderItemIsPicture(FolderItem()));
}

// A set is made of siblings whose names match without regard to case: five labels alternate
// between "STNAME" and "stName", giving an upper bound of 4. A label alone under its name gives 0,
// and null gives -1. The window owns the labels made with new and deletes them.
TEST(Helpers, ControlSetUpperBound) {
  QWidget window;
  auto* single = new QLabel(&window);
  single->setObjectName("stAlone");
  QList<QLabel*> set;
  for (int i = 0; i < 5; ++i) {
    set.append(new QLabel(&window));
    set.last()->setObjectName(i % 2 ? "stName" : "STNAME");
  }
  EXPECT_EQ(Enhance::UBound(nullptr), -1);
  EXPECT_EQ(Enhance::UBound(single), 0);
  EXPECT_EQ(Enhance::UBound(set[3]), 4);
  QLabel orphan;
  EXPECT_THROW(Enhance::UBound(&orphan), NilObjectException);
}

// Widths depend on the fonts installed, so they are compared with each other, not with fixed
// numbers; only empty text has an exact width, 0.
TEST(Helpers, BoldMeasuring) {
  const double shortWidth = GeneralMethods::rdWidthDrawStringBold("System", 14, "ab");
  const double longWidth = GeneralMethods::rdWidthDrawStringBold("System", 14, "abcdefgh");
  EXPECT_GT(shortWidth, 0);
  EXPECT_GT(longWidth, shortWidth);
  EXPECT_GT(GeneralMethods::rdWidthDrawStringBold("System", 20, "ab"), shortWidth);
  EXPECT_GE(GeneralMethods::riHeightDrawStringBold("System", 14), 14);
  EXPECT_EQ(GeneralMethods::rdWidthDrawStringBold("System", 14, ""), 0);
}
