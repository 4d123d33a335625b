// The key of the delivery beside the application is made while the viewer builds its menus; it
// stands only for the delivery as it still is when the start judges it: a new version installed
// as the viewer starts is judged, and taken in, as at any start.
#include <fcntl.h>

#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <thread>

#include "atlasmove/MoveSteps.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

class DeliveryAhead : public StartupFixture {
 protected:
  void TearDown() override {
    SystemHooks::setStat(nullptr);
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
  const QString dots = "/Rar_Azodav/Series01/dd_Series01.xml";
};

// A delivery taken in from read-only media and edited in the atlas in use; as the next start
// looks the delivery's database up to judge it, with the key made ahead of the one it replaces,
// a new version of its pictures is put in place.
TEST_F(DeliveryAhead, ANewVersionPutInPlaceAsTheViewerStartsIsTakenIn) {
  makeInUseAndDelivered();
  writeFile(appFolder + dots, "<dotData>as delivered</dotData>");
  readOnlyBeside();
  ASSERT_EQ(runQuitting(), 0) << ui.messages.join("|").toStdString();
  ASSERT_EQ(keptFolders("Replaced atlas ").size(), 1) << ui.messages.join("|").toStdString();
  saveAsTheEditingModeDoes(support + dots, "<dotData>the user's</dotData>");

  const QString next = root + "/next/Rar_Azodav";
  ASSERT_TRUE(QDir().mkpath(root + "/next"));
  ASSERT_EQ(std::system(("cp -r '" + appFolder + "/Rar_Azodav' '" + root + "/next'").toLocal8Bit()),
            0);
  writeFile(next + "/Series02/p001.png", "a new picture");
  const QByteArray database = QFile::encodeName(appFolder + "/ZorData.sqlite");
  const std::thread::id main = std::this_thread::get_id();
  bool placed = false;
  SystemHooks::setStat([&](int dirFd, const char* name) {
    if (placed || dirFd != AT_FDCWD || std::this_thread::get_id() != main ||
        std::strcmp(name, database.constData()) != 0)
      return 0;
    placed = true;
    EXPECT_TRUE(QDir(appFolder + "/Rar_Azodav").removeRecursively());
    EXPECT_TRUE(QDir().rename(next, appFolder + "/Rar_Azodav"));
    return 0;
  });
  EXPECT_EQ(runQuitting(), 0);
  SystemHooks::setStat(nullptr);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(ui.messages.value(0).startsWith(
      "The atlas delivered beside the application replaced the one in use."))
      << ui.messages.join("|").toStdString();
  EXPECT_EQ(readFile(support + "/Rar_Azodav/Series02/p001.png"), "a new picture");
  const QStringList kept = keptFolders("Replaced atlas ");
  ASSERT_EQ(kept.size(), 2);
  bool editKept = false;
  for (const QString& folder : kept)
    editKept =
        editKept || readFile(support + "/" + folder + dots) == "<dotData>the user's</dotData>";
  EXPECT_TRUE(editKept);
}

}  // namespace
