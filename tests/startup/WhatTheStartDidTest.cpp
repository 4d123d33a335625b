// Every message a start shows tells what that start did, naming each item where it is once the
// start is over: a cut move undone and the delivery then taken in anew says both; what stays of a
// delivery part of which went is named in the folder it is kept in, never at the place it left,
// also by a start that finishes what a start cut off as it kept it there left; only what is known
// to be the original is called so, and what an earlier start kept beside a name taken is named.
#include <QRegularExpression>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "startup/StartupFixture.h"

namespace {

class WhatTheStartDid : public StartupFixture, public testing::WithParamInterface<bool> {};

// Killed as it copies the delivery's pictures in from another disk, with or without an atlas in
// use (the demo atlas at a first start): the next start undoes the move, takes the delivery in
// anew, and says that it did so after saying the support folder holds what it held before.
TEST_P(WhatTheStartDid, ACutMoveUndoneAndTheDeliveryThenTakenInSaysBoth) {
  const bool inUse = GetParam();
  makeInUseAndDelivered();
  if (!inUse) QDir(support).removeRecursively();
  const QMap<QString, QString> delivered = atlasOf(snapshot(appFolder));
  ASSERT_TRUE(killedDuring(
      [&](const QString& step) {
        if (step == "copy " + appFolder + "/Rar_Azodav") killNow();
        return acrossDisks(step);
      },
      [&] { startUpQuitting(); }));
  ASSERT_TRUE(SupportMoveRecord::exists(support));

  const std::string said = startUpAcrossDisks();
  // The delivery is the atlas in use.
  EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(delivered)) << said;
  const QStringList cut = ui.messages.filter("The last move into the support folder");
  ASSERT_EQ(cut.size(), 1) << said;
  EXPECT_TRUE(cut[0].endsWith(
      "so it was undone: the support folder holds what it held before. This start then took in "
      "the atlas delivered beside the application, which is now the atlas in use."))
      << said;
  EXPECT_EQ(ui.messages.filter("replaced the one in use").size(), inUse ? 1 : 0) << said;
}

INSTANTIATE_TEST_SUITE_P(Startup, WhatTheStartDid, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "AnAtlasInUse" : "NoAtlasInUse";
                         });

// What the user does between the cut start and the next, and where the next start is cut off.
struct Cut {
  const char* name;
  // The first start is killed before the kill-th step of that kind of the delivery's removal, or,
  // without a kind, before the private name of p003.png of Series01 is unlinked.
  const char* kind;
  int kill;
  bool copyEdited;    // p003.png and the database's -shm in the atlas in use written anew
  bool usersPicture;  // the user's own p003.png written beside the application
  // The next start is killed before this step (a prefix of it, where <app> and <support> stand for
  // the folders; empty: not killed), and the one after it finishes.
  const char* secondKilledAt;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class WhatStays : public StartupFixture, public testing::WithParamInterface<Cut> {
 protected:
  // The delivery, with what SQLite leaves beside a database it wrote.
  void makeDelivery() {
    makeInUseAndDeliveredWithPictures(4);
    writeFile(appFolder + "/ZorData.sqlite-wal", QByteArray());
    writeFile(appFolder + "/ZorData.sqlite-shm", QByteArray(32768, '\0'));
  }
  // Where each sentence names an item of the delivery beside the application that is no longer
  // there, it names where that item is now, or says that it went.
  void expectItemsNamedWhereTheyAre() const {
    static const QRegularExpression kSentence(QStringLiteral("(?<=\\.) (?=[A-Z/])"));
    for (const QString& message : ui.messages)
      for (const QString& sentence : message.split(kSentence))
        for (const char* name : {"ZorData.sqlite", "ZorData.sqlite-wal", "ZorData.sqlite-shm",
                                 "ZorData.sqlite-journal", "Rar_Azodav"}) {
          const QString path = appFolder + "/" + name;
          const QRegularExpression named(QRegularExpression::escape(path) + "(?![\\w-])");
          if (BoundedInput::entryExists(path) || !sentence.contains(named)) continue;
          EXPECT_TRUE(sentence.contains(" kept as ") || sentence.contains(" was finished"))
              << sentence.toStdString();
        }
  }
  // Every folder beside the application that keeps what stays of the delivery, and everything
  // kept beside a name that was taken, is named.
  void expectKeptNamed() const {
    const QString all = ui.messages.join('\n');
    for (const QString& rest : restFolders())
      EXPECT_TRUE(all.contains(appFolder + "/" + rest)) << rest.toStdString() << "\n"
                                                        << all.toStdString();
    for (const QString& path : snapshot(appFolder).keys()) {
      if (!path.contains(" (not removed")) continue;
      EXPECT_TRUE(all.contains(appFolder + path)) << path.toStdString() << "\n"
                                                  << all.toStdString();
    }
  }
  // What is called the original holds what was delivered there.
  void expectOriginalsTrue(const QMap<QString, QString>& delivered) const {
    static const QRegularExpression kOriginal(
        QStringLiteral("the original stays, such as (/.+?)\\.(?: |$)"));
    static const QRegularExpression kPlace(QStringLiteral("^/Rest of delivery [^/]+"));
    for (const QString& message : ui.messages) {
      QRegularExpressionMatchIterator it = kOriginal.globalMatch(message);
      while (it.hasNext()) {
        const QString path = it.next().captured(1);
        QString entry = path.mid(appFolder.size());
        entry.remove(kPlace);
        entry.remove(QRegularExpression(QStringLiteral(" \\(not removed( \\d+)?\\)$")));
        EXPECT_EQ(snapshot(QFileInfo(path).path()).value("/" + QFileInfo(path).fileName()),
                  delivered.value(entry))
            << path.toStdString() << "\n"
            << message.toStdString();
      }
    }
  }
};

// The delivery taken in from another disk, the start killed in its removal; the user then
// changes the atlas in use or writes a picture of their own beside the application; the next
// start finishes the removal, or is killed in it too and the one after it finishes. The start that
// finishes names each item of what stays where it is after it.
TEST_P(WhatStays, EveryItemIsNamedWhereItIsAfterTheStart) {
  const Cut& c = GetParam();
  makeDelivery();
  const auto delivered = snapshot(appFolder);
  const QString picture = appFolder + "/Rar_Azodav/Series01/p003.png";
  if (c.kind) {
    int steps = 0;
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith(QString(c.kind) + " " + appFolder + "/") && ++steps == c.kill)
            killNow();
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }));
  } else {
    killedAtDiscardOf(picture);
  }
  ASSERT_TRUE(SupportMoveRecord::exists(support));
  if (c.copyEdited) {
    writeFile(support + "/Rar_Azodav/Series01/p003.png", "edited in the atlas in use");
    writeFile(support + "/ZorData.sqlite-shm", QByteArray(100, 'x'));
  }
  if (c.usersPicture) writeFile(picture, "the user's own p003");
  if (*c.secondKilledAt) {
    const QString at =
        QString(c.secondKilledAt).replace("<app>", appFolder).replace("<support>", support);
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith(at)) killNow();
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }))
        << "no step " << at.toStdString();
  }

  const std::string said = startUpAcrossDisks();
  EXPECT_FALSE(SupportMoveRecord::exists(support)) << said;
  ASSERT_EQ(restFolders().size(), 1) << shown(snapshot(appFolder)) << said;
  expectItemsNamedWhereTheyAre();
  expectKeptNamed();
  expectOriginalsTrue(delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, WhatStays,
    testing::Values(
        Cut{"the copy edited", "discard", 5, true, false, ""},
        Cut{"the copy edited, the next start killed once it kept the rest", "discard", 5, true,
            false, "remove <support>/.divevazud-move"},
        Cut{"a picture of the user's beside its removed original, the next start killed as it "
            "keeps the rest",
            nullptr, 0, true, true, "keep "},
        Cut{"a picture written over by the user", "remove", 2, false, true, ""}),
    caseName<Cut>);

}  // namespace
