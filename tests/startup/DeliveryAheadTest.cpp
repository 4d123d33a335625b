// The key of the delivery beside the application is made while the viewer builds its menus; it
// stands only for the delivery as it still is when the start judges it: a new version installed
// or written into the delivery as the viewer starts is judged, and taken in, as at any start.
#include <fcntl.h>
#include <signal.h>

#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "atlasmove/MoveSteps.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class DeliveryAhead : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setStat(nullptr);
    SystemHooks::setFlock(nullptr);
    MoveSteps::setHook(nullptr);
    App::hooks().makeMainWindow = nullptr;
    StartupFixture::TearDown();
  }
  // The viewer's run, as a new process starts it, ended as its main window comes.
  int runQuitting() {
    ui.clear();
    App::instance()->appSupportFolder.clear();
    App::hooks().makeMainWindow = []() -> QWidget* {
      // Ended without a quit event, which later tests' main windows would take as sent.
      QTimer::singleShot(0, App::instance(), [] { QCoreApplication::exit(0); });
      auto* window = new QWidget();
      window->setAttribute(Qt::WA_DeleteOnClose);
      return window;
    };
    const int code = App::instance()->run();
    App::hooks().makeMainWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
  }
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
    ASSERT_EQ(runQuitting(), 0) << ui.messages.join("|").toStdString();
    ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1) << ui.messages.join("|").toStdString();
    saveAsTheEditingModeDoes(support + dots, "<dotData>the user's</dotData>");
  }
  // The replaced atlases kept hold the user's edit.
  bool editKept() const {
    for (const QString& folder : keptFolders("Replaced atlas "))
      if (readFile(support + "/" + folder + dots) == "<dotData>the user's</dotData>") return true;
    return false;
  }
  // The delivery was taken in at the start just run, with the picture below its picture folder
  // as written, once its first version had been taken in and edited.
  void expectTakenInAgain(const QString& picture, const QByteArray& bytes) {
    EXPECT_TRUE(ui.messages.value(0).startsWith(
        "The atlas delivered beside the application replaced the one in use."))
        << ui.messages.join("|").toStdString();
    EXPECT_EQ(readFile(support + "/Rar_Azodav/" + picture), bytes);
    EXPECT_EQ(keptFolders("Replaced atlas ").size(), 2);
    EXPECT_TRUE(editKept());
  }
  // Rewrites the picture below the picture folder beside the application in place, its size
  // kept: the same file, opened and written anew; or writes it, in a folder made for it.
  void rewrite(const QString& picture) {
    QFile f(appFolder + "/Rar_Azodav/" + picture);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(kRewritten), kRewritten.size());
  }
  // As long as every picture delivered.
  const QByteArray kRewritten = "PNG";

  // Runs change once while the next run starts: as the start locks the support folder to judge
  // the delivery, once every entry of the delivery has been looked at by the threads that make
  // its key (waiting for that at most wait, where keyMade is false); or on such a thread as it is
  // about to look at the entry at path.
  void changeWhileStarting(const std::function<void()>& change, const QString& path = {},
                           bool keyMade = true,
                           std::chrono::seconds wait = std::chrono::seconds(60)) {
    changed = false;
    const std::thread::id main = std::this_thread::get_id();
    // The entries the key's threads are still to look at, or only path.
    struct Looks {
      std::mutex mutex;
      std::condition_variable done;
      std::set<QByteArray> unseen;
    };
    const auto looks = std::make_shared<Looks>();
    if (path.isEmpty()) {
      QDirIterator it(appFolder + "/Rar_Azodav", QDir::AllEntries | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) looks->unseen.insert(QFile::encodeName(it.next()));
    }
    SystemHooks::setStat([this, main, looks, change, path](int dirFd, const char* name) {
      if (std::this_thread::get_id() == main) return 0;
      const QByteArray at =
          dirFd == AT_FDCWD ? QByteArray(name) : SystemHooks::pathOf(dirFd) + '/' + name;
      const std::lock_guard<std::mutex> lock(looks->mutex);
      if (!path.isEmpty() && at == QFile::encodeName(path) && !changed.exchange(true)) change();
      if (looks->unseen.erase(at) != 0 && looks->unseen.empty()) looks->done.notify_all();
      return 0;
    });
    if (!path.isEmpty()) return;
    SystemHooks::setFlock([this, main, looks, change, keyMade, wait](int, int) {
      if (std::this_thread::get_id() != main || changed.exchange(true)) return 0;
      std::unique_lock<std::mutex> lock(looks->mutex);
      // Bounded, so that a key no longer made ahead fails the test rather than hangs it.
      looks->done.wait_for(lock, wait, [&] { return looks->unseen.empty(); });
      if (keyMade) {
        EXPECT_TRUE(looks->unseen.empty()) << "the key was not made ahead";
      }
      lock.unlock();
      change();
      return 0;
    });
  }

  const QString dots = "/Rar_Azodav/Series01/dd_Series01.xml";
  std::atomic<bool> changed{false};
};

// A start beside an unchanged delivery taken in earlier judges it by the key made ahead: it looks
// at none of the delivery's entries again itself.
TEST_F(DeliveryAhead, AnUnchangedDeliveryIsJudgedByTheKeyMadeAhead) {
  takenInAndEdited();
  const std::thread::id main = std::this_thread::get_id();
  const QByteArray below = QFile::encodeName(appFolder + "/Rar_Azodav/");
  std::atomic<int> ahead{0}, again{0};
  SystemHooks::setStat([&](int dirFd, const char* name) {
    const QByteArray at =
        dirFd == AT_FDCWD ? QByteArray(name) : SystemHooks::pathOf(dirFd) + '/' + name;
    if (at.startsWith(below)) ++(std::this_thread::get_id() == main ? again : ahead);
    return 0;
  });
  EXPECT_EQ(runQuitting(), 0);
  SystemHooks::setStat(nullptr);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_GT(ahead, 0);
  EXPECT_EQ(again, 0);
}

// A delivery taken in from read-only media and edited in the atlas in use; as the next start
// locks the support folder to judge the delivery, with its key made ahead, a new version of its
// pictures is put in place.
TEST_F(DeliveryAhead, ANewVersionPutInPlaceAsTheViewerStartsIsTakenIn) {
  takenInAndEdited();
  const QString next = root + "/next/Rar_Azodav";
  ASSERT_TRUE(QDir().mkpath(root + "/next"));
  ASSERT_EQ(std::system(("cp -r '" + appFolder + "/Rar_Azodav' '" + root + "/next'").toLocal8Bit()),
            0);
  writeFile(next + "/Series02/p001.png", "a new picture");
  changeWhileStarting([&] {
    EXPECT_TRUE(QDir(appFolder + "/Rar_Azodav").removeRecursively());
    EXPECT_TRUE(QDir().rename(next, appFolder + "/Rar_Azodav"));
  });
  EXPECT_EQ(runQuitting(), 0);
  ASSERT_TRUE(changed);
  expectTakenInAgain("Series02/p001.png", "a new picture");
}

// A new version written into the delivery's own files and folders as the viewer starts: a picture
// rewritten in place (its size kept), one added to a series folder, or a folder added to one,
// while the key is made (after the folder written into was looked at) or once it is made. Each is
// taken in at that start.
struct Written {
  const char* name;
  const char* picture;  // below the picture folder
  bool whileMade;
};
void PrintTo(const Written& w, std::ostream* os) { *os << w.name; }

class DeliveryAheadWritten : public DeliveryAhead, public testing::WithParamInterface<Written> {};

TEST_P(DeliveryAheadWritten, IsTakenInAtThatStart) {
  const Written& w = GetParam();
  takenInAndEdited();
  // The walk looks at the series folders in name order: the last picture is looked at after the
  // folder written into.
  changeWhileStarting([&] { rewrite(w.picture); },
                      w.whileMade ? appFolder + "/Rar_Azodav/Series02/p001.png" : QString());
  EXPECT_EQ(runQuitting(), 0);
  ASSERT_TRUE(changed);
  expectTakenInAgain(w.picture, kRewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DeliveryAheadWritten,
    testing::Values(Written{"PictureRewrittenInPlaceWhileTheKeyIsMade", "Series00/p001.png", true},
                    Written{"PictureRewrittenInPlaceOnceTheKeyIsMade", "Series00/p001.png", false},
                    Written{"PictureAddedToASeriesWhileTheKeyIsMade", "Series00/p002.png", true},
                    Written{"PictureAddedToASeriesOnceTheKeyIsMade", "Series01/p002.png", false},
                    Written{"FolderAddedToASeriesWhileTheKeyIsMade", "Series00/part/p001.png",
                            true}),
    caseName<Written>);

// Where the system grants no watch of a folder of the delivery, the key made ahead cannot tell a
// change there: a picture rewritten in that folder, once the key is made or no longer made, is
// taken in at that start.
TEST_F(DeliveryAhead, APictureRewrittenWhereNoWatchWasGrantedIsTakenIn) {
  takenInAndEdited();
  const QByteArray series = QFile::encodeName(appFolder + "/Rar_Azodav/Series00");
  std::atomic<int> refused{0};
  SystemHooks::setWatch([&](const char* path) {
    char target[4096];
    const ssize_t n = ::readlink(path, target, sizeof target);
    if (n <= 0 || QByteArray(target, int(n)) != series) return 0;
    ++refused;
    return ENOSPC;
  });
  // A key that stopped where it lost sight of the delivery is never whole: the wait ends then.
  changeWhileStarting([&] { rewrite("Series00/p001.png"); }, {}, false, std::chrono::seconds(2));
  EXPECT_EQ(runQuitting(), 0);
  SystemHooks::setWatch(nullptr);
  ASSERT_TRUE(changed);
  EXPECT_EQ(refused, 1);
  expectTakenInAgain("Series00/p001.png", kRewritten);
}

// The system tells more changes beside the delivery, once its key is made, than it keeps in its
// queue: a picture rewritten after them is taken in at that start, though what tells of it was
// lost.
TEST_F(DeliveryAhead, APictureRewrittenOnceTheQueueOverflowedIsTakenIn) {
  QFile limit("/proc/sys/fs/inotify/max_queued_events");
  if (!limit.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the queue's length cannot be read";
  const int queued = limit.readAll().trimmed().toInt();
  ASSERT_GT(queued, 0);
  takenInAndEdited();
  changeWhileStarting([&] {
    for (int i = 0; i <= queued; ++i) writeFile(appFolder + "/made" + QString::number(i), "");
    rewrite("Series00/p001.png");
  });
  EXPECT_EQ(runQuitting(), 0);
  ASSERT_TRUE(changed);
  expectTakenInAgain("Series00/p001.png", kRewritten);
}

// A delivery the atlas in use holds byte for byte, beside whose database a log with a change
// committed to it comes once the key of the delivery was made ahead: what the database reads is
// no longer what the atlas in use holds, so it is judged again at that start, and refused for
// that log.
TEST_F(DeliveryAhead, ALogThatComesOnceTheKeyIsMadeHasTheDeliveryJudgedAgain) {
  QString log;
  makeHeldDeliveryWithUnmergedLog(&log);
  if (HasFatalFailure()) return;
  EXPECT_EQ(runQuitting(), 0);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  const auto inUse = snapshot(support);

  changeWhileStarting([&] { ASSERT_TRUE(QFile::copy(log, appFolder + "/ZorData.sqlite-wal")); });
  EXPECT_EQ(runQuitting(), 0);
  ASSERT_TRUE(changed);
  const QString said = ui.messages.join("|");
  EXPECT_TRUE(said.startsWith("The atlas delivered beside the application was not taken in"))
      << said.toStdString();
  EXPECT_TRUE(said.contains(appFolder + "/ZorData.sqlite-wal")) << said.toStdString();
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(inUse)));
}

// Killed at each step of removing a delivery taken in from another disk, once part of it had gone
// from beside the application, after which the user edited a picture of the atlas in use still
// beside it too. The next start makes the key of what lies beside the application ahead, and then
// finishes that removal, which changes what stays: that rest is the remnant of a delivery taken
// in, and later starts neither refuse it as half an atlas nor take it in over the user's edit.
TEST_F(DeliveryAhead, TheRemnantOfARemovalSettledAsTheViewerStartsIsNotJudgedAnew) {
  int remnants = 0;
  for (int kill = 1;; ++kill) {
    SCOPED_TRACE("killed at removal step " + std::to_string(kill));
    ASSERT_LT(kill, 60);
    makeInUseAndDelivered();
    writeFile(appFolder + "/Rar_Azodav/Series00/p002.png", "new picture");
    const auto delivered = snapshot(appFolder);
    int removals = 0;
    const bool killed = killedDuring(
        [&](const QString& step) {
          if (step.startsWith("remove " + appFolder + "/") && ++removals == kill)
            ::kill(::getpid(), SIGKILL);
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); });
    if (!killed) break;  // fewer steps than that
    // A picture still beside the application, once another has gone.
    const auto cut = snapshot(appFolder);
    const QStringList pictures = QStringList(cut.keys()).filter(QRegularExpression("\\.png$"));
    if (cut.size() == delivered.size() || pictures.isEmpty()) continue;
    ++remnants;
    writeFile(support + pictures[0], "edited in the atlas in use");
    MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
    // The removal is settled once the key of what stays beside the application is made.
    changeWhileStarting([] {});
    EXPECT_EQ(runQuitting(), 0);
    EXPECT_TRUE(changed);
    const QString first = ui.messages.join("|");
    EXPECT_FALSE(first.contains("not taken in")) << first.toStdString();
    SystemHooks::setStat(nullptr);
    SystemHooks::setFlock(nullptr);
    const auto settled = snapshot(support);
    const auto remnant = snapshot(appFolder);
    EXPECT_FALSE(remnant.isEmpty());
    expectLaterStartsLeaveAlone([&] { return runQuitting() == 0; }, settled, remnant);
    MoveSteps::setHook(nullptr);
    EXPECT_EQ(readFile(support + pictures[0]), "edited in the atlas in use");
    EXPECT_EQ(keptFolders("Replaced atlas ").size(), 1);
  }
  EXPECT_GT(remnants, 1);
}

}  // namespace
