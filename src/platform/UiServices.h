#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The one door to modal boxes, beeps and shown windows, so tests can record them instead.
class UiServices {
 public:
  virtual ~UiServices() = default;

  // A modal message box with one OK button; returns when the user dismisses it.
  virtual void messageBox(const QString& text) = 0;
  virtual void beep() = 0;
  // Shows a window; a modal one returns when the window closes.
  virtual void showWindow(QWidget* window, bool modal) = 0;
  // Shows the non-modal error report window for a report text.
  virtual void showReport(const QString& reportText) = 0;

  static UiServices& instance();
  // Replaces the services (nullptr restores the real ones). The caller keeps ownership.
  static void setInstance(UiServices* services);
};

// Real services: Qt message boxes and windows.
class QtUiServices : public UiServices {
 public:
  void messageBox(const QString& text) override;
  void beep() override;
  void showWindow(QWidget* window, bool modal) override;
  void showReport(const QString& reportText) override;

  // Makes the error report window for a report text; the error handling above this layer owns
  // that window and sets the maker before its first report.
  using ReportWindowMaker = std::function<QWidget*(const QString& reportText)>;
  static void setReportWindowMaker(ReportWindowMaker maker);
};

// Test services: remembers what would have been shown, never blocks.
class RecordingUiServices : public UiServices {
 public:
  void messageBox(const QString& text) override { messages.append(text); }
  void beep() override { ++beeps; }
  void showWindow(QWidget* window, bool modal) override;
  void showReport(const QString& reportText) override { reports.append(reportText); }
  void clear();

  QStringList messages;
  QStringList reports;
  QList<QWidget*> shownWindows;
  QList<bool> shownModal;
  int beeps = 0;
};
