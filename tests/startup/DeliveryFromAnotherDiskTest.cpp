// A delivery beside the application on another disk is copied in, and removing its source is
// part of the move: a viewer killed at any step of that removal leaves a move the next start-up
// finishes, and the same delivery is never taken in twice, even when its source cannot go.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>
#include <atomic>
#include <cerrno>

#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class DeliveryFromAnotherDisk : public StartupFixture {
 protected:
  // The atlas in use, and a new one beside the application, with a -journal.
  void makeAtlases() {
    makeInUseAndDelivered();
    writeFile(support + "/ZorData.sqlite-shm", "old shm");
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
  }

  // A step as between two file systems: nothing renames out of the application folder; a
  // removal there fails with removing (0: it goes).
  int acrossDisks(const QString& step, int removing) const {
    if (const int error = StartupFixture::acrossDisks(step)) return error;
    return step.startsWith("remove " + appFolder + "/") ? removing : 0;
  }

  // A start taking the delivery in from another disk, killed at the kill-th step of removing it
  // from beside the application; false when the removal has fewer steps.
  bool killedAtRemoval(int kill) {
    int removals = 0;
    return killedDuring(
        [&](const QString& step) {
          if (step.startsWith("remove " + appFolder + "/") && ++removals == kill)
            ::kill(::getpid(), SIGKILL);
          return acrossDisks(step, 0);
        },
        [&] { startUpQuitting(); });
  }

  // The new atlas is in place whole, the old one kept once, and nothing is hidden but, where
  // the delivery stays beside the application, the note that it was taken in.
  void expectTakenIn(const QMap<QString, QString>& delivered, bool staysBeside = false) {
    const auto now = snapshot(support);
    EXPECT_EQ(shown(atlasOf(now)), shown(atlasOf(delivered)));
    EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
    EXPECT_EQ(hiddenInSupport(), staysBeside ? QStringList{DeliveryNotes::kHeld} : QStringList());
  }
};

// Killed at each step of the source's removal: the next start-up finishes the move, removing
// what is left of the source, starts with the new atlas, and a third start-up changes nothing.
TEST_F(DeliveryFromAnotherDisk, AKillAtAnyStepOfTheSourceRemovalIsFinishedOnce) {
  int killPoints = 0;
  for (int kill = 1;; ++kill) {
    SCOPED_TRACE("killed at removal step " + std::to_string(kill));
    ASSERT_LT(kill, 60);
    makeAtlases();
    const auto delivered = snapshot(appFolder);
    const bool killed = killedAtRemoval(kill);
    if (!killed) break;  // fewer steps than that
    ++killPoints;
    ASSERT_TRUE(QFileInfo::exists(support + "/" + SupportMoveRecord::kName));

    const App::OpenResult r = startUpQuitting();
    EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
    EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.messages.value(0).contains(
        "after all it brought had arrived, so it was finished: the new ZorData.sqlite, "
        "ZorData.sqlite-journal and Rar_Azodav are in place, and what was replaced was kept in "))
        << ui.messages.join("|").toStdString();
    EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder));
    expectTakenIn(delivered);

    const auto settled = snapshot(support);
    const App::OpenResult again = startUpQuitting();
    EXPECT_TRUE(again.completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(support)), shown(settled));
  }
  // The database, its journal, three series of pictures and the folders that hold them.
  EXPECT_GE(killPoints, 10);
}

// Killed as a source item goes, once it is under the name of its own its removal gives it and
// proven there: the next start-up finishes the move, knowing the item under that name for the
// one its copy holds, and leaves nothing beside the application; the same of the move's record.
TEST_F(DeliveryFromAnotherDisk, AKillJustBeforeAnItemIsUnlinkedIsFinishedOnce) {
  int killPoints = 0;
  // Every third item of the source, the first and the record among them.
  for (int kill = 1;; kill += 3) {
    SCOPED_TRACE("killed at unlink " + std::to_string(kill));
    ASSERT_LT(kill, 60);
    makeAtlases();
    const auto delivered = snapshot(appFolder);
    int unlinks = 0;
    const bool killed = killedDuring(
        [&](const QString& step) {
          if ((step.startsWith("discard " + appFolder + "/") ||
               step.startsWith("discard " + support + "/.")) &&
              ++unlinks == kill)
            ::kill(::getpid(), SIGKILL);
          return acrossDisks(step, 0);
        },
        [&] { startUpQuitting(); });
    if (!killed) break;
    ++killPoints;
    const App::OpenResult r = startUpQuitting();
    EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder));
    EXPECT_TRUE(hiddenInSupport().isEmpty()) << hiddenInSupport().join("|").toStdString();
    expectTakenIn(delivered);
    const auto settled = snapshot(support);
    EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(support)), shown(settled));
  }
  EXPECT_GE(killPoints, 4);
}

// A delivery whose source cannot be removed (read-only media) is taken in once: it stays, the
// user is told so and why, and later starts leave it alone.
TEST_F(DeliveryFromAnotherDisk, ASourceThatCannotBeRemovedStaysAndIsNotTakenInAgain) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step, EROFS); });
  EXPECT_TRUE(startUpQuitting().completed);
  const QString a = appFolder + "/";
  ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1);
  EXPECT_EQ(
      ui.messages,
      QStringList(
          {"The atlas delivered beside the application replaced the one in use. The replaced one "
           "was kept in " +
               support + "/" + keptFolders("Replaced atlas ")[0],
           "The atlas delivered beside the application, " + a + "ZorData.sqlite, " + a +
               "ZorData.sqlite-journal and " + a +
               "Rar_Azodav, lies where it cannot be removed (Read-only file system), so it stays "
               "there as delivered, and its copy is now the atlas in use. Later starts leave both "
               "alone until the delivery changes."}))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  expectTakenIn(delivered, true);

  // Later starts know what stays beside the application by the identities and times of
  // everything in it, and read none of it.
  const auto settled = snapshot(support);
  // Counted on the threads that read.
  std::atomic<int> picturesRead{0};
  SystemHooks::setRead([&](int fd, off_t, ssize_t) {
    if (SystemHooks::pathOf(fd).startsWith((a + "Rar_Azodav/").toUtf8())) ++picturesRead;
  });
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    picturesRead = 0;
    EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(support)), shown(settled));
    EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
    EXPECT_EQ(picturesRead, 0);
  }
  SystemHooks::setRead(nullptr);
  // Changed since, it is read again.
  writeFile(a + "Rar_Azodav/Series00/p002.png", "another picture");
  picturesRead = 0;
  SystemHooks::setRead([&](int fd, off_t, ssize_t) {
    if (SystemHooks::pathOf(fd).startsWith((a + "Rar_Azodav/").toUtf8())) ++picturesRead;
  });
  startUpQuitting();
  SystemHooks::setRead(nullptr);
  EXPECT_GT(picturesRead, 0);
}

// A delivery on read-only media, once taken in, leaves the atlas in use to the user while it is
// unchanged: a picture deleted there stays deleted, dots saved there as the editing mode saves
// them stay saved, and nothing is put aside. Only where the atlas in use is no longer whole is
// the delivery taken in again, as at a first start.
TEST_F(DeliveryFromAnotherDisk, WhatTheUserChangesInTheAtlasInUseStaysBesideAnUnchangedDelivery) {
  makeAtlases();
  const QString dots = "/Rar_Azodav/Series01/dd_Series01.xml";
  writeFile(appFolder + dots, "<dots><label>Deltoid</label></dots>");
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step, EROFS); });
  EXPECT_TRUE(startUpQuitting().completed);
  ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1);
  ASSERT_TRUE(QFile::remove(support + "/Rar_Azodav/Series01/p001.png"));
  saveAsTheEditingModeDoes(support + dots, "<dots><label>Deltoideus</label></dots>");
  const auto edited = snapshot(support);
  const auto delivered = snapshot(appFolder);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(support)), shown(edited));
    EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  }
  // A series folder gone from the atlas in use: no whole atlas is in use, and the delivery is
  // taken in as at a first start, the edited atlas kept.
  ASSERT_TRUE(QDir(support + "/Rar_Azodav/Series02").removeRecursively());
  EXPECT_TRUE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(ui.messages.value(0).startsWith(
      "The atlas delivered beside the application replaced the one in use."))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 2);
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series01/p001.png"),
            readFile(appFolder + "/Rar_Azodav/Series01/p001.png"));
}

// Killed once part of the delivery had gone from beside the application, after which the user
// edited a picture of the atlas in use that is still beside it too: the next start finishes the
// move and leaves the rest of the delivery, as its copy is no longer what was copied. That rest is
// the remnant of a delivery taken in: later starts neither refuse it as half an atlas nor take it
// in over the user's edit.
TEST_F(DeliveryFromAnotherDisk, TheRemnantOfADeliveryTakenInIsNotJudgedAnew) {
  for (int kill = 1;; ++kill) {
    SCOPED_TRACE("killed at removal step " + std::to_string(kill));
    ASSERT_LT(kill, 60);
    makeAtlases();
    const auto delivered = snapshot(appFolder);
    ASSERT_TRUE(killedAtRemoval(kill));
    // A picture still beside the application, once another has gone.
    const auto cut = snapshot(appFolder);
    const QStringList pictures = QStringList(cut.keys()).filter(QRegularExpression("\\.png$"));
    if (cut.size() == delivered.size() || pictures.isEmpty()) continue;
    writeFile(support + pictures[0], "edited in the atlas in use");
    MoveSteps::setHook([this](const QString& step) { return acrossDisks(step, 0); });
    EXPECT_TRUE(startUpQuitting().completed);
    const QString first = ui.messages.join("|");
    EXPECT_FALSE(first.contains("not taken in")) << first.toStdString();
    const auto settled = snapshot(support);
    const auto remnant = snapshot(appFolder);
    ASSERT_FALSE(remnant.isEmpty());
    expectLaterStartsLeaveAlone([&] { return startUpQuitting().completed; }, settled, remnant);
    MoveSteps::setHook(nullptr);
    EXPECT_EQ(readFile(support + pictures[0]), "edited in the atlas in use");
    EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
    break;
  }
}

// Killed as it began to remove the delivery, after which a picture of it was rewritten: the next
// start finishes the move, keeps the changed delivery whole, and takes it in; it tells only what
// happened last to the delivery, not that it stays beside the application.
TEST_F(DeliveryFromAnotherDisk, AChangedDeliveryTakenInAgainIsToldOnlyWhatHappenedLast) {
  makeAtlases();
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("remove " + appFolder + "/")) ::kill(::getpid(), SIGKILL);
        return acrossDisks(step, 0);
      },
      [&] { startUpQuitting(); }));
  writeFile(appFolder + "/Rar_Azodav/Series01/p001.png", "usr");
  const auto changed = snapshot(appFolder);
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step, 0); });
  EXPECT_TRUE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  ASSERT_EQ(ui.messages.size(), 2) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(
      ui.messages[0].contains("so it was finished: the new ZorData.sqlite, "
                              "ZorData.sqlite-journal and Rar_Azodav are in place"))
      << ui.messages[0].toStdString();
  EXPECT_FALSE(ui.messages[0].contains(appFolder)) << ui.messages[0].toStdString();
  EXPECT_TRUE(ui.messages[1].startsWith(
      "The atlas delivered beside the application replaced the one in use."))
      << ui.messages[1].toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(changed)));
  EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder));
}

// Two viewers started at once beside a delivery on read-only media: the one that takes it in
// does so once, and the other, deciding under the same lock whether the delivery is held, finds
// it taken in and says nothing untrue.
TEST_F(DeliveryFromAnotherDisk, TwoViewersAtOnceTakeADeliveryInOnce) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  std::fflush(nullptr);
  QList<pid_t> children;
  for (int viewer = 0; viewer < 2; ++viewer) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child != 0) {
      children << child;
      continue;
    }
    ::close(started[viewer == 0 ? 0 : 1]);
    bool told = false;
    MoveSteps::setHook([&](const QString& step) {
      // The first viewer lets the second start once it is copying.
      if (viewer == 0 && !told && step.startsWith("copy ")) {
        told = true;
        (void)!::write(started[1], "c", 1);
      }
      return acrossDisks(step, EROFS);
    });
    if (viewer == 1) {
      char c = 0;
      (void)!::read(started[0], &c, 1);
    }
    startUpQuitting();
    QFile said(root + "/said-" + QString::number(viewer));
    if (said.open(QIODevice::WriteOnly)) said.write(ui.messages.join("\n").toUtf8());
    said.close();
    ::_exit(0);
  }
  ::close(started[0]);
  ::close(started[1]);
  for (const pid_t child : children) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
  EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  const QString first = QString::fromUtf8(readFile(root + "/said-0"));
  const QString second = QString::fromUtf8(readFile(root + "/said-1"));
  EXPECT_TRUE(
      first.startsWith("The atlas delivered beside the application replaced the one in use."))
      << first.toStdString() << "|" << second.toStdString();
  // Nothing, or that the first was still at work when it looked.
  EXPECT_TRUE(second.isEmpty() || second.startsWith("Another viewer is still moving an atlas"))
      << second.toStdString();
}

// A delivered database changed just before it is removed, the last of its delivery: touched, it
// still holds what its copy holds and goes; rewritten with other bytes of the same size, its times
// put back, it stays beside the application, kept as the rest of the delivery, and the user is
// told so.
TEST_F(DeliveryFromAnotherDisk, ADatabaseChangedAsItIsRemovedStaysAndIsTold) {
  for (const bool rewritten : {false, true}) {
    SCOPED_TRACE(rewritten ? "rewritten" : "touched");
    makeAtlases();
    const auto delivered = snapshot(appFolder);
    const QString database = appFolder + "/ZorData.sqlite";
    const QByteArray other = QByteArray(readFile(database).size(), 'x');
    MoveSteps::setHook([&](const QString& step) {
      if (step == "check " + database) {
        struct stat st {};
        ::stat(QFile::encodeName(database).constData(), &st);
        if (rewritten) writeFile(database, other);
        const struct timespec times[2] = {st.st_atim,
                                          rewritten ? st.st_mtim : timespec{1000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(database).constData(), times, 0);
      }
      return acrossDisks(step, 0);
    });
    EXPECT_TRUE(startUpQuitting().completed);
    MoveSteps::setHook(nullptr);
    expectTakenIn(delivered);
    const QString left = "The copy of " + database + " is in the support folder, but " + database +
                         " changed during the move, so it was not removed: it is kept as " +
                         nowBeside(database) + ".";
    EXPECT_EQ(ui.messages.contains(left), rewritten) << ui.messages.join("|").toStdString();
    // The rest of the delivery went: what stays of it is kept beside the application as none.
    EXPECT_EQ(QDir(appFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              rewritten ? restFolders() : QStringList());
    if (rewritten) {
      EXPECT_EQ(readFile(nowBeside(database)), other);
      continue;
    }
    const auto settled = snapshot(support);
    EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(shown(snapshot(support)), shown(settled));
  }
}

// Every copied file and folder, and the support folder that holds them, is written to disk before
// the first source beside the application is removed.
TEST_F(DeliveryFromAnotherDisk, EveryCopyIsOnDiskBeforeItsSourceGoes) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  QStringList steps;
  MoveSteps::setHook([&](const QString& step) {
    steps << step;
    return acrossDisks(step, 0);
  });
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  MoveSteps::setHook(nullptr);
  expectTakenIn(delivered);
  const qsizetype firstRemoval =
      steps.indexOf(QRegularExpression("remove " + QRegularExpression::escape(appFolder) + "/.*"));
  ASSERT_GE(firstRemoval, 0) << steps.join("\n").toStdString();
  const QStringList syncedBefore =
      steps.mid(0, firstRemoval).filter(QRegularExpression("^sync ")).replaceInStrings("sync ", "");
  // What the copies are now: the delivered items in place, with everything in them.
  QStringList copied{support};
  for (auto it = delivered.begin(); it != delivered.end(); ++it) copied << support + it.key();
  for (const QString& path : copied)
    EXPECT_TRUE(syncedBefore.contains(path))
        << path.toStdString() << " not on disk before " << steps.value(firstRemoval).toStdString();
}

// A copy that cannot be written to disk keeps every source beside the application, and the user
// is told why.
TEST_F(DeliveryFromAnotherDisk, ACopyThatCannotBeWrittenToDiskKeepsEverySource) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  const QString failing = support + "/Rar_Azodav/Series01/p001.png";
  MoveSteps::setHook([&](const QString& step) {
    if (step == "sync " + failing) return EIO;
    return acrossDisks(step, 0);
  });
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  MoveSteps::setHook(nullptr);
  expectTakenIn(delivered);
  EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  EXPECT_TRUE(ui.messages.contains("The copy of " + appFolder +
                                   "/Rar_Azodav is in the support folder, but " + support +
                                   "/Rar_Azodav could not be written to disk: Input/output error, "
                                   "so " +
                                   appFolder + "/Rar_Azodav stays where it was."))
      << ui.messages.join("|").toStdString();
}

}  // namespace
