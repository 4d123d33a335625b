// A support folder that cannot be made: start-up says so, with the system's reason and the
// folder it could not make, offers no Locate, and changes nothing, whatever lies beside the
// application.
#include <sys/stat.h>

#include <QFontMetricsF>
#include <QScrollBar>
#include <cctype>

#include "StartupFixture.h"

namespace {
struct UnmadeCase {
  const char* name;
  // Makes the folders so that the support folder cannot be made below data, which XDG_DATA_HOME
  // names; returns the folder whose making fails.
  std::function<QString(const QString& root)> make;
  // The system's reason.
  const char* why;
  // Run as an ordinary user: root may write anywhere.
  bool asUser;
};

void PrintTo(const UnmadeCase& c, std::ostream* os) { *os << c.name; }

const UnmadeCase kCases[] = {
    {"a home nobody may write",
     [](const QString& root) {
       // An empty home, as a new user's, that the user cannot write.
       QDir().mkpath(root + "/home");
       ::chmod(QFile::encodeName(root + "/home").constData(), 0555);
       qputenv("XDG_DATA_HOME", (root + "/home/.local/share").toUtf8());
       return root + "/home/.local";
     },
     "Permission denied", true},
    {"a file above it",
     [](const QString& root) {
       QDir(root + "/data").removeRecursively();
       QFile f(root + "/data");
       EXPECT_TRUE(f.open(QIODevice::WriteOnly));
       f.write("the user's own notes\n");
       return root + "/data/" + SpecialFolders::kAppIdentifier;
     },
     "Not a directory", false},
};

const char* const kTitle = "org.divevazud.DivEvazud \u2022 Cannot Be Made";
}  // namespace

class SupportFolderUnmade : public StartupFixture, public testing::WithParamInterface<UnmadeCase> {
 protected:
  void TearDown() override {
    ::chmod(QFile::encodeName(root + "/home").constData(), 0755);
    StartupFixture::TearDown();
  }
};

// With nothing beside the application, and with an atlas there as on a first run: the window names
// the folder that could not be made and why, in a title that fits its line and a page that wraps;
// quitting leaves everything as it was, the delivery included.
TEST_P(SupportFolderUnmade, TheWindowSaysWhyAndNothingIsChanged) {
  const UnmadeCase& c = GetParam();
  const QString unmade = c.make(root);
  for (const bool delivered : {false, true}) {
    SCOPED_TRACE(delivered ? "an atlas beside the application" : "nothing beside");
    if (delivered) makeAtlas(appFolder, 3);
    const QMap<QString, QString> before = snapshot(root);
    SeenPage seen;
    const QString& page = seen.text;
    ui.clear();
    ui.titles.clear();
    ui.locateShown.clear();
    seePageAndQuit(seen);
    App::instance()->appSupportFolder.clear();
    App::OpenResult r{};
    if (c.asUser) {
      if (!openEventAsOrdinaryUser({root}, &r)) GTEST_SKIP() << "cannot run as an ordinary user";
    } else {
      r = App::instance()->Event_Open();
    }
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ui.titles, QStringList({QString::fromUtf8(kTitle)}));
    EXPECT_EQ(ui.locateShown, QList<bool>({false}));
    EXPECT_TRUE(page.contains(unmade + " cannot be made: " + c.why + ".")) << page.toStdString();
    EXPECT_FALSE(page.contains("Locate")) << page.toStdString();
    EXPECT_LE(seen.titleWidth, seen.titleRoom);
    EXPECT_EQ(seen.sideways, 0);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(root)), shown(before));
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, SupportFolderUnmade, testing::ValuesIn(kCases),
                         caseName<UnmadeCase>);

using SupportFolderMadeLater = StartupFixture;

// Once what kept the folder from being made is out of the way, the next start makes it and takes
// the atlas beside the application in.
TEST_F(SupportFolderMadeLater, TheNextStartTakesTheAtlasIn) {
  QDir(root + "/data").removeRecursively();
  writeFile(root + "/data", "the user's own notes\n");
  makeAtlas(appFolder, 3);
  startUpQuitting();
  ASSERT_EQ(ui.titles, QStringList({QString::fromUtf8(kTitle)}));
  ASSERT_TRUE(QFile::rename(root + "/data", root + "/notes"));
  ASSERT_TRUE(QDir().mkpath(root + "/data"));
  ui.titles.clear();
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.titles.isEmpty()) << ui.titles.join("|").toStdString();
  EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav").isDir());
  EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"));
  EXPECT_EQ(readFile(root + "/notes"), "the user's own notes\n");
}
