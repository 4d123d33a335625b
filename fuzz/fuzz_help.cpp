// The help-text parser: the cleaning and the topic dictionary.
#include "FuzzSupport.h"
#include "help/Help.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSupport::init(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(FuzzSupport::bytes(data, size));
  const Help::Cleaned cleaned = Help::cleanText(text);
  if (cleaned.ok) {
    // The normal form is its own normal form.
    const Help::Cleaned again = Help::cleanText(cleaned.text);
    if (!again.ok || again.text != cleaned.text) qFatal("Cleaning a clean help text changed it");
    // A clean text fills the dictionary without writing the before-and-after files.
    Help::FillDictionaryFromText(cleaned.text);
    if (Help::sHelpText != cleaned.text) qFatal("The dictionary was filled from another text");
  }
  FuzzSupport::clearRecorders();
  return 0;
}
