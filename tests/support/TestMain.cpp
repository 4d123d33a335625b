#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/App.h"
#include "platform/Speech.h"
#include "platform/SystemLog.h"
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
  for (const char* sub : {"Desktop", "Documents", ".local/share", ".config", ".cache"})
    QDir(home.path()).mkpath(sub);
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
  qputenv("XDG_DESKTOP_DIR", (home.path() + "/Desktop").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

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
