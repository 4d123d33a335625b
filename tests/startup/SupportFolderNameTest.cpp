// The support-files page names the folders as they are on this system.
#include "StartupFixture.h"

namespace {
struct NameCase {
  const char* name;
  bool database;  // start-up finds the database in its place, not the pictures' folder
  bool inHome;    // the applications' data folder is the usual one in the home folder
  const char* title;
};
}  // namespace

class SupportFolderName : public StartupFixture {};

// Start-up with a piece of the atlas missing from the support folder: the page says where the
// piece belongs by the folder's name on this system, the same folder as the full path it prints.
TEST_F(SupportFolderName, ThePageNamesTheFolderAsItIsOnThisSystem) {
  const NameCase cases[] = {
      {"no database", false, false, "ZorData.sqlite \u2022 Not Found In Expected Location"},
      {"no pictures", true, false, "Rar_Azodav \u2022 Not Found In Expected Location"},
      {"no database in the home", false, true,
       "ZorData.sqlite \u2022 Not Found In Expected Location"},
  };
  const QString home = QDir::homePath();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString data = c.inHome ? home + "/.local/share" : root + "/data";
    qputenv("XDG_DATA_HOME", data.toUtf8());
    support = data + "/" + SpecialFolders::kAppIdentifier;
    const QString named =
        c.inHome ? "~/.local/share/" + QString(SpecialFolders::kAppIdentifier) : support;
    QDir(support).removeRecursively();
    QDir().mkpath(support);
    if (c.database) makeDatabase(support + "/ZorData.sqlite");
    ui.titles.clear();
    QString page;
    ui.onSupportWindow = {[&](winSupportFiles* w) {
      page = w->htmlProblem->toPlainText();
      w->pbQuit->click();
    }};
    EXPECT_FALSE(App::instance()->Event_Open().completed);
    EXPECT_EQ(ui.titles, QStringList({QString::fromUtf8(c.title)}));
    EXPECT_TRUE(page.contains("must be placed in the " + named + " folder")) << page.toStdString();
    EXPECT_TRUE(page.contains(support + "/")) << page.toStdString();
    EXPECT_FALSE(page.contains("Application Support")) << page.toStdString();
    QDir(support).removeRecursively();
  }
}
