#include <gtest/gtest.h>

#include "app/App.h"

TEST(AppObject, StartsWithItsDefaults) {
  App* app = App::instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app, App::instance());
  EXPECT_TRUE(app->aiGlobalMultiDim.isEmpty());
  EXPECT_FALSE(app->fGlobalBoolean);
  EXPECT_FALSE(app->altKeyDownWhenOpened);
  EXPECT_EQ(app->iGlobalInteger, 0);
  EXPECT_TRUE(app->sGlobalMessage.isEmpty());
  EXPECT_TRUE(app->sGlobalWindowTitle.isEmpty());
  EXPECT_FALSE(app->sqlDB.isValid());
  EXPECT_EQ(app->recentMemory, nullptr);
}
