#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/App.h"
#include "platform/SpecialFolders.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"
#include "support/ScreenFile.h"
#include "support/TestSupport.h"

extern QString testHomePath;

namespace {
// Clears the recorders before every test, so each test sees only its own boxes and lines.
class RecorderReset : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { TestSupport::clearRecorders(); }
};
}  // namespace

int main(int argc, char** argv) {
  // No test ever touches the real home, Desktop or support folder.
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  testHomePath = home.path();
  if (!SpecialFolders::useOwnHome(home.path())) return 2;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A desktop's screen, 1920 x 1080, on which every window keeps its design size; the
  // offscreen platform's own is smaller.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !useOffscreenScreen(1920, 1080, "1")) return 2;

  testing::InitGoogleTest(&argc, argv);
  App app(argc, argv);
  UiServices::setInstance(&TestSupport::ui());
  FileDialogs::setInstance(&TestSupport::dialogs());
  SystemLog::setCapture(&TestSupport::log());
  Speech::setCapture(&TestSupport::spoken());
  testing::UnitTest::GetInstance()->listeners().Append(new RecorderReset);
  const int result = RUN_ALL_TESTS();
  UiServices::setInstance(nullptr);
  FileDialogs::setInstance(nullptr);
  SystemLog::setCapture(nullptr);
  Speech::setCapture(nullptr);
  return result;
}
