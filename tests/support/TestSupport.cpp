#include "support/TestSupport.h"

#include "platform/Speech.h"
#include "platform/SystemLog.h"

namespace {
RecordingUiServices recordingUi;
RecordingFileDialogs recordingDialogs;
QStringList logLines;
QStringList spokenTexts;
}  // namespace

QString testHomePath;

RecordingUiServices& TestSupport::ui() { return recordingUi; }
RecordingFileDialogs& TestSupport::dialogs() { return recordingDialogs; }
QStringList& TestSupport::log() { return logLines; }
QStringList& TestSupport::spoken() { return spokenTexts; }
QString TestSupport::home() { return testHomePath; }

void TestSupport::clearRecorders() {
  recordingUi.clear();
  recordingDialogs.requests.clear();
  recordingDialogs.answer = FolderItem();
  logLines.clear();
  spokenTexts.clear();
}
