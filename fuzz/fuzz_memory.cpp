// The settings-memory reader: ZorMemory in the (temporary) support folder.
#include <QDir>

#include "FuzzSupport.h"
#include "app/ReadWriteMemory.h"
#include "platform/SpecialFolders.h"

namespace {
QString memoryFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSupport::init(argc, argv);
  QDir().mkpath(SpecialFolders::supportFolder());
  memoryFile = SpecialFolders::supportFolder() + "/" + ReadWriteMemory::kFileName;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzSupport::writeFile(memoryFile, FuzzSupport::bytes(data, size))) return 0;
  // Reads, thins the history and ranks, as the start-up does.
  ReadWriteMemory memory;
  if (memory.bestRecent.size() != memory.totRecentSeries)
    qFatal("The ranking lost series: %lld of %lld",
           static_cast<long long>(memory.bestRecent.size()),
           static_cast<long long>(memory.totRecentSeries));
  FuzzSupport::clearRecorders();
  return 0;
}
