// The support folder's name taken by something that is no folder: start-up says what takes it
// and what the user can do, offers no Locate, and leaves it as it is.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFontMetricsF>
#include <QScrollBar>
#include <cctype>
#include <cstring>

#include "StartupFixture.h"

namespace {
struct TakenCase {
  const char* name;
  // Puts something under the support folder's name; root is the test's folder.
  std::function<void(const QString& support, const QString& root)> make;
  const char* title;
  // The page's sentence naming the path, after the path; %1 is the test's folder.
  const char* sentence;
  const char* advice;
};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A socket bound at path, as a program that listens there leaves it.
void bindSocket(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(name.size(), qsizetype(sizeof(address.sun_path)));
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

const TakenCase kCases[] = {
    {"a file", [](const QString& s, const QString&) { writeBytes(s, "notes the user keeps\n"); },
     "org.divevazud.DivEvazud \u2022 Taken by a File, Not a Folder",
     " is taken by a file, not a folder.", "move the file out of the way"},
    {"a link that leads nowhere",
     [](const QString& s, const QString& root) { ASSERT_TRUE(QFile::link(root + "/gone", s)); },
     "org.divevazud.DivEvazud \u2022 Taken by a Link, Not a Folder",
     " is taken by a link to %1/gone, which leads nowhere, not a folder.",
     "move the link out of the way"},
    {"a link to a file",
     [](const QString& s, const QString& root) {
       writeBytes(root + "/elsewhere.txt", "kept elsewhere\n");
       ASSERT_TRUE(QFile::link(root + "/elsewhere.txt", s));
     },
     "org.divevazud.DivEvazud \u2022 Taken by a Link, Not a Folder",
     " is taken by a link to the file %1/elsewhere.txt, not a folder.",
     "move the link out of the way"},
    {"a FIFO",
     [](const QString& s, const QString&) {
       ASSERT_EQ(::mkfifo(QFile::encodeName(s).constData(), 0644), 0);
     },
     "org.divevazud.DivEvazud \u2022 Taken by a FIFO, Not a Folder",
     " is taken by a FIFO, not a folder.", "move the FIFO out of the way"},
    {"a socket", [](const QString& s, const QString&) { bindSocket(s); },
     "org.divevazud.DivEvazud \u2022 Taken by a Socket, Not a Folder",
     " is taken by a socket, not a folder.", "move the socket out of the way"},
};
}  // namespace

class SupportNameTaken : public StartupFixture, public testing::WithParamInterface<TakenCase> {};

// Start-up as the user meets it: the window names the path and what takes it, in a title that
// fits its line and a page that wraps, offers no Locate, and quitting leaves everything as it was.
TEST_P(SupportNameTaken, TheWindowSaysWhatTakesTheNameAndNothingIsTouched) {
  const TakenCase& c = GetParam();
  GetParam().make(support, root);
  const QMap<QString, QString> before = snapshot(root);
  ASSERT_FALSE(before.isEmpty());
  SeenPage seen;
  seePageAndQuit(seen);
  const QString& page = seen.text;
  const App::OpenResult r = App::instance()->Event_Open();
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(ui.titles, QStringList({QString::fromUtf8(c.title)}));
  EXPECT_EQ(ui.locateShown, QList<bool>({false}));
  EXPECT_TRUE(page.contains(support + QString::fromUtf8(c.sentence).replace("%1", root)))
      << page.toStdString();
  EXPECT_TRUE(page.contains(QString::fromUtf8(c.advice))) << page.toStdString();
  EXPECT_FALSE(page.contains("Locate")) << page.toStdString();
  EXPECT_LE(seen.titleWidth, seen.titleRoom);
  EXPECT_EQ(seen.sideways, 0);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
  // The entry, its bytes and what a link leads to are as they were; nothing was made.
  EXPECT_EQ(shown(snapshot(root)), shown(before));
}

// As on a first run with an atlas beside the application: whatever lies there, whole or half,
// the same window shows, and neither the entry nor what lies beside is touched; no note is kept.
TEST_P(SupportNameTaken, TheSameWindowShowsWhateverLiesBesideTheApplication) {
  const TakenCase& c = GetParam();
  c.make(support, root);
  const struct {
    const char* name;
    std::function<void(const QString& app)> make;
  } besides[] = {
      {"an atlas", [](const QString& app) { makeAtlas(app, 3); }},
      {"its database alone",
       [](const QString& app) { makeDatabase(app + "/ZorData.sqlite", seriesNames(3)); }},
      {"its image folder alone", [](const QString& app) { makeImages(app + "/Rar_Azodav", 3); }},
  };
  for (const auto& beside : besides) {
    SCOPED_TRACE(beside.name);
    QDir(appFolder).removeRecursively();
    QDir().mkpath(appFolder);
    beside.make(appFolder);
    const QMap<QString, QString> before = snapshot(root);
    const App::OpenResult r = startUpQuitting();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ui.titles, QStringList({QString::fromUtf8(c.title)}));
    EXPECT_EQ(ui.locateShown, QList<bool>({false}));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(root)), shown(before));
    ui.titles.clear();
    ui.locateShown.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, SupportNameTaken, testing::ValuesIn(kCases), caseName<TakenCase>);

using SupportNameFreed = StartupFixture;

// As the page advises: the file moved out of the way, the next start makes the folder and goes
// on to what the folder lacks.
TEST_F(SupportNameFreed, TheNextStartMakesTheFolder) {
  writeBytes(support, "notes the user keeps\n");
  startUpQuitting();
  ASSERT_EQ(ui.titles,
            QStringList({"org.divevazud.DivEvazud \u2022 Taken by a File, Not a Folder"}));
  ASSERT_TRUE(QFile::rename(support, support + ".notes"));
  ui.titles.clear();
  ui.locateShown.clear();
  startUpQuitting();
  EXPECT_TRUE(QFileInfo(support).isDir());
  EXPECT_EQ(ui.titles, QStringList({"ZorData.sqlite \u2022 Not Found In Expected Location"}));
  EXPECT_EQ(ui.locateShown, QList<bool>({true}));
  EXPECT_EQ(readFile(support + ".notes"), "notes the user keeps\n");
}
