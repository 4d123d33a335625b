// A delivery from another disk whose files change while the move reads or removes them: a source
// goes only as the very file read, unchanged since, with a copy that holds its bytes; a file that
// changes while it is read, or a folder whose entries change while it is read, proves nothing;
// a copy or a source no longer what was copied keeps the whole delivery beside the application;
// and a copy cut off while it was filled goes back only as far as it holds its source's bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <atomic>
#include <cerrno>

#include "atlasmove/ItemTree.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/ProvenRemoval.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class RemovalRace : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setRead(nullptr);
    StartupFixture::TearDown();
  }

  // The atlas in use, and a new one beside the application with a -journal; with big, a picture
  // of more than two chunks in its last series.
  void makeAtlases(bool big = false) {
    makeInUseAndDelivered();
    writeFile(appFolder + "/ZorData.sqlite-journal", "");
    if (big) {
      QByteArray bytes(5 << 19, '\0');
      for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
      writeFile(appFolder + "/Rar_Azodav/Series02/big.png", bytes);
    }
  }

  // The step at which the forward move has placed everything and keeps the last replaced item
  // aside: next come the checks of the copies and of their sources.
  bool lastPlacingStep(const QString& step) const {
    return step.startsWith("rename " + support + "/.Rar_Azodav.old to ");
  }

  // Bytes of the size the file has, its times put back, as a tool that keeps file dates does.
  static void rewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      f.write(bytes);
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
  }

  // Another file renamed over the one at path.
  static void replaceByRename(const QString& path, const QByteArray& bytes) {
    writeFile(path + ".new", bytes);
    ASSERT_EQ(
        ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()),
        0);
  }

  // The whole delivery is beside the application, as before but for changed.
  void expectDeliveryWhole(QMap<QString, QString> delivered, const QString& changed = {}) {
    if (!changed.isEmpty()) delivered[changed] = snapshot(appFolder).value(changed);
    EXPECT_EQ(shown(snapshot(appFolder)), shown(delivered)) << ui.messages.join("|").toStdString();
  }
};

// A source file changed after the copy was checked: before the removal reads it, or after it was
// read and before it is removed, rewritten with its times kept or replaced by another file. It
// stays beside the application, with the user's bytes, in the folder that keeps what stays of the
// delivery, and the user is told so.
TEST_F(RemovalRace, ASourceChangedAtItsRemovalStays) {
  struct Case {
    const char* name;
    bool afterItsRead;
    bool byRename;
  };
  for (const Case c : {Case{"before its read, rewritten", false, false},
                       Case{"after its read, rewritten", true, false},
                       Case{"after its read, replaced", true, true}}) {
    SCOPED_TRACE(c.name);
    makeAtlases();
    const QString images = appFolder + "/Rar_Azodav";
    const QString picture = images + "/Series00/p001.png";
    const QByteArray users = QByteArray(readFile(picture).size(), 'u');
    MoveSteps::setHook([&](const QString& step) {
      if (step == (c.afterItsRead ? "remove " + picture : "check " + images)) {
        if (c.byRename)
          replaceByRename(picture, users);
        else
          rewriteKeepingTimes(picture, users);
      }
      return acrossDisks(step);
    });
    EXPECT_TRUE(startUpQuitting().completed);
    MoveSteps::setHook(nullptr);
    // What stays of the delivery, part of which went, is kept beside the application as no
    // delivery.
    ASSERT_EQ(restFolders().size(), 1) << shown(snapshot(appFolder));
    EXPECT_FALSE(BoundedInput::entryExists(images));
    EXPECT_EQ(readFile(nowBeside(picture)), users);
    EXPECT_TRUE(ui.messages.contains(
        "The copy of " + images + " is in the support folder, but " + images +
        " changed during the move: what was added or changed after the copy was checked, such "
        "as " +
        nowBeside(picture) + ", was not removed. What stays of " + images + " is kept as " +
        nowBeside(images) + "."))
        << ui.messages.join("|").toStdString();
  }
}

// At the very step that removes a picture beside the application, after the removal has looked
// at it, another program puts something of the user's in its way: a file renamed over the
// picture, or its folder renamed away and an empty one of the user's put in its place; or, once
// the picture is proven to hold its copy's bytes, just before it goes, its copy in the support
// folder is rewritten with its size and times kept. Nothing of the user's is lost, the delivered
// bytes stay somewhere, and the start goes on.
TEST_F(RemovalRace, WhatComesUnderANameAsItIsRemovedStays) {
  enum class Way { FileRenamedOver, FolderReplaced, CopyRewritten };
  struct Case {
    const char* name;
    Way way;
  };
  const QByteArray users = "the user's own";
  for (const Case c : {Case{"a file of the user's renamed over the picture", Way::FileRenamedOver},
                       Case{"its folder renamed away, an empty one of the user's in its place",
                            Way::FolderReplaced},
                       Case{"the picture's copy rewritten", Way::CopyRewritten}}) {
    SCOPED_TRACE(c.name);
    makeAtlases();
    const QString picture = appFolder + "/Rar_Azodav/Series00/p001.png";
    const QString folder = QFileInfo(picture).path();
    const QByteArray delivered = "delivered p001";
    writeFile(picture, delivered);
    bool met = false;
    MoveSteps::setHook([&](const QString& step) {
      if (met) return acrossDisks(step);
      if (step == "remove " + picture && c.way != Way::CopyRewritten) {
        met = true;
        if (c.way == Way::FileRenamedOver) replaceByRename(picture, users);
        if (c.way == Way::FolderReplaced) {
          EXPECT_TRUE(QDir().rename(folder, folder + " moved"));
          EXPECT_TRUE(QDir().mkdir(folder));
        }
      }
      if (step.startsWith("discard " + folder + "/.p001.png.") && c.way == Way::CopyRewritten) {
        met = true;
        rewriteKeepingTimes(support + "/Rar_Azodav/Series00/p001.png",
                            QByteArray(delivered.size(), 'u'));
      }
      return acrossDisks(step);
    });
    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    MoveSteps::setHook(nullptr);
    ASSERT_TRUE(met);
    const auto all = snapshot(root);
    const auto held = [&](const QByteArray& bytes) {
      const QString what = "100000 " + QString::number(bytes.size()) + " " +
                           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
      return all.values().contains(what);
    };
    if (c.way == Way::FolderReplaced) {
      EXPECT_TRUE(QFileInfo(nowBeside(folder)).isDir())
          << shown(all) << ui.messages.join("|").toStdString();
    } else if (c.way == Way::FileRenamedOver) {
      EXPECT_TRUE(held(users)) << shown(all) << ui.messages.join("|").toStdString();
    }
    EXPECT_TRUE(held(delivered)) << shown(all) << ui.messages.join("|").toStdString();
    EXPECT_TRUE(QFileInfo(support + "/Rar_Azodav/Series02").isDir());
  }
}

// A source file whose first bytes are overwritten once they have been read, while the rest of it
// is read for its removal: what was read is no longer what it holds, so it stays.
TEST_F(RemovalRace, ASourceOverwrittenWhileItIsReadStays) {
  makeAtlases(true);
  const QString images = appFolder + "/Rar_Azodav";
  const QString big = images + "/Series02/big.png";
  const QByteArray before = readFile(big);
  // Read side by side: the hook runs on the reading threads.
  std::atomic<bool> removing{false}, overwritten{false};
  MoveSteps::setHook([&](const QString& step) {
    if (step == "check " + images) removing = true;
    return acrossDisks(step);
  });
  // Read where the removal reads it: under the name of its own it first gives it.
  const QByteArray own = QFile::encodeName(QFileInfo(big).path() + "/.big.png.divevazud-discard");
  SystemHooks::setRead([&](int fd, off_t offset, ssize_t) {
    const QByteArray at = SystemHooks::pathOf(fd);
    if (!removing || offset != 0 || (at != big.toUtf8() && at != own) || overwritten.exchange(true))
      return;
    rewriteKeepingTimes(QFile::decodeName(at), "users");
  });
  EXPECT_TRUE(startUpQuitting().completed);
  SystemHooks::setRead(nullptr);
  MoveSteps::setHook(nullptr);
  ASSERT_TRUE(overwritten);
  EXPECT_EQ(readFile(nowBeside(big)), "users" + before.mid(5));
}

// Between the placing of the copies and the removal of their sources, the placed database is
// rewritten with its size and time of modification kept, or a picture beside the application is:
// the copy or the source is no longer what was copied, so the whole delivery stays beside the
// application, and the user is told why.
TEST_F(RemovalRace, ACopyOrSourceChangedBeforeTheRemovalKeepsTheWholeDelivery) {
  for (const bool copyChanged : {true, false}) {
    SCOPED_TRACE(copyChanged ? "the placed database" : "a picture beside the application");
    makeAtlases();
    const auto delivered = snapshot(appFolder);
    const QString database = appFolder + "/ZorData.sqlite";
    const QString picture = appFolder + "/Rar_Azodav/Series01/p001.png";
    MoveSteps::setHook([&](const QString& step) {
      if (lastPlacingStep(step)) {
        // The user version, in the database's header: still an atlas, of the same size.
        if (copyChanged)
          rewriteKeepingTimes(support + "/ZorData.sqlite", readFile(database).left(60) + "\1");
        else
          rewriteKeepingTimes(picture, "usr");
      }
      return acrossDisks(step);
    });
    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    MoveSteps::setHook(nullptr);
    expectDeliveryWhole(delivered, copyChanged ? QString() : "/Rar_Azodav/Series01/p001.png");
    const QString images = appFolder + "/Rar_Azodav";
    EXPECT_TRUE(ui.messages.contains(
        copyChanged ? "The copy of " + database +
                          " in the support folder is no longer what was copied, so " + database +
                          " was left as it is."
                    : "The copy of " + images + " is in the support folder, but " + images +
                          " is no longer what was copied from it, so it was left as it is."))
        << ui.messages.join("|").toStdString();
  }
}

// The placed pictures are proven by what they hold once a file of theirs was touched; a folder
// of theirs renamed once the last of their files has been read proves nothing, though no file
// read changed, and the whole delivery stays beside the application.
TEST_F(RemovalRace, ACopyWhoseFolderChangesWhileItIsReadProvesNothing) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  const QString copy = support + "/Rar_Azodav";
  std::atomic<bool> armed{false}, renamed{false};
  MoveSteps::setHook([&](const QString& step) {
    if (lastPlacingStep(step)) {
      armed = true;
      // Its bytes as they were, its times new: only what it holds proves the copy now.
      ::utimensat(AT_FDCWD, QFile::encodeName(copy + "/Series01/p001.png").constData(), nullptr, 0);
    }
    return acrossDisks(step);
  });
  SystemHooks::setRead([&](int fd, off_t, ssize_t) {
    if (!armed || SystemHooks::pathOf(fd) != (copy + "/Series02/p001.png").toUtf8() ||
        renamed.exchange(true))
      return;
    ASSERT_TRUE(QDir().rename(copy + "/Series00", copy + "/Series00 moved"));
  });
  EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
  SystemHooks::setRead(nullptr);
  MoveSteps::setHook(nullptr);
  ASSERT_TRUE(renamed);
  expectDeliveryWhole(delivered);
  EXPECT_TRUE(ui.messages.contains("The copy of " + appFolder +
                                   "/Rar_Azodav in the support folder is no longer what was "
                                   "copied, so " +
                                   appFolder + "/Rar_Azodav was left as it is."))
      << ui.messages.join("|").toStdString();
}

// Killed while a picture was being copied: the next start puts the copy back by removing what it
// holds of its source, the file cut off included, and leaves nothing behind; a file of the copy
// the user rewrote meanwhile is no longer its source's, so it is kept with its bytes.
TEST_F(RemovalRace, ACopyCutOffWhileItWasFilledGoesBackAsFarAsItHoldsItsSource) {
  for (const bool rewritten : {false, true}) {
    SCOPED_TRACE(rewritten ? "a copied picture rewritten" : "as it was cut off");
    makeAtlases(true);
    const QString big = appFolder + "/Rar_Azodav/Series02/big.png";
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step == "copy " + appFolder + "/Rar_Azodav")
            SystemHooks::setRead([&](int fd, off_t offset, ssize_t) {
              if (offset > 0 && SystemHooks::pathOf(fd) == big.toUtf8()) killNow();
            });
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }));
    const QString copy = support + "/.Rar_Azodav.incoming";
    ASSERT_TRUE(QFileInfo(copy + "/Series02/big.png").size() > 0);
    ASSERT_LT(QFileInfo(copy + "/Series02/big.png").size(), QFileInfo(big).size());
    if (rewritten) rewriteKeepingTimes(copy + "/Series00/p001.png", "usr");

    EXPECT_TRUE(startUpQuitting().completed) << ui.messages.join("|").toStdString();
    const QStringList unfinished = keptFolders("Unfinished move ");
    if (!rewritten) {
      EXPECT_TRUE(unfinished.isEmpty()) << ui.messages.join("|").toStdString();
      continue;
    }
    ASSERT_EQ(unfinished.size(), 1) << ui.messages.join("|").toStdString();
    EXPECT_EQ(
        readFile(support + "/" + unfinished[0] + "/Rar_Azodav (not removed)/Series00/p001.png"),
        "usr");
  }
}

// The removal's own edges: what its proof turns back goes back under its name, or, where another
// program took that name meanwhile, is kept beside it under the first free visible name; what it
// proves goes, and nothing else does.
TEST(ProvenRemovalEdges, WhatIsTurnedBackGoesBackOrIsKeptBeside) {
  struct Case {
    const char* name;
    bool proven;
    int takenMeanwhile;  // the name, then "x (not removed)", and so on, taken during the proof
    QString endsAs;      // where the item is after the removal; empty: gone
  };
  for (const Case& c : {Case{"proven", true, 0, {}}, Case{"turned back", false, 0, "x"},
                        Case{"turned back, its name taken", false, 1, "x (not removed)"},
                        Case{"turned back, its name and the first kept name taken", false, 2,
                             "x (not removed 2)"}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString x = dir.path() + "/x";
    StartupFixture::writeFile(x, "mine");
    const ItemTree::OpenFd folder{
        ItemTree::openFolder(AT_FDCWD, QFile::encodeName(dir.path()).constData())};
    const ProvenRemoval::Result r = ProvenRemoval::remove(
        folder.fd, "x", QFile::encodeName(x), [&](int, const char* own, const struct stat&) {
          EXPECT_STREQ(own, ".x.divevazud-discard");
          EXPECT_FALSE(QFileInfo::exists(x));
          if (c.takenMeanwhile > 0) StartupFixture::writeFile(x, "another program's");
          if (c.takenMeanwhile > 1) StartupFixture::writeFile(x + " (not removed)", "another");
          return c.proven;
        });
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.removed, c.proven);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (c.endsAs.isEmpty()) {
      EXPECT_TRUE(left.isEmpty()) << left.join("|").toStdString();
      continue;
    }
    EXPECT_EQ(StartupFixture::readFile(dir.path() + "/" + c.endsAs), "mine");
    EXPECT_EQ(r.keptAs, c.takenMeanwhile > 0 ? dir.path() + "/" + c.endsAs : QString());
    EXPECT_FALSE(left.contains(".x.divevazud-discard"));
  }
}

}  // namespace
