/*
 * Keeps one thumbnail per picture of the open series and fills the list from a background loader.
 * create() ends the old pass, sizes the list with blanks and stores the new pass number. The
 * loader's signals carry that number, and the slots drop those that do not match pass_. Failures
 * are only counted as they arrive and are reported together when the pass finishes.
 */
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

bool SeriesThumbnails::create(const QStringList& picturePaths, double ratio) {
  // The previous series' pass ends here, before the list is replaced.
  end(-1);
  // A series over the limit leaves the list empty and starts no pass, so no finish signal will
  // follow; the true result tells the caller instead.
  if (picturePaths.size() > LoadThumb::kMaxPictures) {
    apThumb_.clear();
    Debug::DebugInfoAddText(
        "createThumbPictures: Self.cnvSelectImg.Visible = True // normally relies on timer ");
    Debug::DebugInfoToFile();
    return true;
  }
  apThumb_ = QList<QImage>(picturePaths.size());
  paths_ = picturePaths;
  failed_ = 0;
  firstFailed_ = -1;
  firstError_.clear();
  pass_ = loader_->start(picturePaths, ratio);
  setRunning(true);
  return false;
}

void SeriesThumbnails::end(int milliseconds) {
  if (!thumbRunning_ && !loader_->isRunning()) return;
  loader_->interrupt();
  // When the wait runs out, the pass number and the flag stay as they are, so results of the pass
  // still arriving are accepted.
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
  // The picture keeps a blank entry; the others are still made, and the pass reports once.
  ++failed_;
  // Keeps the lowest index rather than the first to arrive: failures at 7 and then 3 leave
  // firstFailed_ at 3 with the error of picture 3.
  if (firstFailed_ < 0 || index < firstFailed_) {
    firstFailed_ = index;
    firstError_ = error;
  }
}

void SeriesThumbnails::onFinished(quint64 pass) {
  if (pass != pass_) return;
  setRunning(false);
  if (failed_ > 0) reportFailures();
}

void SeriesThumbnails::reportFailures() {
  const QString name = firstFailed_ >= 0 && firstFailed_ < paths_.size()
                           ? QFileInfo(paths_.at(firstFailed_)).fileName()
                           : QString::number(firstFailed_ + 1);
  // The two-string arg() fills both places in one go, so a "%2" inside a file name is not taken
  // for a place marker.
  const QString text =
      failed_ == 1
          ? QStringLiteral("The picture \"%1\" cannot be opened as a picture: %2")
                .arg(name, firstError_)
          : QStringLiteral("%1 pictures cannot be opened as pictures; the first is \"%2\": %3")
                .arg(failed_)
                .arg(name, firstError_);
  // Cleared once the text is built, so the same failures cannot be reported again.
  failed_ = 0;
  const IOException e(text);
  const Location where = Location::threadEvent("LoadThumb", "Run");
  if (ErrorHandling::HandleException(&e, where.text()))
    SystemLog::write("Exception - " + where.line1);
}
