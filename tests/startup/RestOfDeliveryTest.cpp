// What stays beside the application of a delivery from another disk part of which went is no
// delivery: the start that finishes its removal keeps it there in a folder of its own, under the
// names it had, and says so; no later start of this user or another takes it for half a delivery
// and quits, and nothing of it is removed. A delivery nothing of which went is judged as any
// other.
#include <signal.h>

#include <QDirIterator>
#include <cerrno>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

const QString kWillQuit = QStringLiteral("The application will quit.");

class RestOfDelivery : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setRenameat2(nullptr);
    StartupFixture::TearDown();
  }
  void makeAtlases() const { makeInUseAndDeliveredWithPictures(6); }
  // A start killed in the removal of the delivery's sources, its record left.
  void killedAtDiscard(int kill) {
    StartupFixture::killedAtDiscard(kill);
    ASSERT_TRUE(SupportMoveRecord::exists(support));
  }
  std::string startUp(const std::function<int(const QString&)>& more = {}) {
    return startUpAcrossDisks(more, &completed);
  }
  bool completed = false;
  // Another user, with a home of their own, starts the viewer from the same folder.
  void asAnotherUser() {
    qputenv("XDG_DATA_HOME", (root + "/other").toUtf8());
    support = root + "/other/" + SpecialFolders::kAppIdentifier;
  }
  // Everything beside the application under a delivery's names or a private name.
  QStringList deliveryNamesBeside() const {
    return QDir(appFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^(ZorData\\.sqlite|Rar_Azodav|.*divevazud-discard)"));
  }
  // Private names anywhere below the folder.
  static QStringList privateNamesUnder(const QString& folder) {
    QStringList found;
    for (const QString& path : snapshot(folder).keys())
      if (QFileInfo(path).fileName().contains(".divevazud-discard")) found << path;
    return found;
  }
};

struct After {
  const char* name;
  bool killedAtTheRecord;  // the finishing start killed between the record's rename and unlink
  bool anotherUser;        // the next start is another user's, with a home of their own
};

void PrintTo(const After& a, std::ostream* os) { *os << a.name; }

class RestOfDeliveryAfter : public RestOfDelivery, public testing::WithParamInterface<After> {};

// Killed before the 5th unlink of the removal, after which the user puts a database of their own
// in the support folder, keeping the one there under another name. The next start finishes the
// removal: the pictures go, as their copies prove them, but the delivered database stays, as its
// copy no longer does. It is kept beside the application in a folder of its own, byte for byte,
// and the message says what is in place, names that folder and says what to do with it. No later
// start quits for it: of this user, also once the finishing start was itself killed at the
// unlink of its record, or of another user whose home is new.
TEST_P(RestOfDeliveryAfter, TheDatabaseThatStaysIsKeptAsTheRestOfTheDelivery) {
  const After& c = GetParam();
  makeAtlases();
  const QByteArray delivered = readFile(appFolder + "/ZorData.sqlite");
  killedAtDiscard(5);
  const QString own = support + "/ZorData.sqlite";
  ASSERT_TRUE(QFile::rename(own, support + "/ZorData.sqlite (before)"));
  makeDatabase(own, seriesNames(32));
  alter(own, {"INSERT INTO Universal (uID, u48) VALUES (3, 'Trapezius')"});
  const QByteArray users = readFile(own);

  if (c.killedAtTheRecord) {
    const QString record = "discard " + support + "/." + SupportMoveRecord::kName;
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith(record + ".divevazud-discard")) killNow();
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }))
        << "no step " << record.toStdString();
  } else {
    const std::string said = startUp();
    ASSERT_EQ(restFolders().size(), 1) << shown(snapshot(appFolder)) << said;
    const QString rest = appFolder + "/" + restFolders()[0];
    const QString keptAs = keptFolders("Replaced atlas ").value(0);
    EXPECT_EQ(ui.messages,
              QStringList(
                  "The last move into the support folder " + support +
                  " was cut off after all it brought had arrived, so it was finished: the new "
                  "Rar_Azodav is in place, and what was replaced was kept in " +
                  support + "/" + keptAs +
                  ". The ZorData.sqlite in the support folder is no longer as the move brought it. "
                  "The removal of " +
                  appFolder +
                  "/ZorData.sqlite that an earlier start began could not go on, as the support "
                  "folder no longer holds what was copied from it: it is kept as " +
                  rest +
                  "/ZorData.sqlite. What stays beside the "
                  "application of the delivery, part of which went, is kept in " +
                  rest +
                  ": ZorData.sqlite. It is no whole atlas, and no start takes it for one; keep "
                  "what you need of it, and remove the folder by hand."))
        << said;
  }
  // Kept beside the application byte for byte, nothing of the delivery under its names.
  ASSERT_EQ(restFolders().size(), 1) << shown(snapshot(appFolder));
  EXPECT_EQ(readFile(appFolder + "/" + restFolders()[0] + "/ZorData.sqlite"), delivered);
  EXPECT_TRUE(deliveryNamesBeside().isEmpty()) << deliveryNamesBeside().join("|").toStdString();
  EXPECT_EQ(readFile(own), users);
  const auto beside = snapshot(appFolder);

  if (c.anotherUser) asAnotherUser();
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("later start " + std::to_string(start));
    const std::string said = startUp();
    EXPECT_FALSE(QString::fromStdString(said).contains(kWillQuit)) << said;
    // Another user without an atlas is asked for one; this user goes on with their own.
    if (c.anotherUser) {
      EXPECT_FALSE(ui.titles.isEmpty()) << said;
    } else {
      EXPECT_TRUE(completed) << said;
      // A start killed as it removed its record told nobody of the folder: the next one does.
      const QString rest = appFolder + "/" + restFolders().value(0);
      EXPECT_EQ(ui.messages,
                c.killedAtTheRecord && start == 0
                    ? QStringList("The last move into the support folder " + support +
                                  " was finished by a start that was cut off before it could "
                                  "tell of it. What stays beside the application of the delivery, "
                                  "part of which went, is kept in " +
                                  rest +
                                  ": ZorData.sqlite. It is no whole atlas, and no start takes it "
                                  "for one; keep what you need of it, and remove the folder by "
                                  "hand.")
                    : QStringList())
          << said;
      EXPECT_EQ(readFile(own), users);
    }
    EXPECT_EQ(shown(snapshot(appFolder)), shown(beside));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, RestOfDeliveryAfter,
    testing::Values(After{"the same user", false, false}, After{"another user", false, true},
                    After{"the finishing start killed at its record", true, false},
                    After{"another user once the finishing start was killed", true, true}),
    caseName<After>);

// Killed once the record says the removal began, just before the first item is renamed to the
// name its removal gives it, after which the user removes the atlas in use. Nothing of the
// delivery went: it is whole beside the application, byte for byte as delivered, and the next
// start takes it in as any delivery, rather than ending at the support-files window.
TEST_F(RestOfDelivery, AWholeDeliveryWhoseRemovalBeganIsTakenIn) {
  makeAtlases();
  const auto delivered = snapshot(appFolder);
  bool removing = false;
  SystemHooks::setRenameat2([&](const char*, const char* to, unsigned) {
    if (removing && QByteArray(to).endsWith(".divevazud-discard")) killNow();
    return 0;
  });
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("remove " + appFolder + "/")) removing = true;
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  SystemHooks::setRenameat2(nullptr);
  SupportMoveRecord::Record record;
  ASSERT_EQ(SupportMoveRecord::read(support, record), QString());
  ASSERT_EQ(record.phase, SupportMoveRecord::Phase::Removing);
  ASSERT_EQ(shown(snapshot(appFolder)), shown(delivered));
  ASSERT_TRUE(QFile::remove(support + "/ZorData.sqlite"));
  ASSERT_TRUE(QDir(support + "/Rar_Azodav").removeRecursively());

  const std::string said = startUp();
  EXPECT_TRUE(completed) << said;
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(delivered))) << said;
  EXPECT_TRUE(ui.titles.isEmpty()) << said;
  EXPECT_TRUE(restFolders().isEmpty()) << said;
  EXPECT_TRUE(snapshot(appFolder).isEmpty()) << shown(snapshot(appFolder)) << said;
}

// The start that keeps what stays of the delivery in a folder of its own is killed once it moved
// the database there, before the picture folder: the next start keeps the rest in the same
// folder, with the database, and tells what that folder holds.
TEST_F(RestOfDelivery, AStartKilledAsItKeepsTheRestIsFinishedInTheSameFolder) {
  makeAtlases();
  const QByteArray delivered = readFile(appFolder + "/ZorData.sqlite");
  killedAtDiscard(5);
  for (const QString& series : seriesNames(3))
    writeFile(support + "/Rar_Azodav/" + series + "/p006.png", "the user's own");
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step.startsWith("keep " + appFolder + "/Rar_Azodav in ")) killNow();
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  ASSERT_EQ(restFolders().size(), 1);
  const QString rest = appFolder + "/" + restFolders()[0];
  ASSERT_TRUE(BoundedInput::entryExists(rest + "/ZorData.sqlite"));

  const std::string said = startUp();
  EXPECT_EQ(restFolders(), QStringList(QFileInfo(rest).fileName())) << said;
  EXPECT_EQ(readFile(rest + "/ZorData.sqlite"), delivered) << said;
  for (const QString& series : seriesNames(3))
    EXPECT_EQ(readFile(rest + "/Rar_Azodav/" + series + "/p006.png"),
              series.toUtf8() + " picture 6")
        << said;
  EXPECT_TRUE(deliveryNamesBeside().isEmpty()) << deliveryNamesBeside().join("|").toStdString();
  EXPECT_TRUE(QString::fromStdString(said).contains("is kept in " + rest +
                                                    ": ZorData.sqlite and Rar_Azodav."))
      << said;
  EXPECT_FALSE(SupportMoveRecord::exists(support));
}

}  // namespace
