#pragma once

#include <QString>

#include "help/HelpDialog.h"

class QTextBrowser;

// The help window for a topic whose page is HTML.
class winHelp : public HelpDialog {
  Q_OBJECT
 public:
  winHelp();

  QTextBrowser* HV_Help = nullptr;
  // The page as given, and its plain text (used only to measure the page).
  QString contentHTML;
  QString justTextHTML;

  // Sizes and places the window, sets the title, loads the page and shows it modally.
  void PrepareAndShowWindow(const QString& page, const QString& title, int width, int height);
  void AdjustWindowSize(const QString& text, int width, int height);
  void pbDone_Action();
  // The page's plain text: breaks and paragraph ends as line ends, tags removed, trimmed, runs
  // of three or more white-space characters cut to their first two.
  static QString RawTextFromHTML(const QString& html);
  // The page as the viewer shows it: the page's own tags ctrl, chdr and zorv become styled
  // spans, since the viewer drops elements it does not know.
  static QString viewerHtml(const QString& page);
};
