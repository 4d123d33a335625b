#include "support/TestSupport.h"

#include "platform/Speech.h"
#include "platform/SystemLog.h"

namespace {
RecordingUiServices recordingUi;
QStringList logLines;
QStringList spokenTexts;
}  // namespace

QString testHomePath;

RecordingUiServices& TestSupport::ui() { return recordingUi; }
QStringList& TestSupport::log() { return logLines; }
QStringList& TestSupport::spoken() { return spokenTexts; }
QString TestSupport::home() { return testHomePath; }

void TestSupport::clearRecorders() {
  recordingUi.clear();
  logLines.clear();
  spokenTexts.clear();
}
