// Every message a start shows tells what that start did, naming each item where it is once the
// start is over: a cut move undone and the delivery then taken in anew says both.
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

}  // namespace
