// What keeps the removal of a delivery's sources from another disk safe, each through the start:
// the database goes last, only once nothing else of the delivery is left; a removal an earlier
// start began is finished only with every copy on disk, written there before anything more goes,
// and its record stays until it can be; what stays of a delivery part of which went is never
// taken in again; and a delivery holding an item under a private name is not judged.
#include <QDir>
#include <QRegularExpression>
#include <cerrno>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"

namespace {

class RemovalMends : public StartupFixture {
 protected:
  void makeAtlases() const { makeInUseAndDeliveredWithPictures(4); }
  // A start killed in the removal of the delivery's sources, its record left.
  void killedAtDiscard(int kill) {
    StartupFixture::killedAtDiscard(kill);
    ASSERT_TRUE(SupportMoveRecord::exists(support));
  }
  std::string startUp(const std::function<int(const QString&)>& more = {}) {
    return startUpAcrossDisks(more, &completed);
  }
  // What the files below folder hold, each once.
  static QSet<QString> filesIn(const QMap<QString, QString>& all) {
    QSet<QString> files;
    for (const QString& what : all.values())
      if (what.startsWith("100000 ")) files << what;
    return files;
  }
  bool completed = false;
};

struct HeldBack {
  const char* name;
  bool begun;  // the removal began at an earlier start, cut off; otherwise at this one
};

void PrintTo(const HeldBack& c, std::ostream* os) { *os << c.name; }

class DatabaseLast : public RemovalMends, public testing::WithParamInterface<HeldBack> {};

// A picture of the delivery stays beside the application: its removal fails, or, the removal cut
// off at an earlier start, its copy was edited since. The delivered database, though its copy
// holds it, stays with it, as it goes only once nothing else of the delivery is left.
TEST_P(DatabaseLast, TheDatabaseGoesOnlyOnceNothingElseOfTheDeliveryIsLeft) {
  makeAtlases();
  const QByteArray database = readFile(appFolder + "/ZorData.sqlite");
  const QString picture = appFolder + "/Rar_Azodav/Series02/p004.png";
  std::function<int(const QString&)> failing;
  if (GetParam().begun) {
    killedAtDiscard(3);
    writeFile(support + "/Rar_Azodav/Series02/p004.png", "edited in the atlas in use");
  } else {
    failing = [&](const QString& step) { return step == "remove " + picture ? EIO : 0; };
  }
  const std::string said = startUp(failing);
  EXPECT_TRUE(completed) << said;
  EXPECT_TRUE(readFile(support + "/ZorData.sqlite") == database) << said;
  EXPECT_EQ(readFile(nowBeside(appFolder + "/ZorData.sqlite")), database) << said;
  EXPECT_TRUE(QString::fromStdString(said).contains(
      appFolder +
      "/ZorData.sqlite was not removed either, as it goes only once all that came "
      "with it has gone: it is kept as " +
      nowBeside(appFolder + "/ZorData.sqlite") + "."))
      << said;
}

INSTANTIATE_TEST_SUITE_P(Startup, DatabaseLast,
                         testing::Values(HeldBack{"its removal failing at this start", false},
                                         HeldBack{"its copy edited after a cut removal", true}),
                         caseName<HeldBack>);

class UnsyncedFinish : public RemovalMends {
 protected:
  // Killed part-way through the removal; the next start cannot write one copy to disk.
  void finishUnsynced() {
    makeAtlases();
    killedAtDiscard(5);
    beside = filesIn(snapshot(appFolder));
    failing = support + "/Rar_Azodav/Series02/p004.png";
    said = startUp([&](const QString& step) { return step == "sync " + failing ? EIO : 0; });
  }
  QSet<QString> beside;
  QString failing;
  std::string said;
};

// Nothing more of the delivery goes while a copy cannot be written to disk: every file beside the
// application stays, and the user is told so in one message that blames only the copy that
// failed, and that the next start tries again.
TEST_F(UnsyncedFinish, ARemovalIsFinishedOnlyWithEveryCopyOnDisk) {
  finishUnsynced();
  EXPECT_TRUE(completed) << said;
  const QSet<QString> now = filesIn(snapshot(appFolder));
  for (const QString& file : beside) EXPECT_TRUE(now.contains(file)) << file.toStdString() << said;
  const QString a = appFolder + "/";
  EXPECT_EQ(ui.messages,
            QStringList("The last move into the support folder " + support +
                        " was cut off after all it brought had arrived, and the removal of its "
                        "sources that an earlier start began waits until every copy is on disk. "
                        "The copy of " +
                        a + "Rar_Azodav is in the support folder, but " + support +
                        "/Rar_Azodav could not be written to disk: Input/output error, so " + a +
                        "Rar_Azodav stays where it was. " + a +
                        "Rar_Azodav/Series00, which an earlier start had begun to remove, is back "
                        "under its name. " +
                        a +
                        "ZorData.sqlite stays where it was too, as its removal waits until every "
                        "copy is on disk. The next start tries again."))
      << said;
}

// The record of such a start stays, and the next start, whose copies are written to disk,
// finishes the removal.
TEST_F(UnsyncedFinish, TheRecordStaysUntilTheCopiesCanBeWritten) {
  finishUnsynced();
  EXPECT_TRUE(SupportMoveRecord::exists(support)) << said;
  const std::string next = startUp();
  EXPECT_TRUE(QString::fromStdString(next).contains("so it was finished")) << next;
  EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder)) << next;
  EXPECT_FALSE(SupportMoveRecord::exists(support));
}

// Every copy, with all that is in it, is written to disk before anything more of the delivery
// goes from beside the application.
TEST_F(RemovalMends, EveryCopyIsOnDiskBeforeTheRemovalGoesOn) {
  makeAtlases();
  killedAtDiscard(5);
  QStringList steps;
  const std::string said = startUp([&](const QString& step) {
    steps << step;
    return 0;
  });
  EXPECT_TRUE(snapshot(appFolder).isEmpty()) << said;
  const qsizetype first = steps.indexOf(
      QRegularExpression("(remove|discard) " + QRegularExpression::escape(appFolder) + "/.*"));
  ASSERT_GE(first, 0) << steps.join("\n").toStdString();
  const QStringList synced =
      steps.mid(0, first).filter(QRegularExpression("^sync ")).replaceInStrings("sync ", "");
  QStringList copies{support + "/ZorData.sqlite", support + "/Rar_Azodav"};
  for (const QString& below : snapshot(support + "/Rar_Azodav").keys())
    copies << support + "/Rar_Azodav" + below;
  for (const QString& copy : copies)
    EXPECT_TRUE(synced.contains(copy))
        << copy.toStdString() << " not on disk before " << steps.value(first).toStdString();
}

struct Unkept {
  const char* name;
  bool begun;
};

void PrintTo(const Unkept& c, std::ostream* os) { *os << c.name; }

class RestUnkept : public RemovalMends, public testing::WithParamInterface<Unkept> {};

// Part of the delivery went, and what stays cannot be kept in a folder of its own, as none can be
// made beside the application: it stays under the delivery's names, a folder of every series
// with a picture in it, and the user is told so. Once the atlas in use is no longer whole, a later
// start still does not take it in: it is no delivery.
TEST_P(RestUnkept, WhatStaysOfADeliveryPartOfWhichWentIsNotTakenIn) {
  makeAtlases();
  const auto noFolder = [this](const QString& step) {
    return step.startsWith("make " + appFolder + "/Rest of delivery ") ? EROFS : 0;
  };
  std::function<int(const QString&)> failing = noFolder;
  if (GetParam().begun) {
    killedAtDiscard(3);
    for (const QString& series : seriesNames(3))
      writeFile(support + "/Rar_Azodav/" + series + "/p004.png", "edited in the atlas in use");
  } else {
    const QString picture = appFolder + "/Rar_Azodav/Series00/p004.png";
    failing = [=](const QString& step) {
      return step == "remove " + picture ? EACCES : noFolder(step);
    };
  }
  const std::string said = startUp(failing);
  EXPECT_TRUE(completed) << said;
  EXPECT_TRUE(restFolders().isEmpty()) << said;
  EXPECT_TRUE(QString::fromStdString(said).contains(
      "What stays beside the application of the delivery could not be kept in a folder of its "
      "own ("))
      << said;
  const auto rest = snapshot(appFolder);
  for (const QString& series : seriesNames(3))
    ASSERT_TRUE(rest.contains("/Rar_Azodav/" + series + "/p004.png")) << shown(rest);
  ASSERT_FALSE(rest.contains("/Rar_Azodav/Series00/p001.png")) << shown(rest);

  ASSERT_TRUE(QDir(support + "/Rar_Azodav/Series01").removeRecursively());
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const std::string later = startUp();
    EXPECT_FALSE(QString::fromStdString(later).contains("replaced the one in use")) << later;
    EXPECT_FALSE(QString::fromStdString(later).contains("will quit")) << later;
    EXPECT_EQ(shown(snapshot(appFolder)), shown(rest)) << later;
  }
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Startup, RestUnkept,
                         testing::Values(Unkept{"its removal failing at this start", false},
                                         Unkept{"its copy edited after a cut removal", true}),
                         caseName<Unkept>);

// The removal cut off just before a picture of the delivery was unlinked under the name it gave
// it, after which the user removed the whole support folder, record and all. The delivery
// beside the application, holding that item, may lack what the removal took: it is not judged
// and taken in as an atlas, but kept beside the application as no delivery, the item back under
// its name, and the start asks for an atlas.
TEST_F(RemovalMends, ADeliveryHoldingAPrivateNameIsNotJudged) {
  makeAtlases();
  const QString picture = appFolder + "/Rar_Azodav/Series02/p003.png";
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step == "discard " + appFolder + "/Rar_Azodav/Series02/.p003.png.divevazud-discard")
          killNow();
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  ASSERT_TRUE(QDir(support).removeRecursively());
  const QByteArray bytes = "Series02 picture 3";

  const std::string said = startUp();
  EXPECT_FALSE(completed) << said;
  EXPECT_FALSE(BoundedInput::entryExists(support + "/ZorData.sqlite")) << said;
  EXPECT_FALSE(BoundedInput::entryExists(support + "/Rar_Azodav")) << said;
  EXPECT_FALSE(ui.titles.isEmpty()) << said;
  EXPECT_EQ(readFile(nowBeside(picture)), bytes) << said;
  EXPECT_TRUE(QString::fromStdString(said).contains("had given " + nowBeside(picture))) << said;
}

}  // namespace
