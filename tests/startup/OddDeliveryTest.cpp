// A delivery beside the application that holds what no read gets through: a FIFO, a socket, a
// tree deeper than a walk goes, folders nested past the longest path the system opens whole, or
// a file that changes while it is copied. From the same disk the delivery is renamed into place
// whatever it holds; from another disk it is copied whole, or refused once, in true words, and
// every start ends with a whole atlas in use.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "atlasmove/MoveSteps.h"
#include "common/FileTools.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

// Folders nested below folder, each of a long name, made from the one that holds it, so deep
// that their path is longer than any the system opens whole; a picture at the bottom. The
// relative path of the deepest folder.
QByteArray makeLongPath(const QString& folder) {
  const std::string name(200, 'n');
  int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  QByteArray relative;
  for (int depth = 0; depth < 25 && fd >= 0; ++depth) {
    ::mkdirat(fd, name.c_str(), 0755);
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    relative += "/" + QByteArray::fromStdString(name);
  }
  const int file = ::openat(fd, "deep.png", O_WRONLY | O_CREAT, 0644);
  (void)!::write(file, "deep", 4);
  ::close(file);
  ::close(fd);
  return relative;
}

// What lies under the relative path below folder, read from the folders that hold it.
QByteArray readBelow(const QString& folder, const QByteArray& relative) {
  int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  const QList<QByteArray> parts = relative.split('/');
  for (qsizetype i = 1; i < parts.size() && fd >= 0; ++i) {
    const bool last = i == parts.size() - 1;
    const int next = ::openat(fd, parts[i].constData(), last ? O_RDONLY : O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  if (fd < 0) return {};
  char bytes[64];
  const ssize_t n = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  return n > 0 ? QByteArray(bytes, int(n)) : QByteArray();
}

void makeSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = QFile::encodeName(path);
  std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

class OddDelivery : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setRead(nullptr);
    StartupFixture::TearDown();
  }
  // The atlas in use, and a new one beside the application.
  void makeAtlases() {
    makeInUseAndDelivered();
    oldDatabase = readFile(support + "/ZorData.sqlite");
    newDatabase = readFile(appFolder + "/ZorData.sqlite");
  }
  QByteArray oldDatabase, newDatabase;
};

struct Odd {
  const char* name;
  std::function<void(const QString& images)> make;
};

const std::vector<Odd>& odds() {
  static const std::vector<Odd> all = {
      {"a FIFO",
       [](const QString& images) {
         ::mkfifo(QFile::encodeName(images + "/Series01/fifo.png").constData(), 0600);
       }},
      {"a socket", [](const QString& images) { makeSocket(images + "/Series01/socket.png"); }},
      {"a tree deeper than a walk goes",
       [](const QString& images) {
         QString deep = images + "/Series01";
         for (int i = 0; i <= FileTools::kMaxRemovalDepth + 1; ++i) deep += "/d";
         QDir().mkpath(deep);
       }},
  };
  return all;
}

// From the same disk, the delivery is renamed into place whatever it holds, and the viewer
// starts with it.
TEST_F(OddDelivery, FromTheSameDiskItIsTakenInWhateverItHolds) {
  for (const Odd& odd : odds()) {
    SCOPED_TRACE(odd.name);
    makeAtlases();
    odd.make(appFolder + "/Rar_Azodav");
    const App::OpenResult r = startUpQuitting();
    EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), newDatabase)
        << ui.messages.join("|").toStdString();
    EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite"));
    EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/Rar_Azodav"));
    EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav/Series02").isDir());
    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  }
}

// A delivery holding a folder nobody may read, taken in by an ordinary user from the same disk:
// a rename needs no read, and the viewer starts with it.
TEST_F(OddDelivery, FromTheSameDiskAnUnreadableFolderIsTakenIn) {
  makeAtlases();
  const QString locked = appFolder + "/Rar_Azodav/Series01/locked";
  writeFile(locked + "/p002.png", "png");
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  ui.clear();
  App::OpenResult r{};
  const bool ran = openEventAsOrdinaryUser({root}, &r);
  App::instance()->sqlDB.close();
  ::chmod(QFile::encodeName(support + "/Rar_Azodav/Series01/locked").constData(), 0700);
  ::chmod(QFile::encodeName(locked).constData(), 0700);
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), newDatabase)
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series01/locked/p002.png"), "png");
  EXPECT_FALSE(BoundedInput::entryExists(appFolder + "/Rar_Azodav"));
}

// From another disk, folders nested past the longest whole path are copied, checked and removed
// from where they were as any others.
TEST_F(OddDelivery, FromAnotherDiskFoldersNestedPastTheLongestPathAreTakenIn) {
  makeAtlases();
  const QByteArray deep = "/Series01" + makeLongPath(appFolder + "/Rar_Azodav/Series01");
  ASSERT_GT(deep.size(), 4096);
  ASSERT_EQ(readBelow(appFolder + "/Rar_Azodav", deep + "/deep.png"), "deep");
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
  const App::OpenResult r = startUpQuitting();
  MoveSteps::setHook(nullptr);
  EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), newDatabase)
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(readBelow(support + "/Rar_Azodav", deep + "/deep.png"), "deep");
  EXPECT_TRUE(QDir(appFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
      << ui.messages.join("|").toStdString();
  // rm walks from folder to folder, as no whole path reaches the deepest ones.
  std::system(("rm -rf '" + root + "/data' '" + appFolder + "'").toLocal8Bit().constData());
}

// From another disk, a delivery that cannot be copied in whole as it is (it holds what no read
// gets through, or a picture changes while it is copied) is refused at the first start, with why,
// and not copied again at later starts, which say so and start with the atlas in use; delivered
// anew, whole, it is taken in.
TEST_F(OddDelivery, FromAnotherDiskWhatCannotBeCopiedWholeIsRefusedOnce) {
  std::vector<Odd> cases = odds();
  cases.push_back({"a picture that changes while it is copied", [](const QString&) {}});
  for (const Odd& odd : cases) {
    SCOPED_TRACE(odd.name);
    makeAtlases();
    const QString images = appFolder + "/Rar_Azodav";
    odd.make(images);
    const bool changing = QString(odd.name).contains("changes");
    const QString picture = images + "/Series01/p001.png";
    int copies = 0, rewrites = 0;
    // The hook runs on the threads that read.
    std::atomic<bool> copying{false};
    MoveSteps::setHook([&](const QString& step) {
      if (step == "copy " + images) {
        ++copies;
        copying = true;
      }
      return acrossDisks(step);
    });
    SystemHooks::setRead([&](int fd, off_t, ssize_t) {
      if (!changing || SystemHooks::pathOf(fd) != picture.toUtf8() || !copying.exchange(false))
        return;
      writeFile(picture, "pn" + QByteArray::number(++rewrites % 10));
    });
    QString why;
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE(start);
      EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
      EXPECT_EQ(readFile(support + "/ZorData.sqlite"), oldDatabase);
      EXPECT_TRUE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite") &&
                  BoundedInput::entryExists(images));
      EXPECT_EQ(copies, 1);
      EXPECT_LE(keptFolders("Unfinished move ").size(), 1);
      ASSERT_FALSE(ui.messages.isEmpty());
      const QString said = ui.messages[0];
      if (start == 1) {
        const QString opening =
            "The atlas delivered beside the application was not taken in, as moving it failed: ";
        ASSERT_TRUE(said.startsWith(opening)) << said.toStdString();
        why = said.mid(opening.size(), said.indexOf(". ", opening.size()) - opening.size());
        const QString expected = changing
                                     ? images + " changed while it was copied"
                                     : "Copying " + images + " failed: " + images + "/Series01/" +
                                           (QString(odd.name).contains("deeper") ? "d" : "");
        EXPECT_TRUE(why.startsWith(expected)) << said.toStdString();
        continue;
      }
      why[0] = why[0].toLower();
      EXPECT_EQ(said.toStdString(),
                ("The atlas delivered beside the application was not taken in at an earlier "
                 "start, as " +
                 why +
                 ". It stays beside the application, and later starts leave it there until it "
                 "is delivered anew. The atlas in use stays as it is.")
                    .toStdString());
    }
    SystemHooks::setRead(nullptr);
    // Delivered anew: a whole copy of it in its place.
    ASSERT_EQ(std::system(("rm -rf '" + images + "' && cp -r '" + root + "/data/" +
                           SpecialFolders::kAppIdentifier + "/Rar_Azodav' '" + images + "'")
                              .toLocal8Bit()
                              .constData()),
              0);
    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    MoveSteps::setHook(nullptr);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), newDatabase)
        << ui.messages.join("|").toStdString();
  }
}

// A delivery from another disk refused for a FIFO among its pictures is known again by every
// entry below it: once the user changes anything in it (the FIFO removed, a picture replaced by a
// rename as rsync does, one copied over with its date kept as cp -p does, or one added), the next
// start tries it anew and says only what is true of it now; unchanged, it is not copied again.
TEST_F(OddDelivery, ARefusedDeliveryChangedAnywhereBelowIsTriedAnew) {
  struct Change {
    const char* name;
    std::function<void(const QString& images)> apply;
    bool takenIn;
  };
  const std::vector<Change> changes = {
      {"the FIFO removed",
       [](const QString& images) { ASSERT_TRUE(QFile::remove(images + "/Series01/fifo.png")); },
       true},
      {"a picture replaced by a rename",
       [](const QString& images) {
         writeFile(images + "/Series02/.p001.png.tmp", "pn2");
         ASSERT_EQ(::rename(QFile::encodeName(images + "/Series02/.p001.png.tmp").constData(),
                            QFile::encodeName(images + "/Series02/p001.png").constData()),
                   0);
       },
       false},
      {"a picture copied over with its date kept",
       [this](const QString& images) {
         writeFile(root + "/corrected.png", "pn3");
         ASSERT_EQ(
             std::system(("cp -p '" + root + "/corrected.png' '" + images + "/Series02/p001.png'")
                             .toLocal8Bit()
                             .constData()),
             0);
       },
       false},
      {"a picture added",
       [](const QString& images) { writeFile(images + "/Series02/p002.png", "pn4"); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    makeAtlases();
    const QString images = appFolder + "/Rar_Azodav";
    odds()[0].make(images);
    int copies = 0;
    MoveSteps::setHook([&](const QString& step) {
      if (step == "copy " + images) ++copies;
      return acrossDisks(step);
    });
    for (int start = 0; start < 2; ++start) EXPECT_TRUE(startUpQuitting().completed);
    EXPECT_EQ(copies, 1) << ui.messages.join("|").toStdString();
    change.apply(images);
    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    MoveSteps::setHook(nullptr);
    EXPECT_EQ(copies, 2) << ui.messages.join("|").toStdString();
    EXPECT_EQ(readFile(support + "/ZorData.sqlite"), change.takenIn ? newDatabase : oldDatabase)
        << ui.messages.join("|").toStdString();
    // Nothing said names an entry that is not there.
    if (change.takenIn) {
      EXPECT_FALSE(ui.messages.join("|").contains("fifo.png"))
          << ui.messages.join("|").toStdString();
    }
  }
}

// From another disk, a delivered picture nobody may read (the viewer not run as root) stops the
// copy: the start says that file could not be read, keeps nothing of the copy (its file of that
// picture holds no byte), and goes on with the atlas in use.
TEST_F(OddDelivery, FromAnotherDiskAPictureNobodyMayReadIsToldSo) {
  makeAtlases();
  const QString picture = appFolder + "/Rar_Azodav/Series01/p001.png";
  ASSERT_EQ(::chmod(QFile::encodeName(picture).constData(), 0), 0);
  MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
  ui.clear();
  App::OpenResult r{};
  const bool ran = openEventAsOrdinaryUser({root}, &r);
  MoveSteps::setHook(nullptr);
  App::instance()->sqlDB.close();
  ::chmod(QFile::encodeName(picture).constData(), 0644);
  if (!ran) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_TRUE(r.completed) << ui.messages.join("|").toStdString();
  const QString said = ui.messages.join("|");
  EXPECT_TRUE(said.contains(picture + " could not be read: Permission denied"))
      << said.toStdString();
  EXPECT_FALSE(said.contains("holds bytes its source no longer holds")) << said.toStdString();
  EXPECT_TRUE(keptFolders("Unfinished move ").isEmpty()) << said.toStdString();
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), oldDatabase);
  EXPECT_EQ(readFile(picture), "png");
}

// A copy that cannot be read whole as it is checked, as its file's mode is set again meanwhile,
// is a fault of the copy, not of the delivery: the start says so, and the next one copies the
// delivery again and takes it in.
TEST_F(OddDelivery, AFaultOfTheCopyIsTriedAgainAtTheNextStart) {
  makeAtlases();
  const QString images = appFolder + "/Rar_Azodav";
  const QByteArray copied = QFile::encodeName(support + "/.Rar_Azodav.incoming/Series01/p001.png");
  int copies = 0;
  std::atomic<bool> checking{false}, touched{false};
  MoveSteps::setHook([&](const QString& step) {
    if (step == "copy " + images) ++copies;
    // The copy is filled and then checked; the record is written between.
    if (step.startsWith("write ") && copies == 1) checking = true;
    return acrossDisks(step);
  });
  SystemHooks::setRead([&](int fd, off_t, ssize_t) {
    if (!checking || SystemHooks::pathOf(fd) != copied || touched.exchange(true)) return;
    struct stat st {};
    ::stat(copied.constData(), &st);
    ::chmod(copied.constData(), st.st_mode & 07777);
  });
  EXPECT_TRUE(startUpQuitting().completed);
  SystemHooks::setRead(nullptr);
  ASSERT_TRUE(touched);
  EXPECT_TRUE(ui.messages.value(0).contains("The copy of " + images + " could not be read whole"))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), oldDatabase);
  EXPECT_TRUE(startUpQuitting().completed);
  MoveSteps::setHook(nullptr);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(readFile(support + "/ZorData.sqlite"), newDatabase)
      << ui.messages.join("|").toStdString();
}

// Where the name of the note of a refused delivery is taken by a folder, a link or a link that
// leads nowhere, that entry is kept under a visible name, the user is told where, and the note is
// written: over any number of starts, the refused delivery is copied once.
TEST_F(OddDelivery, ANoteOfARefusalWhoseNameIsTakenIsWrittenOnce) {
  struct Taken {
    const char* name;
    std::function<void(const QString& path)> make;
  };
  const std::vector<Taken> cases = {
      {"a folder", [](const QString& path) { writeFile(path + "/mine.txt", "mine"); }},
      {"a link",
       [this](const QString& path) {
         writeFile(root + "/mine.txt", "mine");
         ASSERT_TRUE(QFile::link(root + "/mine.txt", path));
       }},
      {"a link that leads nowhere",
       [this](const QString& path) { ASSERT_TRUE(QFile::link(root + "/nowhere", path)); }},
  };
  for (const Taken& taken : cases) {
    SCOPED_TRACE(taken.name);
    makeAtlases();
    QFile::remove(root + "/mine.txt");
    const QString images = appFolder + "/Rar_Azodav";
    odds()[0].make(images);
    const QString note = support + "/.divevazud-refused";
    taken.make(note);
    const auto stranger = snapshot(note);
    int copies = 0;
    MoveSteps::setHook([&](const QString& step) {
      if (step == "copy " + images) ++copies;
      return acrossDisks(step);
    });
    for (int start = 0; start < 3; ++start) {
      EXPECT_TRUE(startUpQuitting().completed);
      if (start == 0) {
        const QString kept = support + "/divevazud-refused (found in its place)";
        const QString said = ui.messages.join("|");
        EXPECT_TRUE(said.contains(note + " was ") &&
                    said.contains(", not start-up's note of the delivery beside the application, "
                                  "so it was kept as " +
                                  kept + "."))
            << said.toStdString();
        EXPECT_EQ(shown(snapshot(kept)), shown(stranger));
        EXPECT_TRUE(BoundedInput::entryExists(kept));
      }
    }
    MoveSteps::setHook(nullptr);
    EXPECT_EQ(copies, 1) << ui.messages.join("|").toStdString();
    // Nothing was written through a link.
    if (QString(taken.name) == "a link") {
      EXPECT_EQ(readFile(root + "/mine.txt"), "mine");
    }
    EXPECT_FALSE(BoundedInput::entryExists(root + "/nowhere"));
  }
}

}  // namespace
