// A move into the support folder cut off at any step (renames failing from there on, as when a
// folder turns read-only, or the viewer killed) is put right at the next start-up: the support
// folder holds a whole atlas again, the new one or the old one, each database with its
// companions, and a message says which.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cerrno>
#include <memory>
#include <sstream>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "platform/SpecialFolders.h"
#include "startup/StartupFixture.h"

namespace {

// Renames failing from a step on; the viewer killed at a step; or one step failing and the
// viewer killed while the move puts things back.
enum class Cut { RenamesFail, Killed, FailsThenKilled };
enum class Path { Delivery, Locate, LocateFromAnotherDisk };

struct CutCase {
  Path path;
  Cut cut;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << (c.path == Path::Delivery ? "delivery"
          : c.path == Path::Locate ? "locate"
                                   : "locate-disk")
      << (c.cut == Cut::Killed            ? "-killed"
          : c.cut == Cut::FailsThenKilled ? "-fails-then-killed"
                                          : "-renames-fail");
}

// The snapshot's entries as they are when they lie in its folder named prefix (such as "/kept").
QMap<QString, QString> under(const QMap<QString, QString>& all, const QString& prefix) {
  QMap<QString, QString> moved;
  for (auto it = all.begin(); it != all.end(); ++it) moved.insert(prefix + it.key(), it.value());
  return moved;
}

class CutMove : public StartupFixture, public testing::WithParamInterface<CutCase> {
 protected:
  // Where the atlas comes from: beside the application, or the folder Locate is given.
  QString from() const { return GetParam().path == Path::Delivery ? appFolder : downloads; }

  // The atlas in use and the one that is to replace it, with companions of their own.
  void makeAtlases() {
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    QDir(appFolder).mkpath(".");
    if (!downloads.isEmpty()) QDir(downloads).removeRecursively();
    if (GetParam().path == Path::LocateFromAnotherDisk) {
      other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
      downloads = other->path() + "/Downloads";
    } else {
      downloads = root + "/Downloads";
    }
    makeAtlas(support);
    writeFile(support + "/ZorData.sqlite-shm", "old shm");
    if (GetParam().path == Path::Delivery) {
      makeAtlas(appFolder);
      writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    } else {
      // Locate is offered for a database that cannot be read.
      stripUniversal(support + "/ZorData.sqlite");
      makeDatabase(downloads + "/ZorData.sqlite", seriesNames(32));
    }
    alter(from() + "/ZorData.sqlite", {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
    writeFile(from() + "/ZorData.sqlite-journal", "");
  }

  // Start-up as the user goes through it: the delivery is taken in, or Locate is given the
  // database; a support-files window shown otherwise is quit.
  App::OpenResult startUp() {
    ui.clear();
    ui.titles.clear();
    if (GetParam().path == Path::Delivery) {
      ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                            [](winSupportFiles* w) { w->pbQuit->click(); }};
      return App::instance()->Event_Open();
    }
    return startUpLocating(downloads + "/ZorData.sqlite");
  }

  // Start-up with the move cut off at step `step`; false when the move had fewer steps.
  bool cutAt(int step, const QMap<QString, QString>& supportBefore,
             const QMap<QString, QString>& fromBefore) {
    if (GetParam().cut == Cut::RenamesFail) {
      int steps = 0;
      MoveSteps::setHook([&](const QString&) { return ++steps >= step ? EACCES : 0; });
      const App::OpenResult r = startUp();
      MoveSteps::setHook(nullptr);
      App::instance()->sqlDB.close();
      if (steps < step) return false;
      // A move that fails ends no start-up with a failure report, and what it says is true of
      // the folders as it leaves them.
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_TRUE(ui.reports.isEmpty()) << ui.reports.join("|").toStdString();
      expectMessagesTrue(supportBefore, fromBefore);
      return true;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      int steps = 0;
      const bool failFirst = GetParam().cut == Cut::FailsThenKilled;
      const int killAt = failFirst ? step + 3 : step;
      MoveSteps::setHook([&](const QString&) {
        if (++steps >= killAt) ::kill(::getpid(), SIGKILL);
        return failFirst && steps == step ? EACCES : 0;
      });
      startUp();
      ::_exit(steps >= step ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return false;
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                (GetParam().cut == Cut::FailsThenKilled && WIFEXITED(status)));
    return true;
  }

  QString downloads;
  std::unique_ptr<QTemporaryDir> other;
};

TEST_P(CutMove, TheNextStartUpFinishesOrUndoesIt) {
  if (GetParam().path == Path::LocateFromAnotherDisk) {
    QTemporaryDir probe(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
    if (!probe.isValid()) GTEST_SKIP() << "no second file system";
  }
  int finished = 0, undone = 0;
  for (int step = 1;; ++step) {
    SCOPED_TRACE("cut at step " + std::to_string(step));
    ASSERT_LT(step, 100);
    makeAtlases();
    const auto supportBefore = snapshot(support);
    const auto fromBefore = snapshot(from());
    if (!cutAt(step, supportBefore, fromBefore)) break;
    const bool recorded = QFileInfo::exists(support + "/" + SupportMoveRecord::kName);

    // The next start-up, with nothing failing any more.
    ui.clear();
    ui.titles.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                          [](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r = App::instance()->Event_Open();
    const bool open = App::instance()->sqlDB.isOpen();
    App::instance()->sqlDB.close();
    const QStringList told = ui.messages.filter("The last move into the support folder");
    const auto supportAfter = snapshot(support);
    const auto fromAfter = snapshot(from());
    // Nothing is left under a hidden name, nor a record.
    for (const QString& name : supportAfter.keys())
      EXPECT_FALSE(QFileInfo(name).fileName().startsWith('.')) << name.toStdString();

    const QStringList kept =
        QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
    const bool isNew = !kept.isEmpty();
    if (isNew) {
      // The new atlas is in place whole, and the old one whole in the folder it was kept in.
      ASSERT_EQ(kept.size(), 1);
      const bool delivery = GetParam().path == Path::Delivery;
      EXPECT_EQ(shown(below(supportAfter, "/ZorData.sqlite")),
                shown(below(fromBefore, "/ZorData.sqlite")));
      EXPECT_EQ(shown(below(supportAfter, "/Rar_Azodav")),
                shown(below(delivery ? fromBefore : supportBefore, "/Rar_Azodav")));
      const QString aside = "/" + kept[0];
      EXPECT_EQ(
          shown(below(supportAfter, aside + "/")),
          shown(under(delivery ? atlasOf(supportBefore) : below(supportBefore, "/ZorData.sqlite"),
                      aside)));
      // Only a copy from another disk can leave anything of its source, which the move then
      // only ever removed from; a source left is told by the start-up that settles the move.
      const bool copyLeft = GetParam().path == Path::LocateFromAnotherDisk && !fromAfter.isEmpty();
      if (GetParam().path != Path::LocateFromAnotherDisk) {
        EXPECT_TRUE(fromAfter.isEmpty());
      }
      for (auto it = fromAfter.begin(); it != fromAfter.end(); ++it)
        EXPECT_EQ(it.value(), fromBefore.value(it.key())) << it.key().toStdString();
      if (copyLeft && recorded) {
        EXPECT_TRUE(told.size() == 1 && told[0].contains(downloads + "/ZorData.sqlite"))
            << told.join("|").toStdString();
      }
      EXPECT_TRUE(r.completed);
      EXPECT_TRUE(open);
    } else {
      // The old atlas is as it was, and what was to come is back where it was.
      EXPECT_EQ(shown(supportAfter), shown(supportBefore));
      EXPECT_EQ(shown(fromAfter), shown(fromBefore));
      EXPECT_FALSE(r.completed);
    }
    // A delivery put back is taken in again by the same start-up, which then tells only that;
    // Locate is only offered.
    const bool putBack =
        told.size() == 1 &&
        told[0].endsWith(
            "so it was undone: the support folder holds what it held before. This "
            "start then took in the atlas delivered beside the application, which is "
            "now the atlas in use.") &&
        ui.messages.indexOf(told[0]) + 1 < ui.messages.size() &&
        ui.messages[ui.messages.indexOf(told[0]) + 1].startsWith(
            "The atlas delivered beside the application replaced the one in use.");
    if (!recorded) {
      EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
    } else if (GetParam().path == Path::Delivery) {
      ASSERT_EQ(told.size(), 1);
      EXPECT_TRUE(putBack || told[0].contains("so it was finished: the new ZorData.sqlite, "
                                              "ZorData.sqlite-journal and Rar_Azodav are in place"))
          << told[0].toStdString();
    } else {
      ASSERT_EQ(told.size(), 1);
      EXPECT_TRUE(isNew ? told[0].contains("so it was finished: the new ZorData.sqlite and "
                                           "ZorData.sqlite-journal are in place")
                        : told[0].contains("so it was undone: the support folder holds what it "
                                           "held before, and " +
                                           downloads + "/ZorData.sqlite and " + downloads +
                                           "/ZorData.sqlite-journal are back where they were."))
          << told[0].toStdString();
    }
    if (recorded) (putBack || !isNew ? undone : finished)++;
  }
  // Both ways were taken, depending on the step.
  EXPECT_GT(finished, 0);
  EXPECT_GT(undone, 0);
}

class CutMoveRecord : public StartupFixture {};

// A record of the form moves write, its check line made for what it says.
QByteArray recordText(const QByteArray& body) {
  return body + "check " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() +
         "\n";
}

QByteArray hex(const QString& text) { return QFile::encodeName(text).toHex(); }

// An item line as a move writes it, with a source, all arrived.
QByteArray itemLine(const QString& name, const QString& source, const QString& staging,
                    const QString& old) {
  return "item 0 " + hex(name) + " " + hex(source) + " " + hex(staging) + " " + hex(old) +
         " 1:2:100000:5:7 - -\n";
}

// A record that cannot be used, whatever makes it so, is refused with a clear message and kept,
// with what lies under the hidden names a move gives, in a folder of the support folder:
// start-up reads no more than it bounds, waits on nothing, changes nothing else, and goes on
// with the atlas in use; a later delivery is taken in.
TEST_F(CutMoveRecord, ARecordThatCannotBeUsedIsKeptAsideAndChangesNothingElse) {
  const QString db = "ZorData.sqlite";
  const QByteArray head = "divevazud move record 2\nphase placing\naside -\n";
  const QByteArray good =
      head + itemLine(db, root + "/app/" + db, "." + db + ".incoming", "." + db + ".old");
  struct RecordCase {
    const char* name;
    std::function<void(const QString& path)> make;
    QString why;  // after the record's path
  };
  const auto text = [](const QByteArray& bytes) {
    return [bytes](const QString& p) { writeFile(p, bytes); };
  };
  const std::vector<RecordCase> cases = {
      {"a FIFO",
       [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       " is not a regular file"},
      {"a link to a record",
       [&](const QString& p) {
         writeFile(root + "/elsewhere", recordText(good));
         ASSERT_TRUE(QFile::link(root + "/elsewhere", p));
       },
       " is a link"},
      {"too large", text(QByteArray(65 * 1024, 'x')), " is too large to be a record of a move"},
      {"not a record", text("hello"), " is no record of a move this viewer knows"},
      {"of the first form",
       text("divevazud move record 1\nphase placing\naside -\nitem 0 1 " + hex(db) + " - " +
            hex("." + db + ".incoming") + " " + hex("." + db + ".old") + "\n"),
       " is no record of a move this viewer knows"},
      {"its copied flag flipped",
       [&](const QString& p) {
         QByteArray bytes = recordText(good);
         bytes.replace("\nitem 0 ", "\nitem 1 ");
         writeFile(p, bytes);
       },
       " is damaged: its check does not match what it says"},
      {"an item no move brings",
       text(recordText(head + itemLine("notes.txt", root + "/app/notes.txt", ".notes.txt.incoming",
                                       ".notes.txt.old"))),
       " names an item notes.txt that no move brings"},
      {"a hidden name outside the folder",
       text(recordText(head + itemLine(db, root + "/app/" + db, "../../victim", "../../victim"))),
       " gives ZorData.sqlite a hidden name no move gives"},
      {"a source with ..",
       text(recordText(
           head + itemLine(db, root + "/app/../" + db, "." + db + ".incoming", "." + db + ".old"))),
       " names " + root + "/app/../" + db + " as where ZorData.sqlite came from"},
      {"a source of another name",
       text(recordText(head +
                       itemLine(db, root + "/victim", "." + db + ".incoming", "." + db + ".old"))),
       " names " + root + "/victim as where ZorData.sqlite came from"},
      {"a relative source",
       text(
           recordText(head + itemLine(db, "app/" + db, "." + db + ".incoming", "." + db + ".old"))),
       " names app/" + db + " as where ZorData.sqlite came from"},
      {"aside elsewhere",
       text(recordText("divevazud move record 2\nphase placing\naside " +
                       hex(root + "/elsewhere/new/folders") + "\n" + good.mid(head.size()))),
       " names " + root + "/elsewhere/new/folders as where replaced items go"},
      {"aside not a kept atlas",
       text(recordText("divevazud move record 2\nphase placing\naside " + hex("Rar_Azodav") + "\n" +
                       good.mid(head.size()))),
       " names Rar_Azodav as where replaced items go"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    QDir(appFolder).mkpath(".");
    makeAtlas(support);
    writeFile(root + "/victim", "victim");
    writeFile(root + "/sibling/notes.txt", "mine");
    const QString record = support + "/" + SupportMoveRecord::kName;
    c.make(record);
    auto expected = snapshot(root);
    ui.clear();
    const App::OpenResult r = App::instance()->Event_Open();
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    App::instance()->sqlDB.close();
    const QStringList kept =
        QDir(support).entryList({"Unfinished move *"}, QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(kept.size(), 1);
    if (kept.size() != 1) continue;
    const QString folder = support + "/" + kept[0];
    EXPECT_EQ(ui.messages,
              QStringList({"The last move into the support folder " + support +
                           " was cut off, and its record cannot be used: " + record + c.why +
                           ". It is kept in " + folder +
                           ". Nothing else was changed. Look through that folder and keep what "
                           "you need of it; later moves into the support folder go on."}))
        << ui.messages.join("|").toStdString();
    // Only the record moved, into that folder; everything else is as it was.
    const QString inSupport = "/data/" + QString(SpecialFolders::kAppIdentifier) + "/";
    expected.insert(inSupport + kept[0], "40000");
    expected.insert(inSupport + kept[0] + "/record of the move",
                    expected.take(inSupport + SupportMoveRecord::kName));
    EXPECT_EQ(shown(snapshot(root)), shown(expected));
  }

  // Hidden items a move gives its names to are kept with the record, and a later delivery goes
  // on.
  QDir(support).removeRecursively();
  makeAtlas(support);
  writeFile(support + "/" + SupportMoveRecord::kName, "hello");
  writeFile(support + "/.ZorData.sqlite.incoming", "the only copy");
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const auto delivered = snapshot(appFolder);
  ui.clear();
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  App::instance()->sqlDB.close();
  const QStringList kept =
      QDir(support).entryList({"Unfinished move *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(
      ui.messages.value(0).contains(", with what lay under hidden names beside it: "
                                    "ZorData.sqlite (brought in)."))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/" + kept[0] + "/ZorData.sqlite (brought in)"), "the only copy");
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered)));
  EXPECT_TRUE(snapshot(appFolder).isEmpty());
}

// A start-up that cannot put a cut move right either (renames still failing) says so and changes
// nothing, one beside a move under way leaves it alone, and a later one that can, puts it right.
TEST_F(CutMoveRecord, AMoveThatCannotBePutRightYetWaitsForALaterStartUp) {
  makeAtlas(support);
  makeAtlas(appFolder);
  writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
  const auto appBefore = snapshot(appFolder);
  // Renames fail once the old database has been set aside (the sixth step).
  int steps = 0;
  MoveSteps::setHook([&](const QString&) { return ++steps >= 6 ? EACCES : 0; });
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                        [](winSupportFiles* w) { w->pbQuit->click(); }};
  App::instance()->Event_Open();
  ASSERT_TRUE(QFileInfo::exists(support + "/" + SupportMoveRecord::kName));
  const auto cut = snapshot(support);
  ASSERT_FALSE(QFileInfo::exists(support + "/ZorData.sqlite"));

  MoveSteps::setHook([](const QString&) { return EACCES; });
  ui.clear();
  ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                        [](winSupportFiles* w) { w->pbQuit->click(); }};
  EXPECT_FALSE(App::instance()->Event_Open().completed);
  const QStringList told = ui.messages.filter("The last move into the support folder");
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], "The last move into the support folder " + support +
                         " was cut off, and it could not be finished now: Setting aside the old "
                         "Rar_Azodav failed: Permission denied. What it moved lies under hidden "
                         "names in " +
                         support +
                         ": .Rar_Azodav.incoming, .ZorData.sqlite.incoming and "
                         ".ZorData.sqlite.old. The next start tries again.");
  EXPECT_EQ(shown(snapshot(support)), shown(cut));

  // While another viewer holds the folder, its move is under way, not cut off: nothing is touched.
  MoveSteps::setHook(nullptr);
  {
    const int held = ::open(QFile::encodeName(support).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ui.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                          [](winSupportFiles* w) { w->pbQuit->click(); }};
    EXPECT_FALSE(App::instance()->Event_Open().completed);
    EXPECT_TRUE(ui.messages.filter("The last move into the support folder").isEmpty());
    EXPECT_EQ(shown(snapshot(support)), shown(cut));
    ::close(held);
  }

  ui.clear();
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
  EXPECT_EQ(ui.messages.filter("so it was finished").size(), 1);
  const auto after = snapshot(support);
  EXPECT_EQ(shown(atlasOf(after)), shown(atlasOf(appBefore)));
  EXPECT_TRUE(snapshot(appFolder).isEmpty());
  App::instance()->sqlDB.close();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, CutMove,
    testing::Values(CutCase{Path::Delivery, Cut::RenamesFail}, CutCase{Path::Delivery, Cut::Killed},
                    CutCase{Path::Delivery, Cut::FailsThenKilled},
                    CutCase{Path::Locate, Cut::RenamesFail}, CutCase{Path::Locate, Cut::Killed},
                    CutCase{Path::Locate, Cut::FailsThenKilled},
                    CutCase{Path::LocateFromAnotherDisk, Cut::RenamesFail},
                    CutCase{Path::LocateFromAnotherDisk, Cut::Killed},
                    CutCase{Path::LocateFromAnotherDisk, Cut::FailsThenKilled}),
    [](const testing::TestParamInfo<CutCase>& info) {
      std::ostringstream os;
      PrintTo(info.param, &os);
      std::string name = os.str();
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
