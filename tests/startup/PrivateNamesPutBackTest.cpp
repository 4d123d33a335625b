// A delivery from another disk whose removal was cut off just before an item of it was unlinked
// under the name the removal gives it, after which the user removed what proves that item: the
// copy's series folder, the copy's picture folder, or the whole support folder with the move's
// record. Nothing proves the item may go any more, so the next start puts it back under its own
// name, keeps what stays of the delivery beside the application in a folder of its own, names
// each such item where it is after the start, and goes on; nothing stays under a private name,
// nothing beside the application is lost, and no start quits.
#include <QDir>
#include <cerrno>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"

namespace {

struct Removed {
  const char* name;
  const char* item;     // the item beside the application the start was killed at, under its name
  const char* removed;  // what the user then removed of the support folder ("": all of it)
};

void PrintTo(const Removed& c, std::ostream* os) { *os << c.name; }

class PrivateNamesPutBack : public StartupFixture, public testing::WithParamInterface<Removed> {
 protected:
  // Private names anywhere below the folder.
  static QStringList privateNamesUnder(const QString& folder) {
    QStringList found;
    for (const QString& path : snapshot(folder).keys())
      if (QFileInfo(path).fileName().contains(".divevazud-discard")) found << folder + path;
    return found;
  }
  // What the files below folder hold, each once.
  static QSet<QString> filesIn(const QMap<QString, QString>& all) {
    QSet<QString> files;
    for (const QString& what : all.values())
      if (what.startsWith("100000 ")) files << what;
    return files;
  }
  // A start as the user makes it, the delivery's folder on another disk.
  std::string startUp() {
    MoveSteps::setHook([this](const QString& step) { return acrossDisks(step); });
    completed = startUpQuitting().completed;
    MoveSteps::setHook(nullptr);
    return ui.messages.join("|").toStdString();
  }
  bool completed = false;
};

TEST_P(PrivateNamesPutBack, WhatNothingProvesGoesBackAndIsNamed) {
  const Removed& c = GetParam();
  makeInUseAndDeliveredWithPictures(4);
  const QString item = appFolder + "/" + c.item;
  const QString hidden =
      QFileInfo(item).path() + "/." + QFileInfo(item).fileName() + ".divevazud-discard";
  killedAtDiscardOf(item);
  if (HasFatalFailure()) return;
  ASSERT_EQ(privateNamesUnder(appFolder), QStringList(hidden));
  if (QString(c.removed).isEmpty())
    ASSERT_TRUE(QDir(support).removeRecursively());
  else if (QFileInfo(support + "/" + c.removed).isDir())
    ASSERT_TRUE(QDir(support + "/" + c.removed).removeRecursively());
  else
    ASSERT_TRUE(QFile::remove(support + "/" + c.removed));
  // What lies beside the application, the item under its private name with it.
  const QSet<QString> beside = filesIn(snapshot(appFolder));

  const std::string said = startUp();
  EXPECT_FALSE(QString::fromStdString(said).contains("will quit")) << said;
  EXPECT_TRUE(privateNamesUnder(root).isEmpty())
      << privateNamesUnder(root).join("|").toStdString() << said;
  // Nothing went whose bytes are not kept elsewhere: every file that lay beside the application is
  // there still, or in the support folder.
  const QSet<QString> now = filesIn(snapshot(root));
  for (const QString& file : beside) EXPECT_TRUE(now.contains(file)) << file.toStdString() << said;
  // What stays of the delivery is kept in a folder of its own, where the message names the item.
  ASSERT_EQ(restFolders().size(), 1) << shown(snapshot(appFolder)) << said;
  EXPECT_TRUE(QDir(appFolder)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .filter(QRegularExpression("^(ZorData|Rar_Azodav|\\.)"))
                  .isEmpty())
      << shown(snapshot(appFolder)) << said;
  const QString there = nowBeside(item);
  EXPECT_TRUE(BoundedInput::entryExists(there)) << there.toStdString() << said;
  EXPECT_TRUE(QString::fromStdString(said).contains(there + ", which an earlier start had begun") ||
              QString::fromStdString(said).contains("had given " + there + " the name"))
      << said;

  // Later starts leave it as it is, and say nothing of it.
  const auto settled = snapshot(appFolder);
  startUp();
  EXPECT_TRUE(ui.messages.filter(appFolder).isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_EQ(shown(snapshot(appFolder)), shown(settled));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, PrivateNamesPutBack,
    testing::Values(Removed{"a picture, its copy's series folder removed",
                            "Rar_Azodav/Series01/p003.png", "Rar_Azodav/Series01"},
                    Removed{"a picture, the copy's picture folder removed",
                            "Rar_Azodav/Series01/p003.png", "Rar_Azodav"},
                    Removed{"the database, its copy removed", "ZorData.sqlite", "ZorData.sqlite"},
                    Removed{"a picture, the support folder removed", "Rar_Azodav/Series01/p003.png",
                            ""},
                    Removed{"the picture folder, the support folder removed", "Rar_Azodav", ""},
                    Removed{"the database, the support folder removed", "ZorData.sqlite", ""}),
    caseName<Removed>);

}  // namespace
