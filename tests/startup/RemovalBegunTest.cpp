// A move from another disk whose copies were in place and whose removal of their sources had
// begun is done: a start cut off in that removal, after which the user changed the atlas in use,
// is finished by the next, never undone. The user's changes stay, each source item goes where its
// copy still holds it, nothing stays under a private name, and later starts are quiet.
#include <signal.h>

#include <QDirIterator>
#include <cerrno>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"

namespace {

// What the user does to the atlas in use between the cut start and the next.
struct Change {
  const char* name;
  std::function<void(const QString& support)> make;
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

class RemovalBegun : public StartupFixture, public testing::WithParamInterface<Change> {
 protected:
  // Everything under a name a removal gives what it is removing, anywhere below folder.
  static QStringList privateNamesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (QFileInfo(path).fileName().contains(".divevazud-discard")) found << path;
    }
    return found;
  }
  // A start taking a delivery in from another disk, killed at the kill-th step of the kind
  // given of its removal from there: just before an item is renamed to its private name
  // ("remove"), or before it is unlinked under that name ("discard"); false when there are fewer.
  bool killedAt(const char* kind, int kill, const QString& from,
                const std::function<void()>& startUp) {
    int steps = 0;
    return killedDuring(
        [&](const QString& step) {
          if (step.startsWith("rename " + from + "/")) return EXDEV;
          if (step.startsWith(kind + (" " + from) + "/") && ++steps == kill) killNow();
          return 0;
        },
        startUp);
  }
  // The kinds of steps killed at, each at the 2nd, 5th, 10th and 20th.
  static constexpr const char* kKinds[] = {"remove", "discard"};
  static constexpr int kKills[] = {2, 5, 10, 20};
  // The next start, the delivery's folder still on another disk; what it said.
  std::string startUpFrom(const QString& from) {
    MoveSteps::setHook(
        [&](const QString& step) { return step.startsWith("rename " + from + "/") ? EXDEV : 0; });
    startUpQuitting();
    MoveSteps::setHook(nullptr);
    return ui.messages.join("|").toStdString();
  }
  // The atlas as the support folder holds it, with the user's change made on the delivered one.
  QMap<QString, QString> deliveredWithChange(const QMap<QString, QString>& delivered,
                                             const QString& from) {
    QTemporaryDir expected;
    const QString folder = expected.path();
    for (auto it = delivered.begin(); it != delivered.end(); ++it) {
      if (!it.value().startsWith("100")) continue;
      writeFile(folder + it.key(), readFile(from + it.key()));
    }
    GetParam().make(folder);
    return atlasOf(snapshot(folder));
  }
};

// Cut in the removal of a delivery beside the application, the user then changing the atlas in
// use: the move stays done and the removal is finished.
TEST_P(RemovalBegun, ADeliveryBesideTheApplicationCutInItsRemovalIsFinished) {
  for (const char* kind : kKinds)
    for (const int kill : kKills) {
      SCOPED_TRACE(std::string("killed at ") + kind + " " + std::to_string(kill));
      makeInUseAndDeliveredWithPictures(6);
      writeFile(appFolder + "/Rar_Azodav/Series01/dd_Series01.xml", "<dotData/>");
      const auto delivered = snapshot(appFolder);
      // What was delivered, as it was.
      QTemporaryDir kept;
      const QString original = kept.path() + "/delivered";
      ASSERT_EQ(std::system(("cp -a '" + appFolder + "' '" + original + "'").toLocal8Bit()), 0);
      ASSERT_TRUE(killedAt(kind, kill, appFolder, [&] { startUpQuitting(); }));
      ASSERT_TRUE(SupportMoveRecord::exists(support));
      GetParam().make(support);
      const auto wanted = deliveredWithChange(delivered, original);

      const std::string said = startUpFrom(appFolder);
      EXPECT_FALSE(QString::fromStdString(said).contains("undone")) << said;
      EXPECT_TRUE(QString::fromStdString(said).contains("so it was finished")) << said;
      EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(wanted)) << said;
      EXPECT_TRUE(privateNamesUnder(root).isEmpty())
          << privateNamesUnder(root).join("|").toStdString() << said;
      EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1) << said;
      EXPECT_TRUE(keptFolders("Unfinished move ").isEmpty()) << said;
      EXPECT_FALSE(SupportMoveRecord::exists(support));
      // Only what the user changed in the copy of it can still be beside the application.
      for (const QString& entry : snapshot(appFolder).keys())
        EXPECT_TRUE(delivered.contains(entry)) << entry.toStdString();

      const auto settled = snapshot(support);
      const auto beside = snapshot(appFolder);
      for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("later start " + std::to_string(start));
        EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
        EXPECT_EQ(shown(snapshot(support)), shown(settled));
        EXPECT_EQ(shown(snapshot(appFolder)), shown(beside));
      }
    }
}

// The same of pictures located on another disk.
TEST_P(RemovalBegun, ALocateFromAnotherDiskCutInItsRemovalIsFinished) {
  const QString disk = root + "/disk";
  for (const char* kind : kKinds)
    for (const int kill : kKills) {
      SCOPED_TRACE(std::string("killed at ") + kind + " " + std::to_string(kill));
      QDir(support).removeRecursively();
      QDir(disk).removeRecursively();
      makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
      makeImages(disk + "/Rar_Azodav", 32);
      const auto located = snapshot(disk);
      ASSERT_TRUE(killedAt(kind, kill, disk, [&] { startUpLocating(disk + "/Rar_Azodav"); }));
      ASSERT_TRUE(SupportMoveRecord::exists(support));
      GetParam().make(support);
      const auto changed = atlasOf(snapshot(support));

      const std::string said = startUpFrom(disk);
      EXPECT_FALSE(QString::fromStdString(said).contains("undone")) << said;
      EXPECT_TRUE(privateNamesUnder(root).isEmpty())
          << privateNamesUnder(root).join("|").toStdString() << said;
      EXPECT_TRUE(keptFolders("Unfinished move ").isEmpty()) << said;
      EXPECT_FALSE(SupportMoveRecord::exists(support));
      // The user's atlas in use is as they left it; every located picture is in it.
      const auto now = atlasOf(snapshot(support));
      for (auto it = changed.begin(); it != changed.end(); ++it)
        EXPECT_EQ(now.value(it.key()).toStdString(), it.value().toStdString())
            << it.key().toStdString() << said;
      for (auto it = located.begin(); it != located.end(); ++it) {
        if (!it.value().startsWith("100") || BoundedInput::entryExists(disk + it.key())) continue;
        EXPECT_TRUE(now.contains(it.key())) << it.key().toStdString();
      }
    }
}

class RemovalBegunRest : public StartupFixture {};

// What stays beside the application of a delivery part of which went, as the user changed the
// copies of some of its pictures, is no delivery: it is kept in a folder of its own beside the
// application, and a later start whose atlas in use is no longer whole does not take it in,
// though a folder of every series is still there.
TEST_F(RemovalBegunRest, WhatStaysOfADeliveryPartOfWhichWentIsNeverTakenIn) {
  makeInUseAndDelivered();
  for (const QString& series : seriesNames(3))
    for (int p = 2; p <= 6; ++p)
      writeFile(appFolder + "/Rar_Azodav/" + series + QString("/p%1.png").arg(p, 3, 10, QChar('0')),
                series.toUtf8() + " picture " + QByteArray::number(p));
  int unlinks = 0;
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (const int error = acrossDisks(step)) return error;
        if (step.startsWith("discard " + appFolder + "/") && ++unlinks == 5) killNow();
        return 0;
      },
      [&] { startUpQuitting(); }));
  for (const QString& series : seriesNames(3))
    writeFile(support + "/Rar_Azodav/" + series + "/p006.png", "the user's own");
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  const auto rest = snapshot(appFolder);
  ASSERT_EQ(restFolders().size(), 1) << shown(rest);
  const QString kept = "/" + restFolders()[0];
  for (const QString& series : seriesNames(3))
    ASSERT_TRUE(rest.contains(kept + "/Rar_Azodav/" + series + "/p006.png")) << shown(rest);
  ASSERT_FALSE(rest.contains(kept + "/Rar_Azodav/Series00/p001.png"));
  EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/Rar_Azodav"));
  EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"));

  ASSERT_TRUE(QDir(support + "/Rar_Azodav/Series01").removeRecursively());
  startUpQuitting();
  MoveSteps::setHook(nullptr);
  EXPECT_FALSE(ui.messages.join("|").contains("replaced the one in use"))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
  EXPECT_EQ(shown(snapshot(appFolder)), shown(rest));
}

INSTANTIATE_TEST_SUITE_P(
    UserChanges, RemovalBegun,
    testing::Values(Change{"a file added to the picture folder",
                           [](const QString& s) {
                             StartupFixture::writeFile(s + "/Rar_Azodav/notes.txt", "mine");
                           }},
                    Change{"a series of the user's own",
                           [](const QString& s) {
                             StartupFixture::writeFile(s + "/Rar_Azodav/Mine/p001.png",
                                                       "my picture");
                           }},
                    Change{"a picture rewritten",
                           [](const QString& s) {
                             StartupFixture::writeFile(s + "/Rar_Azodav/Series00/p001.png",
                                                       "rewritten");
                           }},
                    Change{"a -wal of no committed change beside the database",
                           [](const QString& s) {
                             StartupFixture::writeFile(s + "/ZorData.sqlite-wal",
                                                       QByteArray(32, '\0'));
                           }}),
    [](const testing::TestParamInfo<Change>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
