// A database is read as SQLite itself reads it: the journal or log beside it is looked at
// exactly, a database whose companions would change what it reads is refused at start-up, by a
// delivery and by Locate, and wherever a database goes, what SQLite keeps beside it goes too.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtEndian>
#include <csignal>

#include "atlasmove/SupportMove.h"
#include "common/FolderLock.h"
#include "common/RuntimeException.h"
#include "database/DatabaseMethods.h"
#include "database/SqliteCompanions.h"
#include "startup/StartupFixture.h"
#include "support/SqliteWriter.h"

namespace {

// Runs sqlite3 on the database with the statements, then kills it where they end, as a writer
// that dies: what it has not committed stays in its journal or log.
void killedWriter(const QString& database, const QString& statements) {
  const QString failed = SqliteWriter::runKilled(database, statements);
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
}

// Runs sqlite3 on the database with the statements, to its end.
void writer(const QString& database, const QString& statements) {
  const QString failed = SqliteWriter::run(database, statements);
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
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

const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");

QByteArray be32(quint32 v) {
  QByteArray b(4, '\0');
  qToBigEndian(v, b.data());
  return b;
}

constexpr quint32 kNonce = 0x1234567;

// Replaces the database's journal with a journal header alone (no page records) that gives the
// database's present page count as its size before the change, and count as its number of
// records.
void headerOnlyJournal(const QString& path, quint32 count = 0) {
  const QByteArray head = StartupFixture::readFile(path).left(100);
  const quint32 pageSize = qFromBigEndian<quint16>(head.constData() + 16);
  const quint32 pages = qFromBigEndian<quint32>(head.constData() + 28);
  QByteArray journal =
      kJournalMagic + be32(count) + be32(kNonce) + be32(pages) + be32(512) + be32(pageSize);
  journal.append(QByteArray(512 - journal.size(), '\0'));
  StartupFixture::writeFile(path + "-journal", journal);
}

// A journal whose header gives count records, followed by one record: the database's last page
// with its bytes changed, under a checksum that holds or not. Rolling it back changes what SQLite
// reads.
void journalWithRecord(const QString& path, quint32 count, bool checksumHolds) {
  headerOnlyJournal(path, count);
  const QByteArray file = StartupFixture::readFile(path);
  const int pageSize = qFromBigEndian<quint16>(file.constData() + 16);
  const int pages = static_cast<int>(file.size() / pageSize);
  QByteArray page = file.mid((pages - 1) * pageSize, pageSize);
  for (int i = 100; i < pageSize - 100; ++i) page[i] = static_cast<char>(page[i] ^ 0x55);
  // SQLite's journal checksum: the nonce plus every 200th byte, from the end.
  quint32 sum = checksumHolds ? kNonce : kNonce + 1;
  for (int i = pageSize - 200; i > 0; i -= 200) sum += static_cast<quint8>(page[i]);
  QFile journal(path + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::Append));
  journal.write(be32(pages) + page + be32(sum));
}

// A log of the header the committed one begins with, naming another version of the format, its
// checksum made anew, cut to length bytes.
void logOfAnotherVersion(const QString& path, int length) {
  committedWal(path);
  QByteArray log = StartupFixture::readFile(path + "-wal").left(length);
  qToBigEndian<quint32>(3007001, log.data() + 4);
  const bool bigEndianWords = (log[3] & 1) != 0;
  quint32 s0 = 0;
  quint32 s1 = 0;
  for (int i = 0; i < 24; i += 8) {
    const auto word = [&](int at) {
      return bigEndianWords ? qFromBigEndian<quint32>(log.constData() + at)
                            : qFromLittleEndian<quint32>(log.constData() + at);
    };
    s0 += word(i) + s1;
    s1 += word(i + 4) + s0;
  }
  qToBigEndian(s0, log.data() + 24);
  qToBigEndian(s1, log.data() + 28);
  StartupFixture::writeFile(path + "-wal", log);
}

// Puts what made makes in place of the database's -shm, SQLite's index of its log.
void replaceShm(const QString& path, const std::function<void(const QString& shm)>& made) {
  QFile::remove(path + "-shm");
  made(path + "-shm");
}

// A file a killed writer grew by pages beyond the page count its header still gives, with a
// journal that holds nothing but its header: rolling back cuts the file to that count.
void grownPastItsHeader(const QString& path) {
  makeBigAtlasDatabase(path);
  headerOnlyJournal(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write(QByteArray(3 * 4096, 'x'));
}

// A file outside the database's folder that a journal may name.
QString canaryOf(const QString& database) {
  return QFileInfo(database).absolutePath() + "/../canary-" + QFileInfo(database).dir().dirName();
}
const QByteArray kCanary = "canary: a file of the user's that no check may touch";

// Ends the database's journal with a record naming a super-journal, as SQLite writes one when a
// change spans several databases.
void nameSuperJournal(const QString& database, const QString& superJournal) {
  const QByteArray name = QFile::encodeName(superJournal);
  quint32 sum = 0;
  for (const char c : name) sum += static_cast<quint32>(static_cast<int>(c));
  QFile journal(database + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::Append));
  journal.write(be32(0x40000000u / 4096 + 1) + name + be32(name.size()) + be32(sum) +
                kJournalMagic);
}

enum class Expect { Read, Refused, Unreadable, NotMoved };

struct Case {
  const char* name;
  std::function<void(const QString& path)> make;
  Expect expect;
  // Refused: which companion holds the change ("journal" or "wal"); Unreadable: what is wrong
  // with the companion, after its path; NotMoved: the suffix of the companion that cannot be
  // moved.
  const char* said = "";
  // A canary file outside the folder that must keep its bytes.
  bool canary = false;
};

const QString kHeldChange =
    " cannot be read yet, as %1-journal holds a change that was broken "
    "off and is not yet undone.";
const QString kHeldWal = " cannot be read yet, as %1-wal holds changes not yet merged into it.";
const QString kNotMovable = "%1%2 is not a regular file, so it cannot be moved with %1.";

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
       Expect::Unreadable, "-wal is a FIFO, not a regular file"},
      {"a -wal that links to /dev/zero",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QFile::link("/dev/zero", p + "-wal"));
       },
       Expect::Unreadable, "-wal is a device, not a regular file"},
      {"a -wal that is a folder",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QDir().mkpath(p + "-wal"));
       },
       Expect::Unreadable, "-wal is a folder, not a file"},
      {"a -journal that is a folder beside a half-written file",
       [](const QString& p) {
         hotJournal(p, kSameSize);
         ASSERT_TRUE(QFile::remove(p + "-journal"));
         ASSERT_TRUE(QDir().mkpath(p + "-journal"));
       },
       Expect::Unreadable, "-journal is a folder, not a file"},
      {"a -journal that links to nothing",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QFile::link(p + "-gone", p + "-journal"));
       },
       Expect::Unreadable, "-journal is a link to %1-gone, which does not exist"},
      {"a -shm that is a folder",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         ASSERT_TRUE(QDir().mkpath(p + "-shm"));
       },
       Expect::NotMoved, "-shm"},
      {"a file longer than its header says, with a journal of its header alone", grownPastItsHeader,
       Expect::Read},
      {"a hot journal naming a super-journal that exists",
       [](const QString& p) {
         hotJournal(p, kSameSize);
         StartupFixture::writeFile(canaryOf(p), kCanary);
         nameSuperJournal(p, QFileInfo(canaryOf(p)).absoluteFilePath());
       },
       Expect::Refused, "journal", true},
      {"a journal naming a super-journal that is gone",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         headerOnlyJournal(p);
         nameSuperJournal(p, QFileInfo(canaryOf(p)).absoluteFilePath() + "-gone");
       },
       Expect::Read},
      // SQLite deletes the spent journal and applies the log.
      {"a hot journal naming a super-journal that is gone, beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         headerOnlyJournal(p);
         nameSuperJournal(p, QFileInfo(canaryOf(p)).absoluteFilePath() + "-gone");
       },
       Expect::Refused, "wal"},
      // SQLite opens neither through a link.
      {"a -journal that links to a journal whose header is zeroed",
       [](const QString& p) {
         committedJournal(p, "PERSIST");
         ASSERT_TRUE(QFile::rename(p + "-journal", p + ".kept-journal"));
         ASSERT_TRUE(QFile::link(p + ".kept-journal", p + "-journal"));
       },
       Expect::Unreadable, "-journal is a link to %1.kept-journal, not a regular file"},
      {"a -wal that links to a log with no commit",
       [](const QString& p) {
         uncommittedWal(p);
         ASSERT_TRUE(QFile::rename(p + "-wal", p + ".kept-wal"));
         ASSERT_TRUE(QFile::link(p + ".kept-wal", p + "-wal"));
       },
       Expect::Unreadable, "-wal is a link to %1.kept-wal, not a regular file"},
      // Where SQLite reads a log it maps the log's index, and never through a link.
      {"a -shm that is a FIFO beside a -wal checkpointed but kept",
       [](const QString& p) {
         checkpointedWal(p, true);
         replaceShm(p, [](const QString& shm) {
           ASSERT_EQ(::mkfifo(QFile::encodeName(shm).constData(), 0600), 0);
         });
       },
       Expect::Unreadable, "-shm is a FIFO, not a regular file"},
      {"a -shm that links to a file beside a -wal whose frames were never committed",
       [](const QString& p) {
         uncommittedWal(p);
         StartupFixture::writeFile(p + ".kept-shm", QByteArray(32768, '\0'));
         replaceShm(p, [&](const QString& shm) { ASSERT_TRUE(QFile::link(p + ".kept-shm", shm)); });
       },
       Expect::Unreadable, "-shm is a link to %1.kept-shm, not a regular file"},
      {"a -shm that is a folder, in a database written with a log and none beside it",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         walMode(p);
         ASSERT_TRUE(QDir().mkpath(p + "-shm"));
       },
       Expect::Unreadable, "-shm is a folder, not a file"},
      // Without a log SQLite reads, the index is never opened.
      {"a -shm that is a FIFO beside an empty -wal",
       [](const QString& p) {
         makeBigAtlasDatabase(p);
         StartupFixture::writeFile(p + "-wal", QByteArray());
         ASSERT_EQ(::mkfifo(QFile::encodeName(p + "-shm").constData(), 0600), 0);
       },
       Expect::NotMoved, "-shm"},
      // SQLite reads the version of a log longer than its header, however short.
      {"a -wal shorter than one frame whose header names another version",
       [](const QString& p) { logOfAnotherVersion(p, 40); }, Expect::Unreadable,
       "-wal is a log of version 3007001, which SQLite does not read"},
      {"a -wal with a committed change whose header names another version",
       [](const QString& p) { logOfAnotherVersion(p, 1 << 20); }, Expect::Unreadable,
       "-wal is a log of version 3007001, which SQLite does not read"},
      {"a -wal of its header alone that names another version",
       [](const QString& p) { logOfAnotherVersion(p, 32); }, Expect::Read},
      // SQLite discards a journal that holds nothing to undo, and applies the log.
      {"a journal of its header alone beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         headerOnlyJournal(p);
       },
       Expect::Refused, "wal"},
      {"a journal of bytes that are no journal beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         StartupFixture::writeFile(p + "-journal", QByteArray(512, 'j'));
       },
       Expect::Refused, "wal"},
      {"a journal whose header counts none of its records beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         journalWithRecord(p, 0, true);
       },
       Expect::Refused, "wal"},
      {"a journal whose record fails its checksum beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         journalWithRecord(p, 1, false);
       },
       Expect::Refused, "wal"},
      {"a hot journal beside a -wal with a committed change",
       [](const QString& p) {
         committedWal(p);
         journalWithRecord(p, 1, true);
       },
       Expect::Refused, "journal"},
  };
  return table;
}

// What a delivery or Locate says of the case's database at path.
QString refusal(const Case& c, const QString& path) {
  switch (c.expect) {
    case Expect::Refused:
      return path + (QString(c.said) == "journal" ? kHeldChange : kHeldWal).arg(path);
    case Expect::Unreadable:
      return path + " cannot be read, as " + path + QString(c.said).replace("%1", path) + ".";
    case Expect::NotMoved:
      return kNotMovable.arg(path, c.said);
    case Expect::Read:
      break;
  }
  return {};
}

void expectCanaryKept(const Case& c, const QString& database) {
  if (c.canary) {
    EXPECT_EQ(StartupFixture::readFile(canaryOf(database)), kCanary);
  }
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
    if (c.expect == Expect::Refused || c.expect == Expect::Unreadable) {
      EXPECT_FALSE(r.completed);
      EXPECT_EQ(ui.titles, QStringList({winSupportFiles::kUnreadableTitle}));
      EXPECT_EQ(ui.locateShown, QList<bool>({true}));
      const QString companion = database + "-" + c.said;
      const QString says = c.expect == Expect::Refused
                               ? "cannot be read yet: the file " + companion + " beside it holds"
                               : refusal(c, database);
      EXPECT_TRUE(page.contains(says)) << page.toStdString();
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
    expectCanaryKept(c, database);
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
    // A database whose log renames a series lists it under the new name: an atlas is taken in
    // only with a folder for every series it lists.
    writeFile(appFolder + "/Rar_Azodav/Renamed/p001.png", "png");
    const QString delivered = appFolder + "/ZorData.sqlite";
    c.make(delivered);
    const auto supportBefore = snapshot(support);
    const auto appBefore = snapshot(appFolder);
    const QStringList deliveredItems = databaseItems(appFolder);
    ui.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r = App::instance()->Event_Open();
    expectCanaryKept(c, delivered);
    if (c.expect != Expect::Read) {
      const QString why = refusal(c, delivered);
      EXPECT_EQ(ui.messages,
                QStringList({"The atlas delivered beside the application was not taken in: " + why +
                             " The atlas in use stays as it is."}));
      EXPECT_EQ(snapshot(support), supportBefore);
      EXPECT_EQ(snapshot(appFolder), appBefore);
      EXPECT_TRUE(r.completed);
    } else {
      EXPECT_TRUE(r.completed);
      EXPECT_EQ(ui.messages.filter("not taken in"), QStringList())
          << ui.messages.join("|").toStdString();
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
    expectCanaryKept(c, located);
    if (c.expect != Expect::Read) {
      const QString why = refusal(c, located);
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

// A log whose frames commit nothing, as a writer killed inside a long change leaves it, is read
// from the log alone: the database is found readable without a copy of it being made. One whose
// frames commit is still checked on a copy.
TEST_F(Companions, ALogThatCommitsNothingIsToldFromTheLogAlone) {
  int copies = 0;
  SqliteCompanions::setAfterCopyHook([&](const QString&) { ++copies; });
  const QString uncommitted = root + "/uncommitted/ZorData.sqlite";
  uncommittedWal(uncommitted);
  EXPECT_EQ(DatabaseMethods::AtlasFault(uncommitted), QString());
  EXPECT_EQ(copies, 0);
  const QString committed = root + "/committed/ZorData.sqlite";
  committedWal(committed);
  EXPECT_NE(DatabaseMethods::AtlasFault(committed), QString());
  EXPECT_EQ(copies, 1);
  SqliteCompanions::setAfterCopyHook(nullptr);
}

// The private folders of checks in the temporary folder, by name.
QStringList checkFolders(const QString& temp) {
  return QDir(temp).entryList({"divevazud-check-*"},
                              QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                              QDir::Name);
}

// Runs the database check in a child process whose check, once its copy is made, runs then.
pid_t checkInChild(const QString& database, std::function<void()> then) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    SqliteCompanions::setAfterCopyHook([&](const QString&) { then(); });
    DatabaseMethods::AtlasFault(database);
    ::_exit(0);
  }
  return pid;
}

// A check killed while it runs leaves its copy of the database in the temporary folder; the
// next start-up removes it, and only it: a check still running in another viewer, a link and a
// file of that name are left as they are.
TEST_F(Companions, WhatAKilledCheckLeftIsGoneAfterTheNextStartUp) {
  const QString temp = root + "/tmp";
  ASSERT_TRUE(QDir().mkpath(temp));
  const QByteArray savedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.toUtf8());
  const QString database = root + "/db/ZorData.sqlite";
  hotJournal(database, kSameSize);

  const pid_t killed = checkInChild(database, [] { ::raise(SIGKILL); });
  ASSERT_GT(killed, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const QStringList left = checkFolders(temp);
  ASSERT_EQ(left.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(temp + "/" + left[0] + "/ZorData.sqlite-journal"));
  EXPECT_TRUE(QFileInfo(temp + "/" + left[0] + "/" + FolderLock::kFileName).isFile());

  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  const pid_t running = checkInChild(database, [&] {
    char c = 0;
    ::close(release[1]);
    (void)!::read(release[0], &c, 1);
  });
  ASSERT_GT(running, 0);
  ::close(release[0]);
  // The running check has made its copy when its folder holds the journal's.
  QStringList inUse;
  for (int i = 0; i < 6000 && inUse.isEmpty(); ++i) {
    for (const QString& name : checkFolders(temp))
      if (name != left[0] && QFileInfo::exists(temp + "/" + name + "/ZorData.sqlite-journal"))
        inUse << name;
    if (inUse.isEmpty()) ::usleep(10000);
  }
  ASSERT_EQ(inUse.size(), 1);
  writeFile(root + "/elsewhere/keep", "kept");
  ASSERT_TRUE(QFile::link(root + "/elsewhere", temp + "/divevazud-check-link"));
  writeFile(temp + "/divevazud-check-file", "a file");
  // Folders no check made: their lock files' names are taken by a link and a FIFO.
  const QString linkedLock = temp + "/divevazud-check-linkedlock";
  writeFile(linkedLock + "/copy", "a copy");
  ASSERT_TRUE(QFile::link(root + "/elsewhere/keep", linkedLock + "/" + FolderLock::kFileName));
  const QString fifoLock = temp + "/divevazud-check-fifolock";
  writeFile(fifoLock + "/copy", "a copy");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifoLock + "/" + FolderLock::kFileName).constData(), 0600),
            0);
  const auto linkedBefore = snapshot(linkedLock);
  const auto fifoBefore = snapshot(fifoLock);

  makeAtlas(support);
  EXPECT_TRUE(App::instance()->Event_Open().completed);
  QStringList kept = {"divevazud-check-file", "divevazud-check-link", "divevazud-check-linkedlock",
                      "divevazud-check-fifolock", inUse[0]};
  kept.sort();
  EXPECT_EQ(checkFolders(temp), kept);
  EXPECT_EQ(readFile(root + "/elsewhere/keep"), "kept");
  EXPECT_EQ(readFile(temp + "/divevazud-check-file"), "a file");
  EXPECT_EQ(snapshot(linkedLock), linkedBefore);
  EXPECT_EQ(snapshot(fifoLock), fifoBefore);
  EXPECT_TRUE(QFileInfo::exists(temp + "/" + inUse[0] + "/ZorData.sqlite-journal"));

  // The running check ends as any check ends, its folder with it.
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  ::close(release[1]);
  ASSERT_EQ(::waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(checkFolders(temp),
            QStringList({"divevazud-check-fifolock", "divevazud-check-file", "divevazud-check-link",
                         "divevazud-check-linkedlock"}));
  qputenv("TMPDIR", savedTemp);
  if (savedTemp.isEmpty()) qunsetenv("TMPDIR");
}

}  // namespace
