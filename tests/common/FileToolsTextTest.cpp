/*
 * Tests the text file functions of FileTools on real files under the test's home folder.
 * TextToFile takes a folder text, a file name and a stamp style and works out the path itself;
 * StringToFileItem writes into a folder that already exists as a FolderItem. SetUp fixes the clock
 * for the stamps and recreates empty desktop and documents folders, so what a test reads back
 * there is its own work. Refusals and failures are checked through the boxes, reports and log
 * lines recorded by TestSupport.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/FileTools.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {
QString read(const QString& path) {
  QFile f(path);
  // The marker keeps a file that is missing apart from one that is empty.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

class TextFiles : public testing::Test {
 protected:
  void SetUp() override {
    Clock::setSource([] { return Clock::at(2026, 1, 5, 14, 22, 33, 15378000); });
    desktop = SpecialFolders::desktop();
    documents = SpecialFolders::documents();
    QDir(desktop).removeRecursively();
    QDir(documents).removeRecursively();
    QDir().mkpath(desktop);
    QDir().mkpath(documents);
  }
  void TearDown() override { Clock::setSource({}); }
  QString desktop, documents;
};
}  // namespace

// Style 0 and style 14 add no stamp here, although rsAlphaDateTime answers both with date and
// time, so TextToFile has to sort them out itself. The named folder is matched in either case, an
// end slash makes no difference, and .txt is added only to a name without an extension.
TEST_F(TextFiles, FolderTextsAndStamps) {
  struct Case {
    const char* folder;
    const char* fileName;
    int style;
    QString expectedPath;
  };
  const QString home = SpecialFolders::home();
  const Case cases[] = {
      {"Desktop", "report", 4, "/260105_142233report.txt"},
      {"desktop", "report", 0, "/report.txt"},
      {"DESKTOP/Logs", "a", 14, "/Logs/a.txt"},
      {"Desktop/Logs/", "b", 1, "/Logs/260105b.txt"},
      {"Documents/Logs", "c", 13, "/Logs/260105_0ut8vrc.txt"},
      {"Documents", "notes.md", 0, "/notes.md"},
      {"Desktop/", "d", 0, "/d.txt"},
  };
  for (const auto& c : cases) {
    FileTools::TextToFile("body", c.fileName, c.folder, c.style);
    const QString base =
        QString(c.folder).startsWith("Doc", Qt::CaseInsensitive) ? documents : desktop;
    EXPECT_EQ(read(base + c.expectedPath), "body") << c.folder << " " << c.fileName;
  }
  // Two levels below a named folder is read as a path under the home folder.
  FileTools::TextToFile("deep", "e", "Desktop/Logs/2024", 0);
  EXPECT_EQ(read(home + "/Desktop/Logs/2024/e.txt"), "deep");
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("|").toStdString();
}

TEST_F(TextFiles, EmptyFileNameTakesTheNameFromTheFolderTextOrSavedFile) {
  FileTools::TextToFile("one", "", "Desktop/Notes.txt", 4);
  EXPECT_EQ(read(desktop + "/Notes.txt"), "one");
  FileTools::TextToFile("two", "", "Desktop/Notes.TXT", 4);
  EXPECT_EQ(read(desktop + "/SavedFile.txt"), "two");
}

TEST_F(TextFiles, EmptyFolderTextNeverMeansTheRootFolder) {
  // PathFolderEndSlash turns an empty text into a single slash, so an empty folder has to be
  // caught earlier; it means the desktop.
  FileTools::TextToFile("x", "rootless", "", 0);
  EXPECT_EQ(read(desktop + "/rootless.txt"), "x");
  EXPECT_FALSE(QFile::exists("/rootless.txt"));
}

TEST_F(TextFiles, NameIsCleanedAndCutToFortyFiveAfterTxtIsAdded) {
  const QString name = "a:b c" + QString(40, 'x');  // 45 characters
  FileTools::TextToFile("x", name, "Desktop", 0);
  // With .txt the name has 49 characters, and the cut to 45 takes the extension off again. The
  // colon and the blank become underscores.
  EXPECT_EQ(read(desktop + "/a_b_c" + QString(40, 'x')), "x");
  FileTools::TextToFile("y", "dir/name", "Desktop", 0);
  // The message shows that the extension test sees the name while the slash is still in it. The
  // file is written all the same, under the cleaned name.
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"rbHasExtension passed a proposed file name that is not appropriate"});
  EXPECT_EQ(read(desktop + "/dir_name.txt"), "y");
}

// The length of the last part alone does not decide: release.1.5 counts as having an extension and
// prog.c does not, though both end in a single character.
TEST_F(TextFiles, ExtensionTest) {
  struct Case {
    QString name;
    bool hasExtension;
  };
  const Case cases[] = {{"report", false},     {"notes.md", true},
                        {"data.json", true},   {"archive.tar.gz", true},
                        {"release.1.5", true}, {"report.final", false},
                        {"prog.c", false},     {QString(251, 'a') + ".txt", true}};
  for (const auto& c : cases)
    EXPECT_EQ(FileTools::rbHasExtension(c.name), c.hasExtension) << c.name.toStdString();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // 252 + 4 = 256 characters is one over the limit; the last case above, with 255, still passes
  // without a message.
  EXPECT_FALSE(FileTools::rbHasExtension(QString(252, 'a') + ".txt"));
  EXPECT_FALSE(FileTools::rbHasExtension("a\nb.txt"));
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"rbHasExtension passed a proposed file name that is too long",
                         "rbHasExtension passed a proposed file name that is not appropriate"}));
}

TEST_F(TextFiles, ViablePathAndEndSlash) {
  const QString home = SpecialFolders::home();
  EXPECT_EQ(FileTools::rsViablePath(""), home + "/");
  // A doubled slash collapses, and a colon or a dot at the start of a part becomes an underscore.
  EXPECT_EQ(FileTools::rsViablePath("a//b/.c:d"), home + "/a/b/_c_d");
  // An absolute path outside the home folder is moved under it, while one already inside, as in
  // the next check, stays as it is.
  EXPECT_EQ(FileTools::rsViablePath("/tmp/x"), home + "/tmp/x");
  EXPECT_EQ(FileTools::rsViablePath(home + "/y"), home + "/y");
  EXPECT_EQ(FileTools::rsViablePath("documents"), documents);
  EXPECT_EQ(FileTools::PathFolderEndSlash(""), "/");
  EXPECT_EQ(FileTools::PathFolderEndSlash("/a/"), "/a/");
  EXPECT_EQ(FileTools::PathFolderEndSlash("/a"), "/a/");
}

TEST_F(TextFiles, FoldersAreCreatedUnderTheHomeFolder) {
  const QString home = SpecialFolders::home();
  // The leading slash does not lead to the root of the disk; the folders are made below the home
  // folder.
  FileTools::CreateAllFoldersInPath("/outside/one");
  EXPECT_TRUE(QDir(home + "/outside/one").exists());
  FileTools::CreateAllFoldersInPath(home + "/Desktop/Inner/Deeper/");
  EXPECT_TRUE(QDir(home + "/Desktop/Inner/Deeper").exists());
}

TEST_F(TextFiles, StringToFileItemWritesIntoTheFolderAndRefusesPathNames) {
  const FolderItem folder = FileTools::CreateFolderOnDesktop("DeBug_Plimt");
  ASSERT_FALSE(folder.isNil());
  EXPECT_TRUE(QDir(desktop + "/DeBug_Plimt").exists());
  // Asking for a folder that exists returns an equal item instead of failing or making a second
  // one.
  EXPECT_EQ(FileTools::CreateFolderOnDesktop("DeBug_Plimt"), folder);

  EXPECT_TRUE(FileTools::StringToFileItem("dump", "table", folder));
  EXPECT_EQ(read(desktop + "/DeBug_Plimt/table.txt"), "dump");
  // A second write under the same name replaces the old text and does not append to it.
  EXPECT_TRUE(FileTools::StringToFileItem("new", "table", folder));
  EXPECT_EQ(read(desktop + "/DeBug_Plimt/table.txt"), "new");

  // If this name were followed, the file would land one level up, on the desktop, where the next
  // check looks. The refusal returns false, beeps once and shows two boxes, the extension test's
  // first.
  EXPECT_FALSE(FileTools::StringToFileItem("x", "../escape", folder));
  EXPECT_FALSE(QFile::exists(desktop + "/escape.txt"));
  EXPECT_EQ(TestSupport::ui().beeps, 1);
  EXPECT_EQ(TestSupport::ui().messages,
            (QStringList{"rbHasExtension passed a proposed file name that is not appropriate",
                         "Somehow unable to create the ../escape.txt file. Method: "
                         "StringToFileItem"}));
}

// The nil folder's exception does not reach the caller: it is reported and logged inside, and the
// result is false.
TEST_F(TextFiles, StringToFileItemWithNilFolderReports) {
  EXPECT_FALSE(FileTools::StringToFileItem("x", "a", FolderItem()));
  ASSERT_EQ(TestSupport::ui().reports.size(), 1);
  EXPECT_TRUE(TestSupport::ui().reports[0].startsWith(
      "NilObjectException in FileTools.StringToFileItem\n\nMODULE: FileTools\nMETHOD: "
      "StringToFileItem\nTYPE: NilObjectException"));
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - FileTools.StringToFileItem"});
}

// The refusal shows a box and returns a nil item, so a caller has to test isNil() before using the
// result.
TEST_F(TextFiles, CreateFolderOnDesktopRefusesAPathName) {
  EXPECT_TRUE(FileTools::CreateFolderOnDesktop("a/b").isNil());
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Problem with FileTools CreateFolderOnDesktop"});
}

TEST_F(TextFiles, TextToFileWriteFailureShowsTheOopsBox) {
  // A file stands where the folder should be.
  QFile blocker(desktop + "/Blocked");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // TextToFile reports a failed write with the Oops box, not with the report window that
  // StringToFileItem uses.
  FileTools::TextToFile("x", "f", "Desktop/Blocked", 0);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"Oops! FileTools.TextToFile\nMODULE: FileTools\nMETHOD: TextToFile\nTYPE: "
                        "IOException"});
  EXPECT_EQ(TestSupport::log(), QStringList{"Exception - FileTools.TextToFile"});
}

// Guards against working out folders by counting path parts from the root, which would go wrong
// for a home folder this deep.
TEST_F(TextFiles, FolderPathsWorkForAHomeFolderAtAnyDepth) {
  const QByteArray realHome = qgetenv("HOME");
  const QString deepHome = SpecialFolders::home() + "/a/b/c/deep-home";
  QDir().mkpath(deepHome);
  // The home folder is taken from HOME, so changing the variable moves it for the two calls below.
  qputenv("HOME", deepHome.toUtf8());
  FileTools::CreateAllFoldersInPath(deepHome + "/Desktop/Logs/");
  FileTools::CreateAllFoldersInPath("Elsewhere/Inner");
  // Put back before the checks so that later tests find the usual home; the checks use the full
  // path saved in deepHome.
  qputenv("HOME", realHome);
  EXPECT_TRUE(QDir(deepHome + "/Desktop/Logs").exists());
  EXPECT_TRUE(QDir(deepHome + "/Elsewhere/Inner").exists());
  // Logs directly under the home folder would mean that the Desktop part of the path had been
  // lost.
  EXPECT_FALSE(QDir(deepHome + "/Logs").exists());
}
