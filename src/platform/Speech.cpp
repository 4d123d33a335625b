/*
 * Speaks a text through one engine made at first use, or appends it to the capture list while one
 * is set.
 */
#include "platform/Speech.h"

#include <QTextToSpeech>

namespace {
QStringList* capture = nullptr;

QTextToSpeech* engine() {
  static QTextToSpeech* tts = [] {
    // The answer is kept for the whole run, so an engine added later is not noticed.
    if (QTextToSpeech::availableEngines().isEmpty()) return static_cast<QTextToSpeech*>(nullptr);
    return new QTextToSpeech();
  }();
  return tts;
}
}  // namespace

void Speech::say(const QString& text) {
  if (capture) {
    capture->append(text);
    return;
  }
  if (QTextToSpeech* tts = engine(); tts && tts->state() != QTextToSpeech::Error) tts->say(text);
}

void Speech::setCapture(QStringList* texts) { capture = texts; }
