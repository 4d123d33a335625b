#pragma once

#include <QString>
#include <QStringList>

// Opens web addresses in the user's browser. Only http and https addresses are opened; any
// other text is refused, so a link can never start a program or open a local file.
namespace UrlOpener {
// True when the address is a well-formed http or https address with a host.
bool isWebAddress(const QString& address);
// Opens the address when it is a web address; false when refused or the browser failed.
bool ShowURL(const QString& address);
// Tests capture the opened addresses instead of starting a browser; nullptr stops capturing.
void setCapture(QStringList* addresses);
}  // namespace UrlOpener
