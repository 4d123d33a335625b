// A database is read as SQLite itself reads it: the journal or log beside it is looked at
// exactly, a database whose companions would change what it reads is refused at start-up, by a
// delivery and by Locate, and wherever a database goes, what SQLite keeps beside it goes too.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>

#include "app/SupportMove.h"
#include "common/RuntimeException.h"
#include "database/DatabaseMethods.h"
#include "startup/StartupFixture.h"

namespace {

// Runs sqlite3 on the database with the statements, then kills it where they end, as a writer
// that dies: what it has not committed stays in its journal or log.
void killedWriter(const QString& database, const QString& statements) {
  QProcess p;
  p.start("sqlite3", {database});
  ASSERT_TRUE(p.waitForStarted());
  p.write((statements + "\n.shell kill -9 $PPID\n").toUtf8());
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << p.readAllStandardError().toStdString();
}

// Runs sqlite3 on the database with the statements, to its end.
void writer(const QString& database, const QString& statements) {
  QProcess p;
  p.start("sqlite3", {database});
  ASSERT_TRUE(p.waitForStarted());
  p.write(statements.toUtf8());
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// An atlas database with enough objects that a change of them all spans many pages.
void makeBigAtlasDatabase(const QString& path) {
  StartupFixture::makeDatabase(path, StartupFixture::seriesNames(32));
  StartupFixture::alter(
      path, {"WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
             "INSERT INTO Universal (uID, u48) SELECT x, 'object number ' || x FROM n"});
}

const QString kRename = "UPDATE FolderInfo SET fdName = 'Renamed' WHERE fdName = 'Series00';";
const QString kSameSize = "UPDATE Universal SET u48 = upper(u48);";
const QString kGrow = "UPDATE Universal SET u48 = u48 || hex(randomblob(120));";

// A writer killed before its commit, with a cache so small that it had to write changed pages
// into the file: the file is half-written and its journal is hot.
void hotJournal(const QString& path, const QString& change) {
  makeBigAtlasDatabase(path);
  const QByteArray before = StartupFixture::readFile(path);
  killedWriter(path, "PRAGMA cache_size=1;\nBEGIN;\n" + kRename + "\n" + change);
  ASSERT_GT(QFileInfo(path + "-journal").size(), 0);
  ASSERT_NE(StartupFixture::readFile(path), before) << "no page was written before the kill";
}

void walMode(const QString& path) { writer(path, "PRAGMA journal_mode=WAL;\n"); }

// A writer in WAL mode killed after its commit, before any checkpoint.
void committedWal(const QString& path) {
  makeBigAtlasDatabase(path);
  walMode(path);
  killedWriter(path, "PRAGMA wal_autocheckpoint=0;\n" + kRename);
  ASSERT_GT(QFileInfo(path + "-wal").size(), 32);
}

// A writer in WAL mode that wrote its change into the file, then was killed with the log kept.
void checkpointedWal(const QString& path, bool keepShm) {
  makeBigAtlasDatabase(path);
  walMode(path);
  killedWriter(path, "PRAGMA wal_autocheckpoint=0;\n" + kRename + "\nPRAGMA wal_checkpoint;");
  ASSERT_GT(QFileInfo(path + "-wal").size(), 32);
  if (!keepShm) {
    ASSERT_TRUE(QFile::remove(path + "-shm"));
  }
}

// A writer in WAL mode that spilled frames of a change into the log and was killed before its
// commit.
void uncommittedWal(const QString& path) {
  makeBigAtlasDatabase(path);
  walMode(path);
  killedWriter(path, "PRAGMA cache_size=1;\nBEGIN;\n" + kRename + "\n" + kGrow);
  ASSERT_GT(QFileInfo(path + "-wal").size(), 32);
}

// A log with a committed change whose first frame no longer matches its checksum.
void brokenFirstFrame(const QString& path) {
  committedWal(path);
  QFile wal(path + "-wal");
  ASSERT_TRUE(wal.open(QIODevice::ReadWrite));
  ASSERT_TRUE(wal.seek(32 + 24 + 100));
  char c = 0;
  ASSERT_TRUE(wal.getChar(&c));
  ASSERT_TRUE(wal.seek(32 + 24 + 100));
  ASSERT_TRUE(wal.putChar(static_cast<char>(c ^ 0x5a)));
}

// A journal left after a commit, in a mode that keeps it: TRUNCATE leaves it empty, PERSIST with
// its header zeroed.
void committedJournal(const QString& path, const char* mode) {
  makeBigAtlasDatabase(path);
  writer(path, QString("PRAGMA journal_mode=%1;\n").arg(mode) + kRename + "\n");
  ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
}

// A sparse log of 64 GiB: nothing but zeros, or a real header and first frame in front.
void hugeSparseWal(const QString& path, bool realHead) {
  QByteArray head;
  if (realHead) {
    committedWal(path);
    head = StartupFixture::readFile(path + "-wal").left(32 + 24 + 4096);
  } else {
    makeBigAtlasDatabase(path);
  }
  QFile wal(path + "-wal");
  ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
  wal.write(head);
  ASSERT_TRUE(wal.resize(qint64(64) << 30));
}

enum class Expect { Read, Refused, NotMoved };

struct Case {
  const char* name;
  std::function<void(const QString& path)> make;
  Expect expect;
  // What the refusal says after the database's path; %1 is that path.
  const char* said = "";
};

const QString kHeldChange =
    " cannot be read yet, as %1-journal holds a change that was broken "
    "off and is not yet undone.";
const QString kHeldWal = " cannot be read yet, as %1-wal holds changes not yet merged into it.";
const QString kNotRegular = "%1-wal is not a regular file, so it cannot be moved with %1.";

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"a hot journal, rows the same size", [](const QString& p) { hotJournal(p, kSameSize); },
       Expect::Refused, "journal"},
      {"a hot journal, rows that grow so pages split",
       [](const QString& p) { hotJournal(p, kGrow); }, Expect::Refused, "journal"},
      {"a -wal with a committed change the file lacks", committedWal, Expect::Refused, "wal"},
      {"a -wal checkpointed but kept, with its -shm",
       [](const QString& p) { checkpointedWal(p, true); }, Expect::Read},
      {"a -wal checkpointed but kept, without its -shm",
       [](const QString& p) { checkpointedWal(p, false); }, Expect::Read},
      {"a -wal whose frames were never committed", uncommittedWal, Expect::Read},
      {"a -wal whose first frame's checksum fails", brokenFirstFrame, Expect::Read},
      {"a journal of size 0", [](const QString& p) { committedJournal(p, "TRUNCATE"); },
       Expect::Read},
      {"a journal whose header is zeroed", [](const QString& p) { committedJournal(p, "PERSIST"); },
       Expect::Read},
      {"a huge sparse -wal of zeros", [](const QString& p) { hugeSparseWal(p, false); },
       Expect::Read},
      {"a -wal that is a FIFO",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_EQ(::mkfifo(QFile::encodeName(p + "-wal").constData(), 0600), 0);
       },
       Expect::NotMoved},
      {"a -wal that links to /dev/zero",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QFile::link("/dev/zero", p + "-wal"));
       },
       Expect::NotMoved},
      {"a -wal that is a folder",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QDir().mkpath(p + "-wal"));
       },
       Expect::NotMoved},
  };
  return table;
}

QString refusal(const Case& c, const QString& path) {
  const QString said = QString(c.said) == "journal" ? kHeldChange
                       : QString(c.said) == "wal"   ? kHeldWal
                                                    : QString();
  return path + said.arg(path);
}

// The names of the database and its companions in a folder.
QStringList databaseItems(const QString& folder) {
  return QDir(folder).entryList({"ZorData.sqlite*"}, QDir::AllEntries | QDir::System | QDir::Hidden,
                                QDir::Name);
}

class Companions : public StartupFixture {};

// At start-up: a database whose companions would change what it reads gets the window that
// names the companion, with Locate; the others open. Nothing in the support folder changes.
TEST_F(Companions, StartUpReadsADatabaseAsSqliteItselfWould) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    makeImages(support + "/Rar_Azodav", 32);
    const QString database = support + "/ZorData.sqlite";
    c.make(database);
    const auto before = snapshot(support);
    ui.clear();
    ui.titles.clear();
    ui.locateShown.clear();
    QString page;
    ui.onSupportWindow = {[&](winSupportFiles* w) {
      page = w->htmlProblem->toPlainText();
      w->pbQuit->click();
    }};
    const App::OpenResult r = App::instance()->Event_Open();
    if (c.expect == Expect::Refused) {
      EXPECT_FALSE(r.completed);
      EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
      EXPECT_EQ(ui.locateShown, QList<bool>({true}));
      const QString companion = database + "-" + c.said;
      EXPECT_TRUE(page.contains("cannot be read yet: the file " + companion + " beside it holds"))
          << page.toStdString();
      EXPECT_FALSE(App::instance()->sqlDB.isOpen());
    } else {
      EXPECT_TRUE(r.completed) << page.toStdString();
      EXPECT_TRUE(ui.titles.isEmpty());
      EXPECT_TRUE(App::instance()->sqlDB.isOpen());
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    const auto after = snapshot(support);
    for (const QString& name : databaseItems(support))
      EXPECT_EQ(after.value("/" + name), before.value("/" + name)) << name.toStdString();
    EXPECT_EQ(databaseItems(support).size(), before.keys().filter("/ZorData.sqlite").size());
    App::instance()->sqlDB.close();
  }
}

// A delivery beside the application: a refused database moves nothing, in either folder; an
// accepted one arrives with its companions, and the one it replaces goes aside with its own.
TEST_F(Companions, ADeliveryTakesTheDatabaseInWithItsCompanionsOrNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    makeAtlas(support);
    // The atlas in use has a log of its own, checkpointed and kept.
    writeFile(support + "/ZorData.sqlite-shm", "old shm");
    makeImages(appFolder + "/Rar_Azodav", 32);
    const QString delivered = appFolder + "/ZorData.sqlite";
    c.make(delivered);
    const auto supportBefore = snapshot(support);
    const auto appBefore = snapshot(appFolder);
    const QStringList deliveredItems = databaseItems(appFolder);
    ui.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r = App::instance()->Event_Open();
    if (c.expect != Expect::Read) {
      const QString why =
          c.expect == Expect::Refused ? refusal(c, delivered) : QString(kNotRegular).arg(delivered);
      EXPECT_EQ(ui.messages,
                QStringList({"The atlas delivered beside the application was not taken in: " + why +
                             " The atlas in use stays as it is."}));
      EXPECT_EQ(snapshot(support), supportBefore);
      EXPECT_EQ(snapshot(appFolder), appBefore);
      EXPECT_TRUE(r.completed);
    } else {
      EXPECT_TRUE(r.completed);
      const auto supportAfter = snapshot(support);
      for (const QString& name : deliveredItems)
        EXPECT_EQ(supportAfter.value("/" + name), appBefore.value("/" + name))
            << name.toStdString();
      EXPECT_EQ(databaseItems(support), deliveredItems);
      EXPECT_TRUE(databaseItems(appFolder).isEmpty());
      const QStringList aside =
          QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
      ASSERT_EQ(aside.size(), 1);
      const QString kept = support + "/" + aside[0];
      EXPECT_EQ(databaseItems(kept), QStringList({"ZorData.sqlite", "ZorData.sqlite-shm"}));
      EXPECT_EQ(readFile(kept + "/ZorData.sqlite-shm"), "old shm");
    }
    App::instance()->sqlDB.close();
  }
}

// Locate: a refused database moves nothing, and says why; an accepted one arrives with its
// companions, and a stray companion already in the support folder is kept aside.
TEST_F(Companions, LocateTakesTheDatabaseInWithItsCompanionsOrNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    QDir(support).removeRecursively();
    QDir(root + "/Downloads").removeRecursively();
    makeImages(support + "/Rar_Azodav", 32);
    writeFile(support + "/ZorData.sqlite-journal", QByteArray(512, 'j'));
    const QString located = root + "/Downloads/ZorData.sqlite";
    c.make(located);
    const auto supportBefore = snapshot(support);
    const auto downloadsBefore = snapshot(root + "/Downloads");
    const QStringList locatedItems = databaseItems(root + "/Downloads");
    ui.clear();
    ui.titles.clear();
    const App::OpenResult r = startUpLocating(located);
    if (c.expect != Expect::Read) {
      const QString why =
          c.expect == Expect::Refused ? refusal(c, located) : QString(kNotRegular).arg(located);
      EXPECT_FALSE(r.completed);
      EXPECT_EQ(ui.messages, QStringList({why + " Nothing was moved."}));
      EXPECT_EQ(snapshot(support), supportBefore);
      EXPECT_EQ(snapshot(root + "/Downloads"), downloadsBefore);
    } else {
      EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
      const auto supportAfter = snapshot(support);
      for (const QString& name : locatedItems)
        EXPECT_EQ(supportAfter.value("/" + name), downloadsBefore.value("/" + name))
            << name.toStdString();
      EXPECT_EQ(databaseItems(support), locatedItems);
      EXPECT_TRUE(databaseItems(root + "/Downloads").isEmpty());
      const QStringList aside =
          QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs | QDir::NoDotAndDotDot);
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(readFile(support + "/" + aside[0] + "/ZorData.sqlite-journal"),
                QByteArray(512, 'j'));
    }
    App::instance()->sqlDB.close();
  }
}

// From another disk, Locate copies the database and its companions, checks them and removes
// them from there: none is left behind.
TEST_F(Companions, LocateFromAnotherDiskBringsTheCompanionsAlong) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  makeImages(support + "/Rar_Azodav", 32);
  const QString located = other.path() + "/ZorData.sqlite";
  checkpointedWal(located, true);
  const auto before = snapshot(other.path());
  const App::OpenResult r = startUpLocating(located);
  EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(snapshot(other.path()).isEmpty());
  const auto after = snapshot(support);
  for (const char* name : {"/ZorData.sqlite", "/ZorData.sqlite-wal", "/ZorData.sqlite-shm"})
    EXPECT_EQ(after.value(name), before.value(name)) << name;
  App::instance()->sqlDB.close();
}

// A group that cannot all be moved is not moved at all: when one item cannot be copied to the
// other disk, every source stays and every item already in the folder stays in place.
TEST_F(Companions, AGroupMovesWholeOrNotAtAll) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  if (!other.isValid()) GTEST_SKIP() << "no second file system";
  writeFile(other.path() + "/ZorData.sqlite", "new database");
  writeFile(other.path() + "/ZorData.sqlite-journal", "new journal");
  ASSERT_EQ(::mkfifo(QFile::encodeName(other.path() + "/ZorData.sqlite-wal").constData(), 0600), 0);
  writeFile(support + "/ZorData.sqlite", "old database");
  writeFile(support + "/ZorData.sqlite-shm", "old shm");
  const auto sourceBefore = snapshot(other.path());
  const auto supportBefore = snapshot(support);
  const QString source = other.path() + "/ZorData.sqlite";
  EXPECT_THROW(SupportMove::moveGroupInto({{source, "ZorData.sqlite"},
                                           {source + "-journal", "ZorData.sqlite-journal"},
                                           {source + "-wal", "ZorData.sqlite-wal"},
                                           {QString(), "ZorData.sqlite-shm"}},
                                          support, root + "/aside"),
               IOException);
  EXPECT_EQ(snapshot(other.path()), sourceBefore);
  EXPECT_EQ(snapshot(support), supportBefore);
  EXPECT_FALSE(QFileInfo::exists(root + "/aside"));
}

// A log too large to check is refused at once, saying so, and nothing is copied for it.
TEST_F(Companions, ALogTooLargeToCheckIsRefusedAtOnce) {
  const QString database = root + "/db/ZorData.sqlite";
  hugeSparseWal(database, true);
  EXPECT_EQ(DatabaseMethods::AtlasFault(database),
            "cannot be read yet, as " + database +
                "-wal may hold changes not yet merged into it, and it cannot be checked: with the "
                "database it holds more than 2 GiB");
}

}  // namespace
