// A delivery that stays beside the application is judged again only when what it holds changed:
// its bytes lying anew (the install copied again, a file touched, the application's folder
// renamed) keep the verdict, and the atlas in use, edited by the user, stays theirs. Nor does a
// change another program committed to the atlas in use's log make it look no longer whole.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/MoveSteps.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class DeliveryJudgedByContent : public StartupFixture {
 protected:
  // Read-only media beside the application: nothing renames out of it, nothing of it is removed.
  void readOnlyBeside() {
    MoveSteps::setHook([this](const QString& step) {
      if (const int error = acrossDisks(step)) return error;
      return step.startsWith("remove " + appFolder + "/") ? EROFS : 0;
    });
  }
  // A delivery taken in from read-only media, and the user's dots saved in the atlas in use.
  void takenInAndEdited() {
    makeInUseAndDelivered();
    writeFile(appFolder + dots, "<dotData>as delivered</dotData>");
    readOnlyBeside();
    ASSERT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1);
    saveAsTheEditingModeDoes(support + dots, "<dotData>the user's</dotData>");
  }
  const QString dots = "/Rar_Azodav/Series01/dd_Series01.xml";
};

// A way the delivery at the application folder comes to lie anew; where it lies then.
struct Anew {
  const char* name;
  std::function<QString(const QString& appFolder)> make;
};

// Each way the same bytes come to lie anew beside the application; the verdict holds through
// them, and the note keeps up, so that the start after reads nothing again.
TEST_F(DeliveryJudgedByContent, TheSameBytesLyingAnewKeepTheVerdict) {
  const auto copyAgain = [](const QString& app) {
    const QString again = app + "-again";
    EXPECT_EQ(std::system(("cp -r '" + app + "' '" + again + "'").toLocal8Bit()), 0);
    EXPECT_TRUE(QDir(app).removeRecursively());
    EXPECT_TRUE(QDir().rename(again, app));
    return app;
  };
  const auto touched = [](const QString& app, const QString& item) {
    const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(app + item).constData(), times, 0), 0);
    return app;
  };
  for (const Anew& anew :
       {Anew{"installed again", copyAgain},
        Anew{"its database touched",
             [&](const QString& app) { return touched(app, "/ZorData.sqlite"); }},
        Anew{"a picture touched",
             [&](const QString& app) { return touched(app, "/Rar_Azodav/Series02/p001.png"); }},
        Anew{"the application's folder renamed", [](const QString& app) {
               EXPECT_TRUE(QDir().rename(app, app + "-renamed"));
               return app + "-renamed";
             }}}) {
    SCOPED_TRACE(anew.name);
    appFolder = root + "/app";
    SupportPlaces::setAppFolder(appFolder);
    QDir(appFolder + "-renamed").removeRecursively();
    takenInAndEdited();
    const auto edited = snapshot(support);
    appFolder = anew.make(appFolder);
    SupportPlaces::setAppFolder(appFolder);
    const auto delivered = snapshot(appFolder);
    readOnlyBeside();
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      // What the start reads of the delivery's files: the first reads them, the next none.
      std::atomic<int> reads{0};
      const QByteArray below = QFile::encodeName(appFolder + "/");
      SystemHooks::setRead([&](int fd, off_t, ssize_t) {
        if (SystemHooks::pathOf(fd).startsWith(below)) ++reads;
      });
      EXPECT_TRUE(startUpQuitting().completed);
      SystemHooks::setRead(nullptr);
      EXPECT_EQ(reads > 0, start == 0) << reads << " reads of the delivery's files";
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
      EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
      EXPECT_EQ(readFile(support + dots), "<dotData>the user's</dotData>");
      EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(edited)));
      EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
    }
    MoveSteps::setHook(nullptr);
  }
}

// A note an earlier viewer wrote, which keeps no content, holds while the identities match, and
// learns what the delivery holds at the first start that finds it so: a copy installed again
// after that keeps the verdict too.
TEST_F(DeliveryJudgedByContent, AnEarlierNoteLearnsWhatTheDeliveryHolds) {
  takenInAndEdited();
  // The note as an earlier viewer wrote it: the same key, no content.
  const QString note = support + "/" + DeliveryNotes::kHeld;
  QByteArray earlier;
  for (const QByteArray& line : readFile(note).split('\n')) {
    if (line.startsWith("content ") || line.startsWith("check ") || line.isEmpty()) continue;
    earlier +=
        (line.startsWith("divevazud held delivery ") ? "divevazud held delivery 3" : line) + '\n';
  }
  earlier += "check " + MoveSteps::checkOf(earlier) + '\n';
  ASSERT_TRUE(QFile::remove(note));
  writeFile(note, earlier);
  readOnlyBeside();
  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  ASSERT_EQ(std::system(("cp -r '" + appFolder + "' '" + appFolder + "-again'").toLocal8Bit()), 0);
  ASSERT_TRUE(QDir(appFolder).removeRecursively());
  ASSERT_TRUE(QDir().rename(appFolder + "-again", appFolder));
  EXPECT_TRUE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
  EXPECT_EQ(readFile(support + dots), "<dotData>the user's</dotData>");
}

// A delivery that changed in place is another: judged again, and taken in, the edited atlas kept.
TEST_F(DeliveryJudgedByContent, ADeliveryChangedInPlaceIsTakenInAgain) {
  takenInAndEdited();
  writeFile(appFolder + "/Rar_Azodav/Series02/p001.png", "a new picture");
  readOnlyBeside();
  EXPECT_TRUE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(ui.messages.value(0).startsWith(
      "The atlas delivered beside the application replaced the one in use."))
      << ui.messages.join("|").toStdString();
  const QStringList kept = keptFolders("Replaced atlas ");
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series02/p001.png"), "a new picture");
  bool editKept = false;
  for (const QString& folder : kept)
    editKept =
        editKept || readFile(support + "/" + folder + dots) == "<dotData>the user's</dotData>";
  EXPECT_TRUE(editKept);
}

// Another program holds the atlas in use open in WAL mode, a change it committed still in the
// log, as the viewer starts beside the unchanged delivery: the atlas in use is still whole, and
// neither it nor its log is put aside.
TEST_F(DeliveryJudgedByContent, ACommittedChangeInTheLogOfTheAtlasInUseLeavesItInUse) {
  takenInAndEdited();
  const QString database = support + "/ZorData.sqlite";
  ASSERT_TRUE(QFile::remove(database));
  makeDatabaseWithUnmergedWal(database, seriesNames(3));
  const auto inUse = snapshot(support);
  readOnlyBeside();
  startUpQuitting();
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1) << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(inUse)));
  EXPECT_FALSE(ui.messages.join("|").contains("replaced the one in use"))
      << ui.messages.join("|").toStdString();
}

// A delivery the atlas in use holds byte for byte, beside whose database a log then comes with a
// change committed to it: what it reads is no longer what the atlas in use holds, so it is judged
// again, and refused for that log.
TEST_F(DeliveryJudgedByContent, ALogWithChangesBesideAHeldDeliveryHasItJudgedAgain) {
  QString log;
  makeHeldDeliveryWithUnmergedLog(&log);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(startUpQuitting().completed);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  const auto inUse = snapshot(support);
  ASSERT_TRUE(QFile::copy(log, appFolder + "/ZorData.sqlite-wal"));

  EXPECT_TRUE(startUpQuitting().completed);
  const QString said = ui.messages.join("|");
  EXPECT_TRUE(said.startsWith("The atlas delivered beside the application was not taken in"))
      << said.toStdString();
  EXPECT_TRUE(said.contains(appFolder + "/ZorData.sqlite-wal")) << said.toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(inUse)));
}

}  // namespace
