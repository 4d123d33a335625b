#include "mainwindow/SeriesThumbnails.h"

#include <QFileInfo>

#include "common/Debug.h"
#include "common/ErrorHandling.h"
#include "mainwindow/LoadThumb.h"
#include "platform/SystemLog.h"

SeriesThumbnails::SeriesThumbnails(QObject* parent)
    : QObject(parent), loader_(new LoadThumb(this)) {
  connect(loader_, &LoadThumb::thumbReady, this, &SeriesThumbnails::onReady);
  connect(loader_, &LoadThumb::thumbFailed, this, &SeriesThumbnails::onFailed);
  connect(loader_, &LoadThumb::passFinished, this, &SeriesThumbnails::onFinished);
}

SeriesThumbnails::~SeriesThumbnails() { end(-1); }

bool SeriesThumbnails::create(const QStringList& picturePaths) {
  // The previous series' pass ends here, before the list is replaced.
  end(-1);
  if (picturePaths.size() > LoadThumb::kMaxPictures) {
    apThumb_.clear();
    Debug::DebugInfoAddText(
        "createThumbPictures: Self.cnvSelectImg.Visible = True // normally relies on timer ");
    Debug::DebugInfoToFile();
    return true;
  }
  apThumb_ = QList<QImage>(picturePaths.size());
  pass_ = loader_->start(picturePaths);
  setRunning(true);
  return false;
}

void SeriesThumbnails::end(int milliseconds) {
  if (!thumbRunning_ && !loader_->isRunning()) return;
  loader_->interrupt();
  if (loader_->wait(milliseconds)) {
    // Whatever the ended pass still has on its way belongs to no series now.
    ++pass_;
    setRunning(false);
  }
}

void SeriesThumbnails::setRunning(bool running) {
  if (thumbRunning_ == running) return;
  thumbRunning_ = running;
  Q_EMIT thumbRunningChanged(running);
}

void SeriesThumbnails::onReady(quint64 pass, int index, const QImage& thumb) {
  if (pass != pass_ || index < 0 || index >= apThumb_.size()) return;
  apThumb_[index] = thumb;
}

void SeriesThumbnails::onFailed(quint64 pass, int index, const QString& error) {
  if (pass != pass_) return;
  // The picture keeps a blank entry; the others are still made.
  const IOException e(
      QStringLiteral("Picture %1 cannot be opened as a picture: %2").arg(index + 1).arg(error));
  const Location where = Location::threadEvent("LoadThumb", "Run");
  if (ErrorHandling::HandleException(&e, where.text()))
    SystemLog::write("Exception - " + where.line1);
}

void SeriesThumbnails::onFinished(quint64 pass) {
  if (pass != pass_) return;
  setRunning(false);
}
