// The dot-data reader: the text reader, and the import into the image pane by path.
#include <QDir>
#include <QImage>
#include <memory>

#include "FuzzSupport.h"
#include "canvas/AnaCanvas.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"

namespace {
const QString kFolder = QStringLiteral("FuzzSeries");
constexpr int kPictures = 3;
AnaCanvas* pane = nullptr;
QString dotDataPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSupport::init(argc, argv);
  // A series of three small pictures, opened as the main window opens one.
  const QString folder = FuzzSupport::home() + "/" + kFolder;
  QDir().mkpath(folder);
  for (int n = 1; n <= kPictures; ++n) {
    QImage img(16, 12, QImage::Format_RGB32);
    img.fill(qRgb(40 * n, 80, 120));
    img.save(folder + QString("/%1.png").arg(n));
  }
  pane = new AnaCanvas(nullptr);
  pane->resize(400, 300);
  pane->acFolderItem = folder;
  pane->FindAndOrderPictInfo();
  if (pane->aPictInfo.size() != kPictures) qFatal("The fuzzing series did not open");
  dotDataPath = folder + "/" + DotDataFile::fileNameFor(kFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzSupport::bytes(data, size);
  const DotDataFile::ReadResult result = DotDataFile::read(bytes, kFolder, kPictures);
  (void)DotDataFile::messageFor(result);
  if (result.status == DotDataFile::ReadStatus::Ok) {
    // What the reader accepts, the writer writes and the reader reads back.
    QByteArray again;
    QString error;
    if (!DotDataFile::write(result.doc, QDateTime(QDate(2024, 1, 2), QTime(3, 4)), &again, &error))
      qFatal("An accepted file could not be written again: %s", qPrintable(error));
    if (again.size() <= DotDataFile::kMaxBytes &&
        DotDataFile::read(again, kFolder, kPictures).status != DotDataFile::ReadStatus::Ok)
      qFatal("A written file was refused");
  }
  if (FuzzSupport::writeFile(dotDataPath, bytes))
    DotDataImport::getDotDtxtDataFromXML_File(*pane, dotDataPath);
  FuzzSupport::clearRecorders();
  return 0;
}
