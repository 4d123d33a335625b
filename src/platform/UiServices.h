#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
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
  // Shows the error report window for a report text without waiting. While a modal window is up
  // the report is modal itself, above it.
  virtual void showReport(const QString& reportText) = 0;
  // Returns once no report shown above a modal window is open any more.
  virtual void awaitReports() {}
  // The platform's colour picker under a prompt, starting at a colour; the colour it hands back
  // (the starting colour when the user cancels).
  virtual QColor pickColor(const QString& prompt, const QColor& start);
  // A message with an "OK" button and the platform's cancel button, modal within the parent
  // window; true when the user chose OK.
  virtual bool okCancel(const QString& text, QWidget* parent) = 0;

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
  void awaitReports() override;
  bool okCancel(const QString& text, QWidget* parent) override;

  // Makes the error report window for a report text; the error handling above this layer owns
  // that window and sets the maker before its first report.
  using ReportWindowMaker = std::function<QWidget*(const QString& reportText)>;
  static void setReportWindowMaker(ReportWindowMaker maker);

  // The available area of the screen a message box shows on while no window of the viewer is
  // active, as before the main window: the layer above knows where the main window is or will
  // appear and sets it. Without it (or where it gives an empty area) such a box goes on the
  // screen under the pointer.
  using BoxArea = std::function<QRect()>;
  static void setBoxArea(BoxArea area);

  // The frame the window system will put around a box, so that the box, its title bar and
  // border included, fits its screen's available area: the layer above knows the frames drawn
  // around the viewer's windows and sets it. Without it a usual title bar and thin border are
  // taken.
  using BoxFrame = std::function<QMargins(const QWidget* box)>;
  static void setBoxFrame(BoxFrame frame);
};

// Test services: remembers what would have been shown, never blocks.
class RecordingUiServices : public UiServices {
 public:
  void messageBox(const QString& text) override { messages.append(text); }
  void beep() override { ++beeps; }
  void showWindow(QWidget* window, bool modal) override;
  void showReport(const QString& reportText) override { reports.append(reportText); }
  // Records the prompt; hands back colorAnswer, or the starting colour when it is invalid.
  QColor pickColor(const QString& prompt, const QColor& start) override;
  // Records the question and gives okCancelAnswer.
  bool okCancel(const QString& text, QWidget*) override {
    questions.append(text);
    return okCancelAnswer;
  }
  void clear();

  QStringList messages;
  QStringList reports;
  QStringList questions;
  bool okCancelAnswer = true;
  QList<QWidget*> shownWindows;
  QList<bool> shownModal;
  QStringList colorPrompts;
  QColor colorAnswer;
  int beeps = 0;
};
