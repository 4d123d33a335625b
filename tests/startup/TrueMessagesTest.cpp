// What the start tells of a cut move names what is there after it: an item a cut removal left
// under a private name by where it is now, never by that name or a path that is gone, nor an
// item of the user's as the original; what it brought and the user changed by where it is kept;
// and each item under a private name beside the application that the start does not finish, by
// its path.
#include <QDir>
#include <QRegularExpression>
#include <cerrno>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "common/FolderLock.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class TrueMessages : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setRenameat2(nullptr);
    StartupFixture::TearDown();
  }
  void makeAtlases() const { makeInUseAndDeliveredWithPictures(4); }
  std::string startUp() { return startUpAcrossDisks(); }
  // Every path the messages name as what stays, where it is kept, or what is back under its
  // name is there; none is a private name.
  void expectNamedPathsThere() const {
    for (const QString& message : ui.messages)
      for (const QString& pattern :
           {QStringLiteral("such as (/.+?)\\.(?: |$)"), QStringLiteral("kept as (/.+?)\\.(?: |$)"),
            QStringLiteral("(?:^|\\. )(/[^,]+?), which an earlier start had begun to remove"),
            QStringLiteral("stopped at (/.+?): ")}) {
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(message);
        while (it.hasNext()) {
          const QString path = it.next().captured(1);
          EXPECT_TRUE(BoundedInput::entryExists(path))
              << path.toStdString() << " | " << message.toStdString();
          EXPECT_FALSE(path.contains("divevazud-discard")) << message.toStdString();
        }
      }
  }
};

struct Put {
  const char* name;
  bool copyEdited;  // the copy in the atlas in use edited too
};

void PrintTo(const Put& c, std::ostream* os) { *os << c.name; }

class APictureOfTheUsers : public TrueMessages, public testing::WithParamInterface<Put> {};

// Killed just before a picture of the delivery is unlinked under its private name; the user then
// puts a picture of their own under its name, and perhaps edits its copy in the atlas in use.
// The next start names only what is there after it: the delivered picture, where its copy no
// longer proves it, as kept "(not removed)" beside the user's, and the user's picture as what came
// under that name, never as the original whose removal it says was finished.
TEST_P(APictureOfTheUsers, TheMessageNamesWhatIsThereAfterTheStart) {
  makeAtlases();
  const QString picture = appFolder + "/Rar_Azodav/Series01/p003.png";
  killedAtDiscardOf(picture);
  writeFile(picture, "the user's own p003");
  if (GetParam().copyEdited)
    writeFile(support + "/Rar_Azodav/Series01/p003.png", "edited in the atlas in use");

  const std::string said = startUp();
  expectNamedPathsThere();
  const QString now = nowBeside(picture);
  EXPECT_EQ(readFile(now), "the user's own p003") << said;
  const QString text = QString::fromStdString(said);
  EXPECT_FALSE(text.contains("the original stays, such as " + now + ".")) << said;
  if (GetParam().copyEdited) {
    EXPECT_EQ(readFile(now + " (not removed)"), "Series01 picture 3") << said;
    EXPECT_TRUE(text.contains("the original stays, such as " + now + " (not removed).")) << said;
  } else {
    EXPECT_TRUE(
        text.contains("What came under the name of an item it removed stays, such as " + now + "."))
        << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, APictureOfTheUsers,
                         testing::Values(Put{"its copy as it was", false},
                                         Put{"its copy edited", true}),
                         caseName<Put>);

// Killed at the first step of removing the delivery's sources, before that removal began; the
// user then adds a file to the picture folder of the atlas in use. The move is undone, and the
// message says that what it brought changed, and where it is kept, not that it is gone.
TEST_F(TrueMessages, AnUndoneMoveSaysWhereWhatItBroughtIsKept) {
  makeInUseAndDelivered();
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("remove " + appFolder + "/")) killNow();
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  writeFile(support + "/Rar_Azodav/notes.txt", "mine");

  const std::string said = startUp();
  const QStringList aside = keptFolders("Replaced atlas ");
  ASSERT_FALSE(aside.isEmpty()) << said;
  const QString kept = support + "/" + aside[0];
  EXPECT_EQ(readFile(kept + "/Rar_Azodav (2)/notes.txt"), "mine") << said;
  EXPECT_EQ(ui.messages.value(0),
            "The last move into the support folder " + support +
                " was cut off, and it could not be finished (the Rar_Azodav it brought changed "
                "since it was put in place), so it was undone: the support folder holds what it "
                "held before. What it brought, changed since it was put in place, was kept in " +
                kept +
                ": Rar_Azodav (2). This start then took in the atlas delivered beside the "
                "application, which is now the atlas in use.")
      << said;
}

struct Unfinished {
  const char* name;
  bool busy;  // another viewer holds the support folder; otherwise the name cannot be given back
};

void PrintTo(const Unfinished& c, std::ostream* os) { *os << c.name; }

class PrivateNameUnfinished : public TrueMessages,
                              public testing::WithParamInterface<Unfinished> {};

// Killed just before a picture of the delivery is unlinked under its private name. The next start
// cannot finish that removal: another viewer holds the support folder, or, the user having
// removed the support folder, the picture cannot be given its name back. The message names the
// item under the private name by its path, where it is after the start.
TEST_P(PrivateNameUnfinished, WhatStaysUnderAPrivateNameIsNamedByItsPath) {
  makeAtlases();
  const QString picture = appFolder + "/Rar_Azodav/Series01/p003.png";
  killedAtDiscardOf(picture);
  std::unique_ptr<FolderLock> another;
  if (GetParam().busy) {
    another = std::make_unique<FolderLock>(support, FolderLock::Shared{0, true});
    ASSERT_TRUE(another->held());
  } else {
    ASSERT_TRUE(QDir(support).removeRecursively());
    SystemHooks::setRenameat2([](const char* from, const char*, unsigned) {
      return QByteArray(from).endsWith(".divevazud-discard") ? EACCES : 0;
    });
  }

  const std::string said = startUp();
  SystemHooks::setRenameat2(nullptr);
  another.reset();
  const QString hidden = nowBeside(QFileInfo(picture).path()) + "/.p003.png.divevazud-discard";
  EXPECT_TRUE(BoundedInput::entryExists(hidden)) << shown(snapshot(appFolder)) << said;
  EXPECT_TRUE(ui.messages.contains(
      "A removal cut off at an earlier start left " + hidden +
      " beside the application under the name the viewer gives what it removes, and this start "
      "did not finish it, so it stays so."))
      << said;
  EXPECT_FALSE(QString::fromStdString(said).contains("will quit")) << said;
}

INSTANTIATE_TEST_SUITE_P(Startup, PrivateNameUnfinished,
                         testing::Values(Unfinished{"another viewer holds the support folder",
                                                    true},
                                         Unfinished{"its name cannot be given back", false}),
                         caseName<Unfinished>);

}  // namespace
