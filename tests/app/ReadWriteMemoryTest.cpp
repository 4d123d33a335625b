/*
 * Takes the memory file through its whole life: the ReadWriteMemory constructor reads it,
 * saveMemory writes it, and the tests then look at the table, the language menu, the messages, the
 * log and the folder. A test that needs a certain file writes it before building the object,
 * because that is when it is read. The reader goes by the position of nodes, not by their names; a
 * regular file it cannot use gives the defaults, one message and a copy at badFile. The language
 * menu outlives the single test, so TearDown puts its caption back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "MemoryFixture.h"
#include "app/MainMenuBar.h"
#include "support/TestSupport.h"

namespace {
using Rows = QList<std::pair<qint64, qint64>>;
const QString kReadMessage = "Exception - CLASS: ReadWriteMemory * METHOD: readMemory";

class Memory : public MemoryFixture {
 protected:
  void TearDown() override {
    LangMenu()->setText("English");
    MemoryFixture::TearDown();
  }
  // A failed ASSERT in here leaves just this helper, and the calling test goes on. The bytes are
  // flushed when the QFile goes out of scope and closes.
  void write(const QByteArray& bytes) {
    QFile file(memoryFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A file as the writer lays it out, with the given language, count and entries.
  QByteArray file(const QString& language, const QString& count, const Rows& entries) {
    QByteArray text = "<memory><!-- c --><daysSince2010>1</daysSince2010><language>" +
                      language.toUtf8() + "</language><seriesWhenData><totSeriesWhen>" +
                      count.toUtf8() + "</totSeriesWhen>";
    for (const auto& [series, when] : entries)
      text += "<entry><series>" + QByteArray::number(series) + "</series><when>" +
              QByteArray::number(when) + "</when></entry>";
    return text + "</seriesWhenData></memory>";
  }
  static QList<QDomNode> kids(const QDomNode& node) {
    QList<QDomNode> result;
    // Comments are listed along with elements, which is why the saved comment is found at index 0.
    for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling()) result.append(c);
    return result;
  }
};
}  // namespace

TEST_F(Memory, FirstStartReadsNothingAndSaysNothing) {
  ReadWriteMemory m;
  EXPECT_EQ(m.languageChosen, 0);
  EXPECT_EQ(m.seriesWhen.uBound(), -1);
  EXPECT_EQ(m.score.uBound(), -1);
  EXPECT_TRUE(m.bestRecent.isEmpty());
  EXPECT_EQ(m.mostRecentWhen_Largest, 0);
  EXPECT_EQ(m.xmlMemoryFile, memoryFile);
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_EQ(LangMenu()->text(), "English");
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_TRUE(TestSupport::log().isEmpty());
}

TEST_F(Memory, TheWriterLaysTheFileOutByPosition) {
  ReadWriteMemory m;
  m.languageChosen = 3;
  m.seriesWhen.append(12, 100);
  m.seriesWhen.append(7, 0);
  m.saveMemory();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(contents(memoryFile)));
  const QDomElement root = doc.documentElement();
  EXPECT_EQ(root.tagName(), "memory");
  const QList<QDomNode> top = kids(root);
  ASSERT_EQ(top.size(), 4);
  ASSERT_TRUE(top[0].isComment());
  EXPECT_EQ(top[0].nodeValue(),
            "DivEvazud memoryXML_Node\nDate Saved (American): 01/05/26\n"
            "Date Saved (International): 2026.01.05\nTime Saved: 12:00:00\n");
  EXPECT_EQ(top[1].nodeName(), "daysSince2010");
  // 1 January 2010 is day 0, which makes 5 January 2026 day 5848: 16 years of 365 days, 4 leap
  // days and 4 days more.
  EXPECT_EQ(top[1].toElement().text(),
            QString::number(QDate(2010, 1, 1).daysTo(QDate(2026, 1, 5))));
  EXPECT_EQ(top[2].nodeName(), "language");
  EXPECT_EQ(top[2].toElement().text(), "3");
  const QList<QDomNode> data = kids(top[3]);
  EXPECT_EQ(top[3].nodeName(), "seriesWhenData");
  ASSERT_EQ(data.size(), 3);
  EXPECT_EQ(data[0].nodeName(), "totSeriesWhen");
  EXPECT_EQ(data[0].toElement().text(), "2");
  const Rows expected = {{12, 100}, {7, 0}};
  for (int k = 0; k < 2; ++k) {
    const QList<QDomNode> entry = kids(data[k + 1]);
    EXPECT_EQ(data[k + 1].nodeName(), "entry");
    ASSERT_EQ(entry.size(), 2);
    EXPECT_EQ(entry[0].nodeName(), "series");
    EXPECT_EQ(entry[0].toElement().text(), QString::number(expected[k].first));
    EXPECT_EQ(entry[1].nodeName(), "when");
    EXPECT_EQ(entry[1].toElement().text(), QString::number(expected[k].second));
  }
}

TEST_F(Memory, AnEmptyHistorySavesACountOfZeroAndNoEntry) {
  ReadWriteMemory m;
  m.saveMemory();
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(contents(memoryFile)));
  const QDomElement data = doc.documentElement().firstChildElement("seriesWhenData");
  EXPECT_EQ(data.firstChildElement("totSeriesWhen").text(), "0");
  EXPECT_TRUE(data.firstChildElement("entry").isNull());
}

TEST_F(Memory, SavedAndReadBackGivesTheSameLanguageAndUses) {
  const qint64 n = now();
  const Rows uses = {{30, n - 500}, {10, n - 100}, {20, n - 300}, {10, n - 1000}};
  {
    // The block ends this object before the second one is built, so what back knows comes from the
    // file.
    ReadWriteMemory m;
    m.languageChosen = 2;
    for (const auto& [s, w] : uses) m.seriesWhen.append(s, w);
    m.saveMemory();
  }
  ReadWriteMemory back;
  EXPECT_EQ(back.languageChosen, 2);
  EXPECT_EQ(LangMenu()->text(), QStringLiteral("日本語"));
  // Both lists are sorted because the row order after loading is not what this test settles. The
  // two uses of series 10 lie 900 minutes apart, so thinning leaves both.
  Rows sorted = rows(back.seriesWhen);
  std::sort(sorted.begin(), sorted.end());
  Rows expected = uses;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_EQ(back.mostRecentWhen_Largest, n - 100);
  EXPECT_EQ(back.bestRecent, QList<qint64>({10, 20, 30}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(Memory, AnIndentedFileWithOtherNamesIsReadByPosition) {
  const qint64 n = now();
  // The names differ from the writer's, yet comment, days, language and data stand in the same
  // places. Line breaks and indentation between elements do not count as places, and the spaces
  // around the 1 are ignored. Had the third entry been read, its time n - 5 would have put 46 at
  // the head of bestRecent.
  write(QString("<?xml version=\"1.0\"?>\n<!-- written by hand -->\n<mine>\n"
                "  <!-- any comment -->\n  <days>0</days>\n  <lang> 1 </lang>\n"
                "  <data>\n    <count>2</count>\n"
                "    <e>\n      <a>44</a>\n      <b>%1</b>\n    </e>\n"
                "    <e><a>45</a><b>%2</b></e>\n"
                "    <e><a>46</a><b>%3</b></e>\n"  // past the count: not read
                "  </data>\n</mine>\n")
            .arg(n - 10)
            .arg(n - 20)
            .arg(n - 5)
            .toUtf8());
  ReadWriteMemory m;
  EXPECT_EQ(m.languageChosen, 1);
  EXPECT_EQ(LangMenu()->text(), QStringLiteral("Español"));
  EXPECT_EQ(rows(m.seriesWhen), Rows({{44, n - 10}, {45, n - 20}}));
  EXPECT_EQ(m.bestRecent, QList<qint64>({44, 45}));
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_FALSE(QFile::exists(badFile));
}

TEST_F(Memory, LanguagesGiveTheirOwnNamesAndAnUnknownOneGivesEnglishQuietly) {
  struct Case {
    const char* stored;
    qint64 language;
    QString caption;
  };
  for (const Case& c : {Case{"0", 0, "English"}, Case{"1", 1, QStringLiteral("Español")},
                        Case{"2", 2, QStringLiteral("日本語")},
                        Case{"3", 3, QStringLiteral("Français")}, Case{"7", 0, "English"}}) {
    // Without this reset a caption left by the previous case could pass for the one expected now.
    LangMenu()->setText("English");
    write(file(c.stored, "0", {}));
    ReadWriteMemory m;
    EXPECT_EQ(m.languageChosen, c.language) << c.stored;
    EXPECT_EQ(LangMenu()->text(), c.caption) << c.stored;
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // The log is not cleared between the cases, so this one line covers all five: the known
  // languages log nothing, and 7 is logged without a message box.
  EXPECT_EQ(TestSupport::log().size(), 1);  // the unknown language, noted once
  EXPECT_FALSE(QFile::exists(badFile));
}

TEST_F(Memory, ABadFileGivesTheDefaultsOnceAndIsKeptBeside) {
  const qint64 n = now();
  struct Case {
    const char* label;
    QByteArray bytes;
  };
  // Language 2 and a valid first entry make a half-finished read visible: if values were taken
  // over while reading, the language or series 5 would remain after the error.
  const QByteArray good = file("2", "2", {{5, n - 10}, {6, n - 20}});
  // Cutting 40 bytes ends the text inside the closing tag of the last time, so the XML is not well
  // formed. The cases with replace work on a copy, because replace changes the array in place and
  // good is needed again. The short root has three child nodes, counting the comment, where the
  // reader needs four.
  const Case cases[] = {
      {"empty", ""},
      {"not XML", "this is not xml at all"},
      {"truncated", good.left(good.size() - 40)},
      {"count larger than entries", file("2", "3", {{5, n - 10}, {6, n - 20}})},
      {"negative count", file("2", "-1", {{5, n - 10}})},
      {"language not a number", file("two", "1", {{5, n - 10}})},
      {"time not a number", QByteArray(good).replace(QByteArray::number(n - 20), "soon")},
      {"series negative", QByteArray(good).replace("<series>6<", "<series>-6<")},
      {"empty number", QByteArray(good).replace("<language>2</language>", "<language/>")},
      {"root too short", "<memory><!-- c --><d>1</d><language>1</language></memory>"},
      {"entry without time",
       "<memory><!-- c --><d>1</d><l>1</l><s><t>1</t><entry><series>5</series></entry></s>"
       "</memory>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestSupport::clearRecorders();
    // The copy from the previous case has to go, or it could be mistaken for this one's.
    QFile::remove(badFile);
    write(c.bytes);
    ReadWriteMemory m;
    EXPECT_EQ(TestSupport::ui().messages, QStringList{kReadMessage});
    EXPECT_EQ(TestSupport::log(), QStringList{kReadMessage});
    EXPECT_EQ(m.languageChosen, 0);
    EXPECT_EQ(m.seriesWhen.uBound(), -1);
    EXPECT_TRUE(m.bestRecent.isEmpty());
    EXPECT_EQ(m.mostRecentWhen_Largest, 0);
    EXPECT_EQ(LangMenu()->text(), "English");
    EXPECT_EQ(contents(badFile), c.bytes);

    // The next quit writes a whole file, and the unreadable one stays beside it.
    m.saveMemory();
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(contents(memoryFile)));
    EXPECT_EQ(contents(badFile), c.bytes);
  }
}

TEST_F(Memory, TheRankingReadAtStartDescribesTheUsesAsReadBeforeThinning) {
  const qint64 n = now();
  // 600000 minutes exceed the 525600 of a year, so thinning drops the one row of series 6, but
  // bestRecent and totRecentSeries were worked out before that and still include it.
  write(file("0", "2", {{5, n - 10}, {6, n - 600000}}));  // 6 is over a year old
  ReadWriteMemory m;
  EXPECT_EQ(rows(m.seriesWhen), Rows({{5, n - 10}}));
  EXPECT_EQ(m.bestRecent, QList<qint64>({5, 6}));
  EXPECT_EQ(m.totRecentSeries, 2);
}

TEST_F(Memory, AFailedSaveIsReportedAndTheQuitGoesOn) {
  ReadWriteMemory m;
  // The folder does not exist, so the save fails; saveMemory reports that itself and throws
  // nothing to its caller.
  m.xmlMemoryFile = folder + "/no such folder/ZorMemory";
  m.saveMemory();
  const QString line = "Exception - CLASS: ReadWriteMemory * METHOD: saveMemory";
  EXPECT_EQ(TestSupport::ui().messages, QStringList{line});
  EXPECT_EQ(TestSupport::log(), QStringList{line});
}

TEST_F(Memory, AFailedSaveLeavesThePreviousFileWhole) {
  write(file("1", "0", {}));
  const QByteArray before = contents(memoryFile);
  ReadWriteMemory m;
  m.languageChosen = 3;
  // A file size limit stops the new file whoever runs the test, root included.
  {
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Sixteen bytes are less than a memory file needs, so the write breaks off early. The hard
    // limit is left alone, which allows an ordinary user to raise the soft one again afterwards.
    small.rlim_cur = 16;
    // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it leaves
    // the write to fail with an error that saveMemory can report. Limit and handler are put back
    // before the checks, as both apply to the whole test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m.saveMemory();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(contents(memoryFile), before);
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
  // The pattern would also match a temporary file or bad copy whose name starts the same way, so a
  // single name means none was left.
  EXPECT_EQ(QDir(folder).entryList({"ZorMemory*"}, QDir::Files), QStringList{"ZorMemory"});

  // A folder that may not be written, where permissions bind.
  if (geteuid() == 0) return;
  // Root passes over permission bits, so this part runs for ordinary users. The folder stays
  // readable and searchable for contents() to open the file, and gets its write bit back after the
  // save.
  TestSupport::clearRecorders();
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  m.saveMemory();
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(contents(memoryFile), before);
  EXPECT_EQ(TestSupport::ui().messages.size(), 1);
}

TEST_F(Memory, DeepNestingAndAFifoAreUnreadableAtOnce) {
  // 100,000 nested elements in 700 KB: refused by depth before any document is built.
  QByteArray deep = "<memory><!-- c --><daysSince2010>1</daysSince2010><language>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  deep += "</language></memory>";
  write(deep);
  {
    ReadWriteMemory m;
    EXPECT_EQ(TestSupport::ui().messages, QStringList{kReadMessage});
    EXPECT_EQ(m.languageChosen, 0);
    EXPECT_EQ(contents(badFile), deep);
  }
  // A FIFO never has a writer here: reading it must not wait, and it is not copied.
  TestSupport::clearRecorders();
  // mkfifo fails on a path that exists, so the file goes first. The bad copy from the first half
  // goes too, or the last check would find it.
  QFile::remove(memoryFile);
  QFile::remove(badFile);
  // A plain open of a FIFO for reading blocks until a writer opens it, which would hang the test
  // in the constructor below.
  ASSERT_EQ(::mkfifo(QFile::encodeName(memoryFile).constData(), 0600), 0);
  ReadWriteMemory m;
  EXPECT_EQ(TestSupport::ui().messages, QStringList{kReadMessage});
  EXPECT_FALSE(QFileInfo::exists(badFile));
}

TEST_F(Memory, SavingReplacesTheFileWithoutLeavingTemporaryFiles) {
  write(file("1", "0", {}));
  ReadWriteMemory m;
  m.languageChosen = 3;
  m.saveMemory();
  ReadWriteMemory back;
  EXPECT_EQ(back.languageChosen, 3);
  const QStringList left = QDir(folder).entryList({"ZorMemory*"}, QDir::Files);
  EXPECT_EQ(left, QStringList{"ZorMemory"});
}
