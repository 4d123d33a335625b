/*
 * Removes real folder trees under a temporary folder and checks the returned error code against
 * what is left on disk, then covers name escaping, file and folder choosers, special folders, item
 * comparison, picture tests and the file type registry. The fixture registers the common file
 * types and swaps in dialogs that record each request and return a preset answer, so no window
 * waits for a user. Failed removals are staged through a remove hook that answers with an errno
 * value in place of the real removal. Dialogs and hook are shared static state, so TearDown puts
 * both back after each fixture test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "common/FileTools.h"
#include "common/FileTypesCommon.h"
#include "platform/FileDialogs.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {
// Makes missing parent folders first, so a test can name a deep path at once. A failed ASSERT here
// ends only this helper: the calling test goes on without the file. The single byte reaches the
// disk when f closes at the end of the function.
void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// Each test gets a fresh temporary folder, deleted with the fixture, so tests may reuse names such
// as "many" without meeting each other's files.
class Folders : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // Type lookups by extension depend on this registration; the chooser filters, the picture test
    // and the registry test below rely on it.
    FileTypesCommon::_Initialize();
    FileDialogs::setInstance(&dialogs);
  }
  // Runs even when a test body stopped at a failed ASSERT. The recording dialogs are a member of
  // the fixture, so the shared instance must point elsewhere before they are destroyed, and a hook
  // left set would make removals in later tests fail.
  void TearDown() override {
    FileDialogs::setInstance(&TestSupport::dialogs());
    FolderItem::setRemoveHook(nullptr);
  }
  QString path(const QString& rel) const { return tmp.path() + "/" + rel; }
  QTemporaryDir tmp;
  RecordingFileDialogs dialogs;
};
}  // namespace

// Nothing to remove counts as success: a nil item and a path that does not exist both give 0, like
// an empty folder that really goes.
TEST_F(Folders, RemoveMissingOrEmptyOrFullFolder) {
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(), false), 0);
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("none")), false), 0);
  QDir().mkpath(path("empty"));
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("empty")), false), 0);
  EXPECT_FALSE(QFileInfo::exists(path("empty")));
  touch(path("full/a.txt"));
  touch(path("full/sub/deeper/b.png"));
  // A listing that left out hidden entries would miss this file, and the folder could then not be
  // removed because it is not empty.
  touch(path("full/.hidden"));
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("full")), false), 0);
  EXPECT_FALSE(QFileInfo::exists(path("full")));
}

// Puts three kinds of link beside an ordinary file: to a folder, to a file and to nothing. The
// links must go for the folder to go, while both files outside stay; descending through the folder
// link would delete keep2.txt.
TEST_F(Folders, RemovalNeverFollowsASymbolicLink) {
  touch(path("outside/keep1.txt"));
  touch(path("outside/inner/keep2.txt"));
  touch(path("support/own.txt"));
  ASSERT_TRUE(QFile::link(path("outside"), path("support/Rar_Azodav")));
  ASSERT_TRUE(QFile::link(path("outside/keep1.txt"), path("support/linkedFile")));
  ASSERT_TRUE(QFile::link(path("nowhere"), path("support/dangling")));
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("support")), false), 0);
  EXPECT_FALSE(QFileInfo::exists(path("support")));
  EXPECT_TRUE(QFile::exists(path("outside/keep1.txt")));
  EXPECT_TRUE(QFile::exists(path("outside/inner/keep2.txt")));
  // A link given as the folder itself is removed, not its target.
  ASSERT_TRUE(QFile::link(path("outside"), path("alias")));
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("alias")), false), 0);
  // Asks about the link itself. QFileInfo::exists follows links, so it would also answer false for
  // a link left behind after its target had been deleted.
  EXPECT_FALSE(QFileInfo(path("alias")).isSymLink());
  EXPECT_TRUE(QFile::exists(path("outside/inner/keep2.txt")));
}

// Only b.txt refuses to go. Stopping leaves c.txt and sub/d.txt in place while a.txt is already
// gone, which also fixes the order of removal; continuing removes everything but b.txt.
TEST_F(Folders, StopOrContinueOnAFailedRemoval) {
  for (bool continueOnError : {false, true}) {
    SCOPED_TRACE(continueOnError);
    touch(path("f/a.txt"));
    touch(path("f/b.txt"));
    touch(path("f/c.txt"));
    touch(path("f/sub/d.txt"));
    // Stands in for the real removal, so it must delete the other entries itself and return 0 or
    // an errno value.
    FolderItem::setRemoveHook([](const QString& p) {
      if (p.endsWith("/b.txt")) return EACCES;
      return QFileInfo(p).isDir() ? (QDir().rmdir(p) ? 0 : ENOTEMPTY)
                                  : (QFile::remove(p) ? 0 : EIO);
    });
    // The first failure is the one reported: with b.txt still there, the hook would give ENOTEMPTY
    // for the folder, and that must not replace EACCES.
    EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("f")), continueOnError), EACCES);
    EXPECT_TRUE(QFile::exists(path("f/b.txt")));
    EXPECT_EQ(QFile::exists(path("f/c.txt")), !continueOnError);
    EXPECT_EQ(QFile::exists(path("f/sub/d.txt")), !continueOnError);
    EXPECT_FALSE(QFile::exists(path("f/a.txt")));
    // Cleared and emptied inside the loop so that the second round starts from the same four files
    // with no hook set.
    FolderItem::setRemoveHook(nullptr);
    QDir(path("f")).removeRecursively();
  }
}

// The error arises two folders below g and must come back as EPERM, not as the ENOTEMPTY the hook
// gives for a folder that still holds something. z.txt, beside the failing branch, still goes
// because removal continues.
TEST_F(Folders, DeepFailureReachesEveryLevel) {
  touch(path("g/one/two/stuck.txt"));
  touch(path("g/z.txt"));
  FolderItem::setRemoveHook([](const QString& p) {
    if (p.endsWith("stuck.txt")) return EPERM;
    return QFileInfo(p).isDir() ? (QDir().rmdir(p) ? 0 : ENOTEMPTY) : (QFile::remove(p) ? 0 : EIO);
  });
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("g")), true), EPERM);
  EXPECT_TRUE(QDir(path("g/one/two")).exists());
  EXPECT_FALSE(QFile::exists(path("g/z.txt")));
}

// Names are the system's bytes: Latin-1 names go, a folder larger than one reading goes, and a
// tree deeper than the bound stops where the bound is, naming that folder.
TEST_F(Folders, RemovalByNameBytesAtItsBounds) {
  // Paths are built as bytes here because a lone \xe9 is not valid UTF-8, so such a name may not
  // survive a trip through QString.
  const QByteArray base = QFile::encodeName(tmp.path());
  const auto make = [](const QByteArray& p) {
    const int fd = ::open(p.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << p.toStdString();
    ::close(fd);
  };
  ASSERT_EQ(::mkdir(base + "/latin", 0755), 0);
  ASSERT_EQ(::mkdir(base + "/latin/r\xe9sum\xe9", 0755), 0);
  make(base + "/latin/r\xe9sum\xe9/caf\xe9.txt");
  make(base + "/latin/\xff\xfe");
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("latin")), false), 0);
  EXPECT_FALSE(QFileInfo::exists(path("latin")));

  QDir().mkpath(path("many"));
  // Enough entries that the listing has to be fetched in several parts while entries already read
  // are being deleted.
  for (int i = 0; i < 5000; ++i) make(base + "/many/" + QByteArray::number(i));
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("many")), false), 0);
  EXPECT_FALSE(QFileInfo::exists(path("many")));

  // Tries both sides of the bound. With extra 0 there are exactly kMaxRemovalDepth folders below
  // "deep" and all of it goes; with extra 1 the innermost folder is one too many, so removal stops
  // with ENAMETOOLONG, names that folder and leaves its leaf.txt.
  for (int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    QString deep = path("deep");
    for (int level = 0; level < FileTools::kMaxRemovalDepth + extra; ++level) deep += "/d";
    QDir().mkpath(deep);
    touch(deep + "/leaf.txt");
    QString stoppedAt;
    const int error = FileTools::RemoveEntireFolder(FolderItem(path("deep")), false, &stoppedAt);
    if (extra == 0) {
      EXPECT_EQ(error, 0);
      EXPECT_FALSE(QFileInfo::exists(path("deep")));
    } else {
      EXPECT_EQ(error, ENAMETOOLONG);
      EXPECT_EQ(stoppedAt, deep);
      EXPECT_TRUE(QFileInfo::exists(deep + "/leaf.txt"));
      QDir(path("deep")).removeRecursively();
    }
  }
}

// Going on past failures ends even in a folder read in several parts.
struct ReadableCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* what;
  QByteArray bytes;
  QString shown;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const ReadableCase& c, std::ostream* os) { *os << c.what; }

class ReadableNames : public testing::TestWithParam<ReadableCase> {};

// A name is shown as its bytes read: controls, and characters that would change how the rest of
// the name reads, as \xNN for each of their bytes; the characters beside each range as they are.
TEST_P(ReadableNames, EscapeControlsAndDirectionCharactersByTheirBytes) {
  EXPECT_EQ(FileTools::ReadableName(GetParam().bytes), GetParam().shown);
}

// Cases sit on both sides of each escaped range: U+200D stays while U+200E becomes \xE2\x80\x8E,
// and U+202E is escaped while U+202F stays. Bytes that are not valid UTF-8, such as a lone E9 or a
// sequence cut short, are escaped too. Some literals are split before "b" because b is a hex digit
// and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Folders, ReadableNames,
    testing::Values(
        ReadableCase{"Plain", "caf\xc3\xa9 \xe6\x96\x87.png", QString::fromUtf8("café 文.png")},
        ReadableCase{"Emoji", "\xf0\x9f\xa6\xb4.png", QString::fromUtf8("\xf0\x9f\xa6\xb4.png")},
        ReadableCase{"NotUtf8", "caf\xe9", "caf\\xE9"},
        ReadableCase{"C0", QByteArray("a\nb\x01", 4), "a\\x0Ab\\x01"},
        ReadableCase{"Del", "a\x7f", "a\\x7F"},
        ReadableCase{"C1First",
                     "a\xc2\x80"
                     "b",
                     "a\\xC2\\x80b"},
        ReadableCase{"NextLine",
                     "a\xc2\x85"
                     "b",
                     "a\\xC2\\x85b"},
        ReadableCase{"C1Last", "a\xc2\x9f", "a\\xC2\\x9F"},
        ReadableCase{"AfterC1", "a\xc2\xa0", QString::fromUtf8("a\xc2\xa0")},
        ReadableCase{"ArabicLetterMark", "a\xd8\x9c", "a\\xD8\\x9C"},
        ReadableCase{"JoinerBeforeMarks", "a\xe2\x80\x8d", QString::fromUtf8("a\xe2\x80\x8d")},
        ReadableCase{"LeftToRightMark", "a\xe2\x80\x8e", "a\\xE2\\x80\\x8E"},
        ReadableCase{"RightToLeftMark", "a\xe2\x80\x8f", "a\\xE2\\x80\\x8F"},
        ReadableCase{"BeforeSeparators", "a\xe2\x80\xa7", QString::fromUtf8("a\xe2\x80\xa7")},
        ReadableCase{"LineSeparator", "a\xe2\x80\xa8", "a\\xE2\\x80\\xA8"},
        ReadableCase{"ParagraphSeparator", "a\xe2\x80\xa9", "a\\xE2\\x80\\xA9"},
        ReadableCase{"EmbeddingFirst", "a\xe2\x80\xaa", "a\\xE2\\x80\\xAA"},
        ReadableCase{"RightToLeftOverride", "gpj.\xe2\x80\xaeinnocent",
                     "gpj.\\xE2\\x80\\xAEinnocent"},
        ReadableCase{"AfterOverrides", "a\xe2\x80\xaf", QString::fromUtf8("a\xe2\x80\xaf")},
        ReadableCase{"IsolateFirst", "a\xe2\x81\xa6", "a\\xE2\\x81\\xA6"},
        ReadableCase{"IsolateLast", "a\xe2\x81\xa9", "a\\xE2\\x81\\xA9"},
        ReadableCase{"AfterIsolates", "a\xe2\x81\xaa", QString::fromUtf8("a\xe2\x81\xaa")},
        ReadableCase{"CutSequence", "a\xe2\x80", "a\\xE2\\x80"}),
    [](const testing::TestParamInfo<ReadableCase>& info) { return std::string(info.param.what); });

// The two files that cannot go turn up again whenever the folder is read anew, so a loop that
// reads until the folder is empty would never end.
TEST_F(Folders, ContinuingPastFailuresInALargeFolderEnds) {
  QDir().mkpath(path("many"));
  for (int i = 0; i < 5000; ++i) touch(path("many/%1").arg(i));
  FolderItem::setRemoveHook([](const QString& p) {
    // The slash makes the match exact: "/7" fits the file 7 but not 17 or 4997.
    if (p.endsWith("/7") || p.endsWith("/4999")) return EACCES;
    return QFileInfo(p).isDir() ? (QDir().rmdir(p) ? 0 : ENOTEMPTY) : (QFile::remove(p) ? 0 : EIO);
  });
  QString stoppedAt;
  EXPECT_EQ(FileTools::RemoveEntireFolder(FolderItem(path("many")), true, &stoppedAt), EACCES);
  FolderItem::setRemoveHook(nullptr);
  EXPECT_EQ(QDir(path("many")).entryList(QDir::Files), QStringList({"4999", "7"}));
  // Either name is accepted because the order in which a folder is read is not fixed.
  EXPECT_TRUE(stoppedAt == path("many/7") || stoppedAt == path("many/4999"))
      << stoppedAt.toStdString();
}

// A nil start folder and one that does not exist both fall back to documents, while an existing
// one is used as given. The type name is matched without regard to case ("textthing"), and
// "Pictures", like "AnyThing", gives the filter for all files.
TEST_F(Folders, ChoosersAreSetUpAndNeverBlock) {
  dialogs.answer = FolderItem(path("chosen.sqlite"));
  EXPECT_EQ(
      FileTools::FolderItemSelect("Choose the File: ZorData.sqlite", "AnyThing", FolderItem()),
      dialogs.answer);
  FileTools::FolderItemSelect("p", "textthing", FolderItem(tmp.path()));
  FileTools::FolderItemSelect("p", "Pictures", FolderItem(path("gone")));
  ASSERT_EQ(dialogs.requests.size(), 3);
  EXPECT_FALSE(dialogs.requests[0].chooseFolder);
  EXPECT_EQ(dialogs.requests[0].prompt, "Choose the File: ZorData.sqlite");
  EXPECT_EQ(dialogs.requests[0].startFolder, SpecialFolders::documents());
  EXPECT_EQ(dialogs.requests[0].filter, "All files (*)");
  EXPECT_TRUE(dialogs.requests[0].title.isEmpty());
  EXPECT_EQ(dialogs.requests[1].startFolder, tmp.path());
  EXPECT_TRUE(dialogs.requests[1].filter.startsWith("text/plain (*.asc *.ascii *.bas"));
  EXPECT_EQ(dialogs.requests[2].startFolder, SpecialFolders::documents());
  EXPECT_EQ(dialogs.requests[2].filter, "All files (*)");

  dialogs.requests.clear();
  // A nil answer stands for a cancelled dialog and must come back as a nil item, with no message
  // shown.
  dialogs.answer = FolderItem();
  EXPECT_TRUE(FileTools::FolderSelect("Desktop", "Choose the Folder: Rar_Azodav").isNil());
  ASSERT_EQ(dialogs.requests.size(), 1);
  EXPECT_TRUE(dialogs.requests[0].chooseFolder);
  EXPECT_EQ(dialogs.requests[0].title, "Folder Chooser");
  EXPECT_EQ(dialogs.requests[0].acceptCaption, "Select");
  EXPECT_EQ(dialogs.requests[0].prompt, "Choose the Folder: Rar_Azodav");
  EXPECT_EQ(dialogs.requests[0].startFolder, SpecialFolders::desktop());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}

TEST_F(Folders, SpecialFoldersByName) {
  EXPECT_EQ(FileTools::rfiSpecialFolder("documents").nativePath(), SpecialFolders::documents());
  EXPECT_EQ(FileTools::rfiSpecialFolder("ApplicationData").nativePath(),
            SpecialFolders::applicationSupport());
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // An unknown name is reported but does not stop the call: the chooser still opens, on the
  // desktop.
  FileTools::FolderSelect("Downloads", "Choose Folder");
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList{"rfiSpecialFolder passed an unacceptible SpecialFolder name: Downloads. "
                        "Desktop will be used."});
  ASSERT_EQ(dialogs.requests.size(), 1);
  EXPECT_EQ(dialogs.requests[0].startFolder, SpecialFolders::desktop());
}

// Equality needs two existing items: a trailing slash makes no difference, but two nil items, or
// the same missing path twice, are not equal.
TEST_F(Folders, ItemEqualityAndPictureTest) {
  const FolderItem here(tmp.path());
  EXPECT_TRUE(FileTools::rfTwoFolderItemEqual(here, FolderItem(tmp.path() + "/")));
  EXPECT_FALSE(FileTools::rfTwoFolderItemEqual(FolderItem(), FolderItem()));
  EXPECT_FALSE(FileTools::rfTwoFolderItemEqual(FolderItem(path("no")), FolderItem(path("no"))));
  EXPECT_FALSE(FileTools::FolderContainingApp().isNil());

  // Each file holds only the byte "x", so the answer can come from the extension alone and not
  // from the content.
  for (const char* name : {"a.png", "b.tiff", "c.JPG", "d.txt", "e.pict", "f"}) touch(path(name));
  struct Case {
    const char* name;
    bool picture;
  };
  const Case cases[] = {{"a.png", true},       {"b.tiff", true},  {"c.JPG", true},
                        {"d.txt", false},      {"e.pict", false}, {"f", false},
                        {"missing.png", false}};
  for (const auto& c : cases)
    EXPECT_EQ(FileTools::rbIsFolderItemImage(FolderItem(path(c.name))), c.picture) << c.name;
  EXPECT_FALSE(FileTools::rbIsFolderItemImage(FolderItem()));
}

// Looks files up by name only; none of the names at the end exists on disk. The extension is
// matched without regard to case, so x.GIF is found under ".gif".
TEST_F(Folders, FileTypesAreRegisteredInOrderAndFirstWins) {
  const auto text = FileTypesCommon::TextThing();
  EXPECT_EQ(text, FileTypesCommon::TextThing());
  EXPECT_EQ(text->Name, "text/plain");
  EXPECT_EQ(text->extensionList(),
            QString(".asc .ascii .bas .c .class .cp .cpp .h .hp .hpp .i3 .java .m2 .m3 .mak .text "
                    ".txt")
                .split(' '));
  EXPECT_EQ(text->MacType, "TEXT");
  EXPECT_EQ(text->UTI, "public.text");
  EXPECT_TRUE(text->MIMEType.isEmpty());
  EXPECT_TRUE(FileTypesCommon::AnyThing()->extensionList().isEmpty());
  EXPECT_EQ(FileTypesCommon::CommonImageExtensions()->extensionList(),
            QString(".png .jfif .jpe .jpeg .jpg .tif .tiff .gif").split(' '));
  // A later type listing the same extensions does not take them over.
  auto jpeg = std::make_shared<FileType>();
  jpeg->Name = "image/jpeg";
  jpeg->Extensions = ".jpg;.jpeg";
  FileTypeRegistry::add(jpeg);
  // Both "image" and the "image/jpeg" type just added list .jpg; the earlier one answers.
  EXPECT_EQ(FileTypeRegistry::typeNameForFile("x.jpg"), "image");
  EXPECT_EQ(FileTypeRegistry::typeNameForFile("x.GIF"), "image");
  EXPECT_EQ(FileTypeRegistry::typeNameForFile("x.cpp"), "text/plain");
  // The type with an empty extension list does not act as a catch-all: an unlisted extension gives
  // an empty name.
  EXPECT_EQ(FileTypeRegistry::typeNameForFile("x.sqlite"), "");
}
