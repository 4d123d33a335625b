// What a watched walk of a delivery learns after its look: the key it made stands while nothing
// it covers changed, and only then; a watch that cannot follow every folder is never sure; a walk
// whose watch ends stops where it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <functional>

#include "atlasmove/ItemTree.h"
#include "atlasmove/TreeWatch.h"
#include "support/SystemHooks.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.section('/', 0, -2));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// An application folder holding a database and a picture folder of two series, and the watch of
// a walk of both made there.
struct Watched {
  QTemporaryDir dir;
  QString app = dir.path() + "/app";
  QStringList items{app + "/ZorData.sqlite", app + "/Rar_Azodav"};
  TreeWatch watch;
  Watched() {
    writeFile(items[0], "database");
    for (const char* picture : {"/S0/p1.png", "/S0/p2.png", "/S1/deeper/p3.png"})
      writeFile(items[1] + picture, "png");
  }
  // Walks the items as the key of a delivery is made ahead.
  void walk() {
    ASSERT_TRUE(watch.watchBeside(app));
    watch.items(items);
    for (const QString& item : items) {
      ItemTree::Counted seen;
      ASSERT_EQ(ItemTree::countSeen(item, seen, watch), 0);
    }
  }
};

// What happens once the walk has looked: whether the key then still stands.
struct After {
  const char* name;
  std::function<void(const QString& app)> act;
  bool stands;
};

class TreeWatchAfter : public testing::TestWithParam<After> {};

TEST_P(TreeWatchAfter, TheKeyStandsOnlyWhileNothingItCoversChanged) {
  Watched w;
  w.walk();
  GetParam().act(w.app);
  EXPECT_EQ(w.watch.unchanged(), GetParam().stands);
}

const auto times = [](const QString& path) {
  const struct timespec t[2] = {{1000000, 0}, {1000000, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW), 0);
};

INSTANTIATE_TEST_SUITE_P(
    Acts, TreeWatchAfter,
    testing::Values(After{"Nothing", [](const QString&) {}, true},
                    // Reading is no change.
                    After{"EverythingRead",
                          [](const QString& app) {
                            ItemTree::Counted seen;
                            ItemTree::countSeen(app, seen);
                            for (const char* picture : {"/S0/p1.png", "/S1/deeper/p3.png"}) {
                              QFile f(app + "/Rar_Azodav" + picture);
                              EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                              f.readAll();
                            }
                          },
                          true},
                    After{"AFileBesideThatIsNoItem",
                          [](const QString& app) { writeFile(app + "/notes.txt", "x"); }, true},
                    // A companion that comes beside the database is no change of the items walked:
                    // whether they are the same items is asked of their list.
                    After{"ACompanionBeside",
                          [](const QString& app) { writeFile(app + "/ZorData.sqlite-wal", ""); },
                          true},
                    After{"TheDatabaseTouched",
                          [](const QString& app) { times(app + "/ZorData.sqlite"); }, false},
                    After{"ADeepPictureTouched",
                          [](const QString& app) { times(app + "/Rar_Azodav/S1/deeper/p3.png"); },
                          false},
                    After{"ADeepPictureMadeReadOnly",
                          [](const QString& app) {
                            EXPECT_TRUE(QFile::setPermissions(app + "/Rar_Azodav/S1/deeper/p3.png",
                                                              QFileDevice::ReadOwner));
                          },
                          false},
                    After{"ADeepFolderRemoved",
                          [](const QString& app) {
                            EXPECT_TRUE(QDir(app + "/Rar_Azodav/S1/deeper").removeRecursively());
                          },
                          false},
                    After{"ThePictureFolderRenamedAwayAndBack",
                          [](const QString& app) {
                            EXPECT_TRUE(QDir().rename(app + "/Rar_Azodav", app + "/away"));
                            EXPECT_TRUE(QDir().rename(app + "/away", app + "/Rar_Azodav"));
                          },
                          false}),
    [](const testing::TestParamInfo<After>& info) { return std::string(info.param.name); });

// A delivery of more folders than a watch follows leaves it unsure, however little changes.
TEST(TreeWatch, MoreFoldersThanItFollowsLeaveItUnsure) {
  // So many folders are made several times quicker in memory than on a disk.
  QTemporaryDir memory(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  QTemporaryDir disk;
  const QTemporaryDir& dir = memory.isValid() ? memory : disk;
  const QString images = dir.path() + "/Rar_Azodav";
  ASSERT_TRUE(QDir().mkpath(images + "/S0"));
  for (const int folders : {TreeWatch::kMostFolders, TreeWatch::kMostFolders + 1}) {
    SCOPED_TRACE(folders);
    // The folder beside and the picture folder are watched too.
    for (int n = 0; n < folders - 3; ++n)
      ::mkdir(QFile::encodeName(images + "/S0/" + QString::number(n)).constData(), 0755);
    TreeWatch watch;
    ASSERT_TRUE(watch.watchBeside(dir.path()));
    watch.items({images});
    ItemTree::Counted seen;
    ItemTree::countSeen(images, seen, watch);
    EXPECT_EQ(watch.unchanged(), folders == TreeWatch::kMostFolders);
  }
}

// Where the system grants no watch of a folder, the walk stops there, unsure.
TEST(TreeWatch, AFolderNotWatchedLeavesItUnsure) {
  Watched w;
  SystemHooks::setWatch([&](const char* path) {
    char target[4096];
    const ssize_t n = ::readlink(path, target, sizeof target);
    return n > 0 && QByteArray(target, int(n)).endsWith("/deeper") ? ENOSPC : 0;
  });
  ASSERT_TRUE(w.watch.watchBeside(w.app));
  w.watch.items(w.items);
  ItemTree::Counted seen;
  EXPECT_EQ(ItemTree::countSeen(w.items[1], seen, w.watch), ECANCELED);
  SystemHooks::setWatch(nullptr);
  EXPECT_FALSE(w.watch.unchanged());
}

// A walk whose watch is ended, as when the start it was made for quits, looks at nothing more.
TEST(TreeWatch, AWalkWhoseWatchEndsStopsAtOnce) {
  Watched w;
  ASSERT_TRUE(w.watch.watchBeside(w.app));
  w.watch.items(w.items);
  std::atomic<int> after{0};
  std::atomic<bool> ended{false};
  SystemHooks::setStat([&](int, const char* name) {
    if (ended) ++after;
    if (QByteArray(name) == "p1.png" && !ended.exchange(true)) w.watch.end();
    return 0;
  });
  ItemTree::Counted seen;
  EXPECT_EQ(ItemTree::countSeen(w.items[1], seen, w.watch), ECANCELED);
  SystemHooks::setStat(nullptr);
  EXPECT_TRUE(ended);
  // The look at hand, then nothing.
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(w.watch.unchanged());
}

}  // namespace
