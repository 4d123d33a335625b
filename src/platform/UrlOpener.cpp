/*
 * Screens an address first, then records it in the capture list or hands it to the desktop, so
 * tests meet the same refusals as users.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/SystemLog.h"

namespace {
// Not owned: the list must outlive its use here, until setCapture receives nullptr or another
// list.
QStringList* capture = nullptr;
}

bool UrlOpener::isWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

bool UrlOpener::ShowURL(const QString& address) {
  if (!isWebAddress(address)) {
    SystemLog::write(QStringLiteral("ShowURL refused an address that is not http(s)"));
    return false;
  }
  if (capture) {
    capture->append(address);
    return true;
  }
  const bool opened = QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
  if (!opened) SystemLog::write(QStringLiteral("ShowURL: no browser opened ") + address);
  return opened;
}

void UrlOpener::setCapture(QStringList* addresses) { capture = addresses; }
