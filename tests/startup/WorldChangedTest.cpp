// A delivery cut off at one of its steps, after which the world changed before the next start:
// the home copied to another place (every item on a new inode, with its times or without them,
// its record perhaps of an earlier viewer), an item of the support folder touched, added to,
// rewritten with its times kept, replaced or put in by hand, a picture beside the application
// rewritten, a newer delivery beside the application, the viewer started from another
// application folder, or the lock file's name taken. The atlas delivered is of another shape than
// the one in use, or of the very same names and sizes with other bytes. Each next start is judged
// on what the folders hold: a whole atlas under visible names in the support folder, never a
// database beside the pictures of the other atlas, nothing under the move's hidden names once its
// record is gone, never half a delivery beside the application, never a database beside
// companions of another, no delivery left beside the application unsaid, a copied tree settled in
// itself, no file's bytes lost, and every message true of the folders as they are.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstdlib>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/BoundedInput.h"
#include "common/FolderLock.h"
#include "database/DatabaseMethods.h"
#include "startup/StartupFixture.h"

namespace {

enum class Kill {
  BringingIn,       // the image folder not yet brought in
  PartlyAside,      // the old database set aside, the old image folder still in place
  NothingPlaced,    // the old items set aside, nothing new placed yet
  Placing,          // the new database placed, the image folder not yet
  SettingAside,     // all placed, the replaced database on its way into the kept folder
  SourceRemoval,    // from another disk: at the first removal of a copied source
  GoingBackHidden,  // placing the image folder failed; going back, the copies under hidden names
  GoingBackPlaced,  // keeping the replaced database failed; going back, the image folder's copy
                    // still in place
};

struct KillCase {
  const char* name;
  Kill kill;
  bool otherDisk;
  bool sameShape = false;  // the delivery of the very names and sizes of the atlas in use
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class WorldChanged : public StartupFixture, public testing::WithParamInterface<KillCase> {
 protected:
  // The atlas in use and a delivery of another, each with a marker picture that tells them
  // apart, and pictures of their own bytes, of one size in both.
  void makeAtlases() {
    for (const QString& folder : {support, appFolder, root + "/data2", root + "/app2"})
      QDir(folder).removeRecursively();
    QDir(appFolder).mkpath(".");
    makeAtlas(support);
    writeFile(support + "/Rar_Azodav/Series00/marker.png", "old");
    makeAtlas(appFolder, GetParam().sameShape ? 32 : 3);
    for (const auto& [folder, letter] : {std::pair{support, 'o'}, std::pair{appFolder, 'n'}})
      for (const QString& series :
           QDir(folder + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        writeFile(folder + "/Rar_Azodav/" + series + "/p001.png",
                  letter + series.right(2).toLatin1());
    alter(appFolder + "/ZorData.sqlite",
          {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
    writeFile(appFolder + "/Rar_Azodav/Series00/marker.png", "new");
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
    oldDatabase = readFile(support + "/ZorData.sqlite");
    newDatabase = readFile(appFolder + "/ZorData.sqlite");
  }

  // Start-up with the delivery cut off at the case's step; false when it was not.
  bool cut() {
    const KillCase& c = GetParam();
    const QString s = support + "/";
    const QString a = appFolder + "/";
    int removals = 0;
    return killedDuring(
        [&](const QString& step) {
          bool now = false;
          switch (c.kill) {
            case Kill::BringingIn:
              now = step.startsWith("rename " + a + "Rar_Azodav ") ||
                    step == "copy " + a + "Rar_Azodav";
              break;
            case Kill::PartlyAside:
              now = step == "rename " + s + "Rar_Azodav to " + s + ".Rar_Azodav.old";
              break;
            case Kill::NothingPlaced:
              now = step == "rename " + s + ".ZorData.sqlite.incoming to " + s + "ZorData.sqlite";
              break;
            case Kill::Placing:
              now = step == "rename " + s + ".Rar_Azodav.incoming to " + s + "Rar_Azodav";
              break;
            case Kill::SettingAside:
              now = step.startsWith("rename " + s + ".ZorData.sqlite.old to " + s + "Replaced");
              break;
            case Kill::SourceRemoval:
              now = step.startsWith("remove " + a) && ++removals == 1;
              break;
            case Kill::GoingBackHidden:
              now = step.startsWith("rename " + s + ".ZorData.sqlite.incoming to " + s +
                                    ".ZorData.sqlite.discard");
              break;
            case Kill::GoingBackPlaced:
              now = step == "rename " + s + "Rar_Azodav to " + s + ".Rar_Azodav.incoming";
              break;
          }
          if (now) ::kill(::getpid(), SIGKILL);
          // The step that turns the move back.
          if ((c.kill == Kill::GoingBackHidden &&
               step == "rename " + s + ".Rar_Azodav.incoming to " + s + "Rar_Azodav") ||
              (c.kill == Kill::GoingBackPlaced &&
               step.startsWith("rename " + s + ".ZorData.sqlite.old to " + s + "Replaced")))
            return EACCES;
          return c.otherDisk && step.startsWith("rename " + a) ? EXDEV : 0;
        },
        [&] { startUpQuitting(); });
  }

  // The home moved to another place, as mv moves it, the application where it was.
  void moveHome() {
    ASSERT_TRUE(QDir().rename(root + "/data", root + "/data2"));
    qputenv("XDG_DATA_HOME", (root + "/data2").toUtf8());
    support = root + "/data2/" + SpecialFolders::kAppIdentifier;
  }

  void restoreHome() {
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    support = root + "/data/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app";
    SupportPlaces::setAppFolder(appFolder);
  }

  // The viewer started from another application folder: the application moved there with what
  // lies beside it, or a second copy of it there, without a delivery.
  void startFromAnotherApplication(bool moved) {
    if (moved)
      ASSERT_TRUE(QDir().rename(appFolder, root + "/app2"));
    else
      ASSERT_TRUE(QDir().mkpath(root + "/app2"));
    appFolder = root + "/app2";
    SupportPlaces::setAppFolder(appFolder);
  }

  // The move's record as the previous release wrote it (its third form): each source by its
  // whole path, no folders it was written in, and what a folder or link holds by its shape.
  void recordOfAnEarlierViewer() {
    const QString path = support + "/" + SupportMoveRecord::kName;
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_GT(lines.size(), 5);
    ASSERT_EQ(lines[0], "divevazud move record 6");
    const QList<QByteArray> places = lines[3].split(' ');
    ASSERT_EQ(places.size(), 4);
    const auto base = [&](char letter) {
      return QByteArray::fromHex(places[QByteArray("sah").indexOf(letter) + 1]);
    };
    QByteArray text = "divevazud move record 3\n" + lines[1] + "\n" + lines[2] + "\n";
    for (const QByteArray& line : lines.mid(4)) {
      if (!line.startsWith("item ")) continue;
      QList<QByteArray> fields = line.split(' ');
      ASSERT_EQ(fields.size(), 9);
      if (fields[3] != "-") {
        const char letter = fields[3][0];
        const QByteArray rest = QByteArray::fromHex(fields[3].mid(2));
        fields[3] = (letter == 'o' || letter == 'f' ? rest : base(letter) + "/" + rest).toHex();
      }
      for (const int i : {6, 7}) {
        if (fields[i] == "-") continue;
        QList<QByteArray> parts = fields[i].split(':');
        // Neither the entries below a folder nor the time of change.
        parts.removeLast();
        parts.removeAt(5);
        if (parts[5] != "-" && !parts[5].startsWith('f')) parts[5] = 'd' + QByteArray(64, '0');
        fields[i] = parts.join(':');
      }
      text += fields.join(' ') + "\n";
    }
    text += "check " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + "\n";
    QFile::remove(path);
    writeFile(path, text);
  }

  // The folder of the support folder that holds the delivered pictures, under its own name or
  // its hidden one; empty when none does.
  QString broughtImages() const {
    for (const QString& name :
         {QStringLiteral("Rar_Azodav"), QStringLiteral(".Rar_Azodav.incoming")})
      if (readFile(support + "/" + name + "/Series00/marker.png") == "new")
        return support + "/" + name;
    return {};
  }

  // Bytes written into the file at path, its times put back as a tool that keeps file dates
  // does.
  static void rewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return;
    writeFile(path, bytes);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
  }

  // The folder at path replaced by one of the user's own of the same shape, one picture edited:
  // one restored from a backup, say.
  void replaceByUsersOwn(const QString& path) {
    if (path.isEmpty()) return;
    const QString own = root + "/own";
    ASSERT_EQ(std::system(("cp -a '" + path + "' '" + own + "'").toLocal8Bit().constData()), 0);
    writeFile(own + "/Series00/p001.png", "usr");
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QDir().rename(own, path));
  }

  // The bytes of every file below the folder that are not the move's record or lock: what no
  // start may lose.
  static QSet<QString> bytesBelow(const QString& folder) {
    QSet<QString> bytes;
    const auto all = snapshot(folder);
    for (auto it = all.begin(); it != all.end(); ++it) {
      const QString name = QFileInfo(it.key()).fileName();
      if (!it.value().startsWith("100000 ") || it.value().startsWith("100000 0 ") ||
          name.startsWith(".divevazud-") || name == "record of the move" || name == "ZorMemory")
        continue;
      bytes.insert(it.value());
    }
    return bytes;
  }

  // The support folder holds one whole atlas under its own names: a database that opens, and
  // the picture folder of the same atlas, with a folder for every series the database lists.
  bool wholeAtlas(QString* why) const {
    const QString database = support + "/ZorData.sqlite";
    if (!DatabaseMethods::IsAtlasFile(database)) return *why = "no database that opens", false;
    bool ok = false;
    for (const QString& series : DatabaseMethods::ListedSeries(database, &ok))
      if (!QFileInfo(support + "/Rar_Azodav/" + series).isDir())
        return *why = "no folder for " + series, false;
    const QByteArray bytes = readFile(database);
    const QByteArray marker = readFile(support + "/Rar_Azodav/Series00/marker.png");
    if ((bytes == oldDatabase && marker != "old") || (bytes == newDatabase && marker != "new"))
      return *why = "the pictures of another atlas", false;
    return ok;
  }

  QByteArray oldDatabase, newDatabase, anotherDatabase;
};

const char* const kAnotherAtlasBrought =
    "the home restored from a copy, another atlas's database under the hidden name of the one "
    "brought";
const char* const kAnotherWholeAtlasBrought =
    "the home restored from a copy, another atlas's database of the delivery's series under the "
    "hidden name of the one brought";

struct Change {
  const char* name;
  std::function<void(WorldChanged&)> apply;
  bool wholeAfter;  // a whole atlas is among the items whatever the user did
};

// The item's times set back, its content as it was.
void touch(const QString& path) {
  const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

TEST_P(WorldChanged, TheNextStartFindsTheFoldersAsTheyAre) {
  const Kill kill = GetParam().kill;
  std::vector<Change> changes = {
      {"nothing", [](WorldChanged&) {}, true},
      {"the support folder's Rar_Azodav touched",
       [this](WorldChanged&) { touch(support + "/Rar_Azodav"); }, true},
      {"an entry added to the support folder's Rar_Azodav",
       [this](WorldChanged&) {
         if (QFileInfo(support + "/Rar_Azodav").isDir())
           writeFile(support + "/Rar_Azodav/Extra/p001.png", "extra");
       },
       true},
      {"an entry removed from the support folder's Rar_Azodav",
       [this](WorldChanged&) { QDir(support + "/Rar_Azodav/Series02").removeRecursively(); },
       false},
      {"a database put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/ZorData.sqlite"))
           makeDatabase(support + "/ZorData.sqlite", seriesNames(32));
       },
       false},
      {"an image folder put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/Rar_Azodav"))
           makeImages(support + "/Rar_Azodav", 32);
       },
       false},
      {"an empty -wal put into the support folder",
       [this](WorldChanged&) {
         if (!BoundedInput::entryExists(support + "/ZorData.sqlite-wal"))
           writeFile(support + "/ZorData.sqlite-wal", "");
       },
       true},
      {"the lock file's name taken by a folder",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         QDir().mkpath(support + "/" + FolderLock::kFileName);
       },
       true},
      {"the lock file's name taken by a link that leads nowhere",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         QFile::link(root + "/nowhere", support + "/" + FolderLock::kFileName);
       },
       true},
      {"the lock file's name taken by a FIFO",
       [this](WorldChanged&) {
         QFile::remove(support + "/" + FolderLock::kFileName);
         ::mkfifo(QFile::encodeName(support + "/" + FolderLock::kFileName).constData(), 0600);
       },
       true},
  };
  changes.push_back({"the support folder's ZorData.sqlite touched",
                     [this](WorldChanged&) { touch(support + "/ZorData.sqlite"); }, true});
  // A copied home keeps each item's content, and with cp -a its times, but not its inode.
  changes.push_back({"the home copied", [this](WorldChanged&) { copyHome(); }, true});
  changes.push_back({"the home moved", [this](WorldChanged&) { moveHome(); }, true});
  changes.push_back(
      {"the home copied without its times", [this](WorldChanged&) { copyHome("-r"); }, true});
  // Restored from a backup, no item is on the inode its record names, and the original a folder
  // could be proven against is gone; nor does a record of the previous release, which names no
  // folders and knows a folder by its shape alone, prove one. Where no proof finds a whole atlas,
  // the one under the names the move gave its items is put in use by renames alone, and what
  // it cannot prove is kept visibly, each atlas whole.
  changes.push_back(
      {"the home restored from a copy", [this](WorldChanged&) { restoreHomeFromCopy(); }, true});
  changes.push_back({"the home copied, its record of an earlier viewer",
                     [this](WorldChanged&) {
                       copyHome();
                       recordOfAnEarlierViewer();
                     },
                     true});
  changes.push_back({"the home copied without its times, its record of an earlier viewer",
                     [this](WorldChanged&) {
                       copyHome("-r");
                       recordOfAnEarlierViewer();
                     },
                     true});
  // What the user does with times kept: a picture rewritten beside the application, or in the
  // pictures delivered into the support folder, or those replaced by the user's own. The very
  // folder the move brought is placed whatever it holds now, as a rename loses nothing; one that
  // is no longer it is kept visibly, with all that came with it, and the old atlas goes back; a
  // copy's source stays whole beside the application.
  changes.push_back({"a picture beside the application rewritten, its times kept",
                     [this](WorldChanged&) {
                       const QString picture = appFolder + "/Rar_Azodav/Series00/p001.png";
                       if (QFileInfo::exists(picture)) rewriteKeepingTimes(picture, "usr");
                     },
                     true});
  changes.push_back({"a delivered picture in the support folder rewritten, its times kept",
                     [this](WorldChanged&) {
                       if (!broughtImages().isEmpty())
                         rewriteKeepingTimes(broughtImages() + "/Series00/p001.png", "usr");
                     },
                     true});
  changes.push_back({"a delivered picture in the support folder grown, its times kept",
                     [this](WorldChanged&) {
                       if (!broughtImages().isEmpty())
                         rewriteKeepingTimes(broughtImages() + "/Series00/p001.png", "pngpng");
                     },
                     true});
  changes.push_back({"the delivered pictures in the support folder replaced by the user's own",
                     [this](WorldChanged&) { replaceByUsersOwn(broughtImages()); }, true});
  // What else may come to lie among the delivered pictures: a picture or a series added, and
  // entries no atlas holds, which no read gets through.
  changes.push_back({"a picture added to the delivered pictures in the support folder",
                     [this](WorldChanged&) {
                       if (!broughtImages().isEmpty())
                         writeFile(broughtImages() + "/Series00/p002.png", "add");
                     },
                     true});
  changes.push_back({"a series added to the delivered pictures in the support folder",
                     [this](WorldChanged&) {
                       if (!broughtImages().isEmpty())
                         writeFile(broughtImages() + "/Added/p001.png", "add");
                     },
                     true});
  changes.push_back({"a FIFO, a dangling link and a looping link among the delivered pictures",
                     [this](WorldChanged&) {
                       const QString images = broughtImages();
                       if (images.isEmpty()) return;
                       ::mkfifo(QFile::encodeName(images + "/Series01/fifo.png").constData(), 0600);
                       QFile::link(root + "/nowhere", images + "/Series01/dangling.png");
                       QFile::link(images + "/Series01/loop.png", images + "/Series01/loop.png");
                     },
                     true});
  // The record as the previous release wrote it, the viewer started in the same place.
  changes.push_back({"its record of an earlier viewer",
                     [this](WorldChanged&) { recordOfAnEarlierViewer(); }, true});
  // The viewer started from another application folder, the home as it was.
  changes.push_back({"the application moved",
                     [this](WorldChanged&) { startFromAnotherApplication(true); }, true});
  changes.push_back({"a second copy of the application",
                     [this](WorldChanged&) { startFromAnotherApplication(false); }, true});
  // A newer delivery in the place of the one cut off: 4 series, 3 of them with the same
  // pictures, a database of its own, and no companions.
  if (kill == Kill::SourceRemoval || kill == Kill::BringingIn)
    changes.push_back({"a newer delivery beside the application",
                       [this](WorldChanged&) {
                         QDir(appFolder).removeRecursively();
                         makeAtlas(appFolder, 4);
                         alter(appFolder + "/ZorData.sqlite",
                               {"INSERT INTO Universal (uID, u48) VALUES (3, 'Trapezius')"});
                       },
                       true});
  // Restored from a copy, with another atlas's database under the hidden name of the one brought:
  // it lists 4 series, one more than the delivery has folders for. What no proof finds is put in
  // use only as a whole atlas; otherwise it stays with the move, and nothing it brought is left
  // beside the application by halves. One that lists just the delivery's series is still not the
  // database the move brought: the -journal that came with that one is never put in use beside it.
  const auto anotherAtlasBrought = [this](int series) {
    return [this, series](WorldChanged&) {
      restoreHomeFromCopy();
      const QString hidden = support + "/.ZorData.sqlite.incoming";
      QFile::remove(hidden);
      makeDatabase(hidden, seriesNames(series));
      alter(hidden, {"INSERT INTO Universal (uID, u48) VALUES (4, 'Gluteus')"});
      anotherDatabase = readFile(hidden);
    };
  };
  if (!GetParam().sameShape) {
    changes.push_back({kAnotherAtlasBrought, anotherAtlasBrought(4), false});
    changes.push_back({kAnotherWholeAtlasBrought, anotherAtlasBrought(3), false});
  }
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    restoreHome();
    makeAtlases();
    const auto supportBefore = snapshot(support);
    const auto delivered = snapshot(appFolder);
    ASSERT_TRUE(cut()) << "the delivery was not cut off there";
    // The tree the move was cut off in.
    const auto original = [this] {
      QMap<QString, QString> tree = below(snapshot(root), "/data/");
      tree.insert(below(snapshot(root), "/app/"));
      return tree;
    };
    const auto originalTree = original();
    change.apply(*this);
    const auto newer = snapshot(appFolder);
    // The home copied, not moved: its original is still there.
    const bool copied = support.contains("/data2/") && QFileInfo::exists(root + "/data");
    const QSet<QString> bytesBefore = bytesBelow(root);

    const qsizetype windowsBefore = ui.titles.size();
    const App::OpenResult r = startUpQuitting();
    if (qEnvironmentVariableIsSet("WORLD_DEBUG"))
      std::cerr << "### " << GetParam().name << " / " << change.name << ": " << r.completed
                << "\n  " << ui.messages.join("\n  ").toStdString() << "\n";
    QString why;
    const bool whole = wholeAtlas(&why);
    // 1. A whole atlas under visible names, whenever one is among the items.
    if (change.wholeAfter) {
      EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(whole) << why.toStdString() << "\n" << ui.messages.join("|").toStdString();
    }
    // 2. Nothing hidden once the record is gone.
    if (!QFileInfo::exists(support + "/" + SupportMoveRecord::kName)) {
      QStringList hidden;
      for (const QString& name : hiddenInSupport())
        if (SupportMove::isWorkingName(name)) hidden << name;
      EXPECT_TRUE(hidden.isEmpty()) << hidden.join("|").toStdString();
    }
    // 3. Never half a delivery beside the application, wherever it runs from; the original
    // tree of a copied one is as it was.
    for (const QString& app : {root + "/app", root + "/app2"}) {
      if (copied && app == root + "/app") continue;
      EXPECT_EQ(BoundedInput::entryExists(app + "/ZorData.sqlite"),
                BoundedInput::entryExists(app + "/Rar_Azodav"))
          << app.toStdString() << "\n"
          << shown(snapshot(app)) << ui.messages.join("|").toStdString();
    }
    // 4. Every message true of the folders as they are.
    expectMessagesTrue(supportBefore, delivered);
    // 5. A database never beside companions that came with another: the newer delivery has none.
    const QByteArray inPlace = readFile(support + "/ZorData.sqlite");
    if (inPlace != oldDatabase && inPlace != newDatabase) {
      for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(BoundedInput::entryExists(support + "/ZorData.sqlite" + suffix))
            << suffix << " beside a database it did not come with";
    }
    // 6. A delivery taken in leaves nothing of it beside the application unsaid.
    if (inPlace == newDatabase && !ui.messages.join("|").contains(appFolder + "/")) {
      EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite") ||
                   BoundedInput::entryExists(appFolder + "/Rar_Azodav"))
          << shown(snapshot(appFolder)) << ui.messages.join("|").toStdString();
    }
    // 7. A copied tree settles in itself: the original is as it was.
    if (copied) {
      EXPECT_EQ(shown(original()), shown(originalTree));
    }
    // 8. No file's bytes are lost: each is somewhere after the start.
    const QSet<QString> bytesAfter = bytesBelow(root);
    for (const QString& bytes : bytesBefore)
      EXPECT_TRUE(bytesAfter.contains(bytes)) << bytes.toStdString() << " lost\n"
                                              << ui.messages.join("|").toStdString();
    // 9. Never a database beside the pictures of the other atlas.
    const QByteArray marker = readFile(support + "/Rar_Azodav/Series00/marker.png");
    EXPECT_FALSE((inPlace == newDatabase && marker == "old") ||
                 (inPlace == oldDatabase && marker == "new"))
        << ui.messages.join("|").toStdString();
    // A record of an earlier viewer knows a folder by its shape alone: what holds the very bytes
    // the move recorded is never said not to be its own, only not proven so.
    if (QString(change.name).contains("record of an earlier viewer")) {
      for (const QString& message : ui.messages)
        for (const char* untrue : {" is not the one it held before", " is not one the move brought",
                                   " is neither the one it held before",
                                   "What it replaced, changed since the move began"})
          EXPECT_FALSE(message.contains(untrue)) << message.toStdString();
    }
    // The home moved, the application where it was: its folder is one of those the viewer runs
    // in now, and no message says otherwise.
    if (QString(change.name) == "the home moved") {
      for (const QString& message : ui.messages)
        EXPECT_FALSE(message.contains(QRegularExpression(
            QRegularExpression::escape(appFolder) +
            "/\\S+ lies (?:outside|in) the folders (?:this viewer runs in now|the move was made "
            "in, which are not those this viewer runs in now)")))
            << message.toStdString();
    }
    // A newer delivery is never damaged: whatever of it stays beside is as it was.
    if (QString(change.name).startsWith("a newer delivery")) {
      const auto beside = snapshot(appFolder);
      for (auto it = beside.begin(); it != beside.end(); ++it)
        EXPECT_EQ(it.value(), newer.value(it.key())) << it.key().toStdString();
    }
    // Another atlas's database under the hidden name of the one brought is never put in use; the
    // start goes on with a whole atlas or the support-files window, and no later start quits for
    // what the viewer left beside the application.
    if (QString(change.name) == kAnotherAtlasBrought) {
      EXPECT_NE(inPlace, anotherDatabase) << ui.messages.join("|").toStdString();
      if (BoundedInput::entryExists(support + "/ZorData.sqlite")) {
        EXPECT_TRUE(whole) << why.toStdString() << "\n" << ui.messages.join("|").toStdString();
      }
      EXPECT_TRUE(r.completed || ui.titles.size() > windowsBefore)
          << ui.messages.join("|").toStdString();
    }
    if (QString(change.name) == kAnotherAtlasBrought ||
        QString(change.name) == kAnotherWholeAtlasBrought) {
      startUpQuitting();
      EXPECT_TRUE(ui.messages.filter("The application will quit").isEmpty())
          << ui.messages.join("|").toStdString();
    }

    // A later start finds nothing more to settle, from this application folder and from the
    // first.
    if (r.completed) {
      EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
      EXPECT_TRUE(ui.messages.filter("The last move into the support folder").isEmpty())
          << ui.messages.join("|").toStdString();
      if (appFolder != root + "/app" && !copied && QFileInfo::exists(root + "/data")) {
        restoreHome();
        EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
      }
    }
    App::instance()->sqlDB.close();
  }
  restoreHome();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, WorldChanged,
    testing::Values(KillCase{"bringing_in", Kill::BringingIn, false},
                    KillCase{"partly_aside", Kill::PartlyAside, false},
                    KillCase{"nothing_placed", Kill::NothingPlaced, false},
                    KillCase{"nothing_placed_from_another_disk", Kill::NothingPlaced, true},
                    KillCase{"placing", Kill::Placing, false},
                    KillCase{"setting_aside", Kill::SettingAside, false},
                    KillCase{"bringing_in_from_another_disk", Kill::BringingIn, true},
                    KillCase{"placing_from_another_disk", Kill::Placing, true},
                    KillCase{"source_removal", Kill::SourceRemoval, true},
                    KillCase{"going_back_hidden", Kill::GoingBackHidden, true},
                    KillCase{"going_back_placed", Kill::GoingBackPlaced, true},
                    KillCase{"going_back_placed_same_disk", Kill::GoingBackPlaced, false},
                    KillCase{"same_shape_partly_aside", Kill::PartlyAside, false, true},
                    KillCase{"same_shape_partly_aside_from_another_disk", Kill::PartlyAside, true,
                             true},
                    KillCase{"same_shape_source_removal", Kill::SourceRemoval, true, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A move cut off while it was being put back, on one disk; then both image folders under its
// names copied onto other inodes, the one it brought the user's own by now: no proof finds either,
// so a look takes them by the names the move gave them.
class LookByNameGoingBack : public WorldChanged {};

// What no proof finds is renamed within the support folder at most, and never goes beside the
// application: the user's folder stays in the support folder.
TEST_P(LookByNameGoingBack, AnItemFoundByNameNeverGoesBackToItsSource) {
  makeAtlases();
  ASSERT_TRUE(cut());
  const QString images = broughtImages();
  ASSERT_FALSE(images.isEmpty());
  replaceByUsersOwn(images);
  const QString replaced = support + "/.Rar_Azodav.old";
  ASSERT_TRUE(QFileInfo(replaced).isDir());
  ASSERT_EQ(
      std::system(("cp -a '" + replaced + "' '" + root + "/copied'").toLocal8Bit().constData()), 0);
  ASSERT_TRUE(QDir(replaced).removeRecursively());
  ASSERT_TRUE(QDir().rename(root + "/copied", replaced));
  // Every step of the start that puts something beside the application.
  QStringList toApplication;
  MoveSteps::setHook([&](const QString& step) {
    if (step.startsWith("rename ") && step.contains(" to " + appFolder + "/"))
      toApplication << step;
    return 0;
  });
  startUpQuitting();
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(toApplication.isEmpty()) << toApplication.join("|").toStdString() << "\n"
                                       << ui.messages.join("|").toStdString();
  QStringList usersOwn;
  const auto now = snapshot(support);
  for (auto it = now.begin(); it != now.end(); ++it)
    if (it.key().endsWith("/Series00/p001.png") && readFile(support + it.key()) == "usr")
      usersOwn << it.key();
  EXPECT_EQ(usersOwn.size(), 1) << shown(now) << ui.messages.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, LookByNameGoingBack,
    testing::Values(KillCase{"going_back_placed_same_disk", Kill::GoingBackPlaced, false}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A copy from another disk cut off once all had arrived, the home then copied with the move's
// record as the previous release wrote it, which knows a folder by its shape alone: no proof finds
// the copy of the pictures, though it holds just what was copied.
class LookByNameCopied : public WorldChanged {};

// A copy in place that the look found only by its name is no proof that its source may go: every
// source stays whole beside the application, and the start says why, never that the copy is no
// longer what was copied.
TEST_P(LookByNameCopied, ACopyFoundOnlyByNameLeavesItsSourceWhole) {
  makeAtlases();
  ASSERT_TRUE(cut());
  copyHome();
  recordOfAnEarlierViewer();
  const auto beside = snapshot(appFolder);

  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(snapshot(appFolder)), shown(beside)) << ui.messages.join("|").toStdString();
  const QString told = ui.messages.filter("The last move into the support folder").join("|");
  EXPECT_TRUE(told.contains("The copy of " + appFolder +
                            "/Rar_Azodav is in the support folder, but the move cannot prove "
                            "that copy its own, so it was left as it is."))
      << told.toStdString();
  EXPECT_FALSE(told.contains("no longer what was copied")) << told.toStdString();
  restoreHome();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, LookByNameCopied,
    testing::Values(KillCase{"placing_from_another_disk", Kill::Placing, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A copy from another disk of a delivery without companions, cut off once all had arrived, the
// home then restored from a copy with another atlas's database of the delivery's series under the
// hidden name of the one brought: it passes as a whole atlas, so it is put in use by renames.
class LookByNameCopiedDatabase : public WorldChanged {};

// The copy of the pictures is proven, the database is not: no source goes, so that no later start
// finds a database alone beside the application and quits.
TEST_P(LookByNameCopiedDatabase, NoSourceGoesBesideACopyFoundOnlyByName) {
  makeAtlases();
  ASSERT_TRUE(QFile::remove(appFolder + "/ZorData.sqlite-journal"));
  ASSERT_TRUE(cut());
  restoreHomeFromCopy();
  const QString hidden = support + "/.ZorData.sqlite.incoming";
  ASSERT_TRUE(QFile::remove(hidden));
  makeDatabase(hidden, seriesNames(3));

  startUpQuitting();
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the start after the cut" : "a later start");
    EXPECT_EQ(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"),
              BoundedInput::entryExists(appFolder + "/Rar_Azodav"))
        << shown(snapshot(appFolder)) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(ui.messages.filter("The application will quit").isEmpty())
        << ui.messages.join("|").toStdString();
    if (start == 0) startUpQuitting();
  }
  restoreHome();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, LookByNameCopiedDatabase,
    testing::Values(KillCase{"nothing_placed_from_another_disk", Kill::NothingPlaced, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
