/*
 * Runs the whole application through its singleton, with a hook in place of the main window's
 * construction, to check what happens before, during and after the open event.
 */
#include <QTimer>
#include <QWidget>

#include "StartupFixture.h"
#include "app/MenuHandlers.h"

using StartupRun = StartupFixture;

TEST_F(StartupRun, AQuitDuringTheOpenEventEndsTheRunWithoutAMainWindow) {
  makeAtlas(support);
  writeFile(appFolder + "/ZorData.sqlite", "half a delivery");
  int mainWindows = 0;
  App::hooks().makeMainWindow = [&]() -> QWidget* {
    ++mainWindows;
    return nullptr;
  };
  EXPECT_EQ(App::instance()->run(), 0);
  // The lambda holds references to this test's locals, so the hook must be cleared before they go
  // out of scope.
  App::hooks().makeMainWindow = nullptr;
  EXPECT_EQ(mainWindows, 0);
  EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(StartupRun, MenusComeBeforeTheOpenEventAndTheMainWindowAfterIt) {
  makeAtlas(support);
  MenuHandlers::clear();
  // Both flags stay false if the hook never runs, so the checks below also prove that a window was
  // asked for.
  bool handlersBefore = false;
  bool memoryBefore = false;
  App::hooks().makeMainWindow = [&]() -> QWidget* {
    handlersBefore = MenuHandlers::hasAppHandler("FileQuit");
    memoryBefore = App::instance()->recentMemory != nullptr;
    // A quit before the event loop runs has no effect, hence the zero timer.
    QTimer::singleShot(0, App::instance(), [] { QCoreApplication::quit(); });
    auto* window = new QWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
  };
  EXPECT_EQ(App::instance()->run(), 0);
  App::hooks().makeMainWindow = nullptr;
  EXPECT_TRUE(handlersBefore);
  EXPECT_TRUE(memoryBefore);
  EXPECT_TRUE(App::instance()->sqlDB.isOpen());
  // The quit closed the main window without running the quit command a second time.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(QFileInfo::exists(support + "/ZorMemory"));
  MenuHandlers::clear();
  App::instance()->recentMemory.reset();
}
