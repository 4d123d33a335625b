// Start-ups at the edges of taking a delivery in: what stays beside the application once it is
// taken in or found held, and what changes there later; a removal that fails otherwise than as on
// read-only media, or only after some of the delivery went; a removal cut off beside a new item
// of its name; and a cut move whose database under the move's name lists a series that has no
// folder. Each is driven through the start-up and judged by what the user is told and what the
// folders hold.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "atlasmove/MoveSteps.h"
#include "common/BoundedInput.h"
#include "common/FileTools.h"
#include "startup/StartupFixture.h"

namespace {

class StartupEdgeCases : public StartupFixture {
 protected:
  // A step as between two file systems, every removal beside the application failing with error
  // once the first allowed have gone (0: none fails).
  int acrossDisksFailing(const QString& step, int error, int allowed = 0) {
    if (const int e = acrossDisks(step)) return e;
    if (error == 0 || !step.startsWith("remove " + appFolder + "/")) return 0;
    return ++removals > allowed ? error : 0;
  }
  // The messages as one text a failure shows.
  std::string said() const { return ui.messages.join("|").toStdString(); }
  // The entries beside the application under a name a removal gives an item on its way out.
  QStringList privateBeside() const {
    return QDir(appFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter("divevazud-discard");
  }
  int removals = 0;
};

// Taken in from read-only media, the delivery stays beside the application, and the user deletes
// a picture of the atlas in use. A -wal with committed changes then comes beside the delivered
// database: the delivery is no longer what was taken in, so the next start judges it anew and says
// why it is not taken in, naming the -wal, and keeps the user's atlas as it is.
TEST_F(StartupEdgeCases, ACompanionThatComesBesideADeliveryTakenInHasItJudgedAnew) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString made = scratch.filePath("ZorData.sqlite");
  makeDatabaseWithUnmergedWal(made, seriesNames(3));
  makeAtlas(support);
  ASSERT_TRUE(QFile::copy(made, appFolder + "/ZorData.sqlite"));
  makeImages(appFolder + "/Rar_Azodav", 3);
  MoveSteps::setHook([this](const QString& step) { return acrossDisksFailing(step, EROFS); });
  EXPECT_TRUE(startUpQuitting().completed) << said();
  ASSERT_EQ(ui.messages.filter("lies where it cannot be removed").size(), 1) << said();
  // The atlas in use no longer holds the delivery byte for byte: only what the first start noted
  // of the delivery keeps it from being judged anew.
  ASSERT_TRUE(QFile::remove(support + "/Rar_Azodav/Series01/p001.png"));
  EXPECT_TRUE(startUpQuitting().completed) << said();
  EXPECT_TRUE(ui.messages.isEmpty()) << said();

  const QString database = appFolder + "/ZorData.sqlite";
  ASSERT_TRUE(QFile::copy(made + "-wal", database + "-wal"));
  const auto edited = snapshot(support);
  EXPECT_TRUE(startUpQuitting().completed) << said();
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(ui.messages,
            QStringList("The atlas delivered beside the application was not taken in: " + database +
                        " cannot be read yet, as " + database +
                        "-wal holds changes not yet merged into it. The atlas in use stays as it "
                        "is."))
      << said();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(edited)));
}

// A delivery the atlas in use holds byte for byte is found held at the first start. What the user
// then makes of the atlas in use (dots saved as the editing mode saves them, a picture deleted) is
// theirs: later starts say nothing, keep it, and put nothing aside.
TEST_F(StartupEdgeCases, WhatTheUserChangesBesideAHeldDeliveryStays) {
  const QString dots = "/Rar_Azodav/Series01/dd_Series01.xml";
  makeAtlas(appFolder, 3);
  writeFile(appFolder + dots, "<dots><label>Deltoid</label></dots>");
  QDir(support).removeRecursively();
  ASSERT_EQ(std::system(("cp -a '" + appFolder + "' '" + support + "'").toLocal8Bit().constData()),
            0);
  const auto delivered = snapshot(appFolder);
  EXPECT_TRUE(startUpQuitting().completed) << said();
  EXPECT_TRUE(ui.messages.isEmpty()) << said();

  ASSERT_TRUE(QFile::remove(support + "/Rar_Azodav/Series02/p001.png"));
  saveAsTheEditingModeDoes(support + dots, "<dots><label>Deltoideus</label></dots>");
  const auto edited = snapshot(support);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_TRUE(startUpQuitting().completed) << said();
    EXPECT_TRUE(ui.messages.isEmpty()) << said();
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(edited)));
    EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered));
  }
  EXPECT_TRUE(keptFolders("Replaced atlas ").isEmpty());
}

struct RemovalCase {
  const char* name;
  int error;
  int allowed;  // removals beside the application that go before the first fails
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RemovalFails : public StartupEdgeCases, public testing::WithParamInterface<RemovalCase> {};

// A removal from another disk that fails otherwise than as on read-only media (a disk error, a
// busy file), or that fails only once some of the delivery went: the delivery is taken in, and the
// user is told what stays beside the application and why, in the removal's own words, never that
// it all lies where it cannot be removed. Once part of it went, what stays is kept beside the
// application in a folder of its own, and what the message names is there.
TEST_P(RemovalFails, TheUserIsToldWhereTheRemovalStoppedAndWhy) {
  const RemovalCase& c = GetParam();
  makeInUseAndDelivered();
  const auto delivered = snapshot(appFolder);
  MoveSteps::setHook(
      [&](const QString& step) { return acrossDisksFailing(step, c.error, c.allowed); });
  EXPECT_TRUE(startUpQuitting().completed) << said();
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered))) << said();
  EXPECT_TRUE(ui.messages.filter("lies where it cannot be removed").isEmpty()) << said();
  // Once part of it went, what stays is kept beside the application in a folder of its own.
  const QStringList rest = restFolders();
  ASSERT_EQ(rest.size(), c.allowed > 0 ? 1 : 0) << shown(snapshot(appFolder)) << said();
  const QString keptIn = rest.isEmpty() ? appFolder : appFolder + "/" + rest[0];
  const QString images = appFolder + "/Rar_Azodav";
  const QString copied = "The copy of " + images + " is in the support folder, but removing " +
                         images + " stopped at " + keptIn + "/Rar_Azodav/";
  const QStringList told = ui.messages.filter(copied);
  ASSERT_EQ(told.size(), 1) << said();
  EXPECT_TRUE(told[0].contains(": " + FileTools::ErrorText(c.error) +
                               (rest.isEmpty() ? ", so what was not yet removed of it stays there."
                                               : ", so what was not yet removed of it is kept as " +
                                                     keptIn + "/Rar_Azodav.")))
      << said();
  // What it names is there after the start, and what went was the delivery's.
  const QString stoppedAt = told[0].mid(copied.size() - 1).section(':', 0, 0);
  EXPECT_TRUE(BoundedInput::entryExists(keptIn + "/Rar_Azodav" + stoppedAt))
      << stoppedAt.toStdString();
  const auto left = snapshot(keptIn);
  EXPECT_EQ(delivered.size() - left.size(), c.allowed) << shown(left);
  for (auto it = left.begin(); it != left.end(); ++it)
    EXPECT_EQ(it.value(), delivered.value(it.key())) << it.key().toStdString();
  if (!rest.isEmpty()) {
    EXPECT_EQ(QDir(appFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              rest);
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, RemovalFails,
                         testing::Values(RemovalCase{"a disk error", EIO, 0},
                                         RemovalCase{"a busy file", EBUSY, 0},
                                         RemovalCase{"refused after two went", EACCES, 2},
                                         RemovalCase{"read-only after two went", EROFS, 2}),
                         caseName<RemovalCase>);

struct CutCase {
  const char* name;
  const char* item;  // the source whose private name the start was killed before unlinking
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class RemovalCutBesideANewItem : public StartupEdgeCases,
                                 public testing::WithParamInterface<CutCase> {};

// A start killed just before it unlinked a source under the private name its removal gave it;
// then an item holding what the copy holds comes beside the application under that source's name
// (the pictures put back, a tool's empty journal). The next start finishes the move: what stands
// under the name goes as the source would, and nothing is left beside the application under a
// private name.
TEST_P(RemovalCutBesideANewItem, NothingStaysUnderAPrivateNameBesideTheApplication) {
  const QString item = GetParam().item;
  makeInUseAndDelivered();
  writeFile(appFolder + "/ZorData.sqlite-journal", "");
  const auto delivered = snapshot(appFolder);
  const QString discard = "discard " + appFolder + "/." + item + ".divevazud-discard";
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step == discard) ::kill(::getpid(), SIGKILL);
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }))
      << "no step " << discard.toStdString();
  ASSERT_EQ(privateBeside(), QStringList("." + item + ".divevazud-discard"));
  ASSERT_EQ(std::system(("cp -a '" + support + "/" + item + "' '" + appFolder + "/" + item + "'")
                            .toLocal8Bit()
                            .constData()),
            0);

  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
  EXPECT_TRUE(startUpQuitting().completed) << said();
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(privateBeside().isEmpty()) << shown(snapshot(appFolder)) << said();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered))) << said();
  EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder)) << said();
}

INSTANTIATE_TEST_SUITE_P(Startup, RemovalCutBesideANewItem,
                         testing::Values(CutCase{"the journal", "ZorData.sqlite-journal"},
                                         CutCase{"the pictures", "Rar_Azodav"}),
                         caseName<CutCase>);

// A copy from another disk of a delivery without companions, cut off before anything was put in
// place; the home then restored from a backup, on other inodes, with another atlas's database
// under the hidden name of the one brought, one that lists a series the delivered pictures have no
// folder for. No proof finds it, and by its name it is no whole atlas: it is not put in use, it
// stays with the move, and the user is told why.
TEST_F(StartupEdgeCases, ADatabaseFoundByNameWithoutASeriesFolderStaysWithTheMove) {
  makeInUseAndDelivered();
  const QString s = support + "/";
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step == "rename " + s + ".ZorData.sqlite.incoming to " + s + "ZorData.sqlite")
          ::kill(::getpid(), SIGKILL);
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  // Restored from a backup: every item on a new inode, the originals gone.
  restoreHomeFromCopy();
  const QString hidden = support + "/.ZorData.sqlite.incoming";
  ASSERT_TRUE(QFile::remove(hidden));
  makeDatabase(hidden, seriesNames(4));
  const QByteArray another = readFile(hidden);
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    ASSERT_FALSE(BoundedInput::entryExists(hidden + suffix)) << suffix;

  startUpQuitting();
  EXPECT_NE(readFile(support + "/ZorData.sqlite"), another) << said();
  const QStringList told = ui.messages.filter("The last move into the support folder");
  ASSERT_EQ(told.size(), 1) << said();
  EXPECT_TRUE(
      told[0].contains("lists the series Series03, which the Rar_Azodav beside it would "
                       "have no folder for"))
      << said();
  const QStringList unfinished = keptFolders("Unfinished move ");
  ASSERT_EQ(unfinished.size(), 1) << shown(snapshot(support)) << said();
  EXPECT_TRUE(told[0].contains(support + "/" + unfinished[0])) << said();
  const auto kept = snapshot(support + "/" + unfinished[0]);
  const QString anotherShown = QString::number(another.size()) + " " +
                               QCryptographicHash::hash(another, QCryptographicHash::Sha1).toHex();
  EXPECT_EQ(QStringList(kept.values()).filter(anotherShown).size(), 1) << shown(kept);
}

}  // namespace
