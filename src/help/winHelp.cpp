/*
 * Shows an HTML help page in a text browser. PrepareAndShowWindow derives two forms from the page:
 * plain text, by which the window is measured, and adapted HTML, which the browser displays. Each
 * step catches its own RuntimeException and reports it under its own location, so a failed sizing
 * does not keep the page from being shown.
 */
#include "help/winHelp.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include "common/ErrorHandling.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"
#include "platform/UrlOpener.h"

namespace {
const QString kWindow = QStringLiteral("winHelp");

QTextBrowser* makeViewer() {
  // Enabled and read-only, so a long page scrolls; links open only web addresses.
  auto* viewer = new QTextBrowser;
  viewer->setReadOnly(true);
  // With both settings off, a click neither replaces the page nor opens the target; it only emits
  // anchorClicked, and the handler below decides.
  viewer->setOpenLinks(false);
  viewer->setOpenExternalLinks(false);
  // Keeps the keyboard with Done, the default button.
  viewer->setFocusPolicy(Qt::NoFocus);
  QObject::connect(viewer, &QTextBrowser::anchorClicked,
                   [](const QUrl& url) { UrlOpener::ShowURL(url.toString()); });
  return viewer;
}
}  // namespace

winHelp::winHelp() : HelpDialog("Show HTML Help", makeViewer()) {
  setObjectName(kWindow);
  // The base constructor has already made the viewer a child of this window, so the search finds
  // it.
  HV_Help = findChild<QTextBrowser*>();
  connect(pbDone, &QPushButton::clicked, this, [this] { pbDone_Action(); });
}

void winHelp::PrepareAndShowWindow(const QString& page, const QString& title, int width,
                                   int height) {
  try {
    contentHTML = page;
    justTextHTML = RawTextFromHTML(contentHTML);
    AdjustWindowSize(justTextHTML, width, height);
    setWindowTitle(title);
    HV_Help->setHtml(viewerHtml(contentHTML));
    // Comes last because a closed window deletes itself; no member may be used after this call.
    UiServices::instance().showWindow(this, true);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::window(kWindow, "PrepareAndShowWindow"));
  }
}

void winHelp::AdjustWindowSize(const QString& text, int width, int height) {
  try {
    sizeAndPlace(text, width, height, Fonts::named("Helvetica", 14));
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::window(kWindow, "AdjustWindowSize"));
  }
}

void winHelp::pbDone_Action() {
  try {
    doneWithNote();
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::control(kWindow, "pbDone", "Action"),
                             "Exception: winHelp.pbDone.Action");
  }
}

QString winHelp::RawTextFromHTML(const QString& html) {
  try {
    QString text = html;
    text.replace("&nbsp", " ");
    // Breaks and paragraph ends must become line ends before the tags are removed, or the words on
    // either side would run together.
    text.replace("<br/>", EOL);
    text.replace("</p>", EOL);
    // A tag may not contain another angle bracket, so a "<" that is never closed stays in the
    // text.
    static const QRegularExpression tags("<[^<>]+>");
    text.remove(tags);
    text = text.trimmed();
    // One pass shortens each group of three by one character, so long runs need several: six
    // blanks become four, then three, then two.
    static const QRegularExpression runs("(\\s\\s)\\s");
    while (text.contains(runs)) text.replace(runs, "\\1");
    return text;
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, Location::window(kWindow, "RawTextFromHTML"));
    return {};
  }
}

// Rewrites the tags and their style rules together, so that the rules still apply:
// "<ctrl>Save</ctrl>" becomes a span of class ctrl, and "ctrl {" becomes ".ctrl {".
QString winHelp::viewerHtml(const QString& page) {
  QString html = page;
  static const QRegularExpression open("<(ctrl|chdr|zorv)>");
  // The name must start the text or follow white space or "}", and a "{" must come after it, so
  // the bare word in running text is left alone.
  static const QRegularExpression selector("(^|[\\s}])(ctrl|chdr|zorv)(\\s*\\{)");
  html.replace(open, "<span class=\"\\1\">");
  html.replace(QRegularExpression("</(ctrl|chdr|zorv)>"), "</span>");
  html.replace(selector, "\\1.\\2\\3");
  return html;
}
