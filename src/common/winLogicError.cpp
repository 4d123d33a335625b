/*
 * Shows an error message in a modal dialog whose sides are chosen to come near the ratio 1.61. The
 * constructor builds the controls and fills message and title from the shared GlobalSlots;
 * ShowLogicError then replaces both with its arguments, has AdjustWindowSize size and place the
 * window, and shows it last. The sizing runs from BestWidth through BestWidthFor to PlacementFor.
 * Done ends the dialog and leaves a flag in GlobalSlots.
 */
#include "common/winLogicError.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <cmath>

#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/GlobalSlots.h"
#include "common/ScreenFit.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
const QSize kDesignSize(400, 250);

GlobalSlots& globals() { return GlobalSlots::instance(); }

Location handlerWhere(const QString& control, const QString& controlLine, const QString& event) {
  return {"winLogicError." + control + "." + event,
          {{"WINDOW: ", "winLogicError"}, {"CONTROL: ", controlLine}, {"EVENT: ", event}}};
}

QString handlerLog(const QString& control, const QString& event) {
  return "Exception: winLogicError." + control + "." + event;
}

// The stop icon's canvas: paints through the window's handler.
class StopCanvas : public QWidget {
 public:
  StopCanvas(winLogicError* owner) : QWidget(owner), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    owner_->cnStop_Paint(g);
  }

 private:
  winLogicError* owner_;
};
}  // namespace

// CustomizeWindowHint drops the default title bar buttons and the close button is not asked for
// again, which leaves minimize and maximize.
winLogicError::winLogicError(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint) {
  setWindowTitle("Opps! Logical Error");
  setModal(true);
  // Qt holds back the resize event of a window not yet shown, so resizeEvent does not run before
  // the controls it moves exist.
  resize(kDesignSize);
  setMinimumSize(300, 180);
  setMaximumSize(1000, 800);

  pbDone_ = new QPushButton("Done", this);
  pbDone_->setObjectName("pbDone");
  pbDone_->setGeometry(311, 210, 69, 20);
  pbDone_->setDefault(true);
  pbDone_->setAutoDefault(true);
  pbDone_->setFont(Fonts::named("System", 12));
  connect(pbDone_, &QPushButton::clicked, this, &winLogicError::pbDone_Action);

  cnStop_ = new StopCanvas(this);
  cnStop_->setObjectName("cnStop");
  cnStop_->setGeometry(20, 20, 50, 50);
  cnStop_->setFocusPolicy(Qt::NoFocus);
  cnStop_->setAttribute(Qt::WA_TranslucentBackground);

  taMessage_ = new QPlainTextEdit(this);
  taMessage_->setObjectName("taMessage");
  taMessage_->setGeometry(90, 20, 285, 170);
  taMessage_->setReadOnly(true);
  taMessage_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  taMessage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  taMessage_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  taMessage_->setTabChangesFocus(true);
  taMessage_->setFont(Fonts::system());
  taMessage_->setToolTip("Provided Explanation. This area will scroll.");
  QPalette pal = taMessage_->palette();
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Base, Qt::white);
  taMessage_->setPalette(pal);
  setTabOrder(pbDone_, taMessage_);

  // The open handlers, in the order the controls are made, then the window's own.
  pbDone_Open();
  taMessage_Open();
  Event_Open();
  ScreenFit::fitWhenShown(this);
}

void winLogicError::pbDone_Open() {
  try {
    if (globals().iGlobalInteger == 1) pbDone_->setDefault(true);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, handlerWhere("pbDone", "pbDone", "Open"),
                             handlerLog("pbDone", "Open"));
  }
}

void winLogicError::pbDone_Action() {
  try {
    // Set before accept(), so that code that runs once the dialog ends finds it true.
    globals().fGlobalBoolean = true;
    accept();
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, handlerWhere("pbDone", "pdDone", "Action"),
                             handlerLog("pbDone", "Action"));
  }
}

void winLogicError::cnStop_Paint(QPainter& g) {
  try {
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    // The canvas is 50 by 50: a style size of 64 is cut to 50, one of 32 stays.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    g.drawPixmap(0, 0, icon.pixmap(qMin(side, 50), qMin(side, 50)));
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, handlerWhere("cnStop", "cnStop", "Paint"),
                             handlerLog("cnStop", "Paint"));
  }
}

void winLogicError::taMessage_Open() {
  try {
    taMessage_->setPlainText(globals().sGlobalMessage);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, handlerWhere("taMessage", "taMessage", "Open"),
                             handlerLog("taMessage", "Open"));
  }
}

void winLogicError::Event_Open() {
  try {
    setWindowTitle(globals().sGlobalWindowTitle);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e,
                             Location{"winLogicError.Open",
                                      {{"WINDOW: ", "winLogicError"}, {"EVENT NAME: ", "Opening"}}},
                             "Exception: winLogicError: Opening");
  }
}

// Escape and a close request on a visible QDialog both end up here, so doing nothing keeps the
// window up until Done calls accept().
void winLogicError::reject() {}

// The offsets give the constructor's places at 400 by 250: Done at 311,210 and a message of 285 by
// 170.
void winLogicError::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Done keeps to the bottom-right corner; the message grows with the window.
  pbDone_->move(width() - 89, height() - 40);
  taMessage_->setGeometry(90, 20, qMax(0, width() - 115), qMax(0, height() - 80));
}

// Tries text widths from 150 to 800 and keeps the one whose window, 115 wider and 102 higher than
// the text, comes closest to 1.61; on a tie the narrower stays. The result is a window width. With
// text heights of 200, 150, 120 and 100 at widths 150, 200, 250 and 300 the ratios are 0.88, 1.25,
// 1.64 and 2.05, so 250 leads.
int winLogicError::BestWidthFor(const std::function<int(int)>& heightAt) {
  double bestDifference = 100.0;
  int bestWidth = 0;
  int bestHeight = 0;
  for (int w = 150; w <= 800; w += 50) {
    const int h = heightAt(w);
    const double ratio = double(w + 115) / double(h + 102);
    const double difference = std::fabs(1.61 - ratio);
    if (bestDifference > difference) {
      bestDifference = difference;
      bestWidth = w;
      bestHeight = h;
    }
  }
  int width = bestWidth + 115;
  const int golden = int(width / 1.61);
  // Widens by a tenth when the text, with a tenth to spare, is too tall for that ratio: 365 gives
  // a height of 226, 1.1 * 120 = 132 exceeds 226 - 102 = 124, and the width becomes 401.
  if (1.1 * bestHeight > double(golden - 102)) width = int(width * 1.1);
  return width;
}

// The height comes from the width before widening: 265 gives 291 by 164. Each side is capped on
// its own, so a capped window can leave the ratio. A third of the spare height goes above: 401 by
// 249 in an area of 1920 by 1040 at 0,0 lands at 759,263.
QRect winLogicError::PlacementFor(int bestWidth, const QRect& available) {
  int h = int(bestWidth / 1.61);
  int w = bestWidth;
  if (bestWidth < 300) w = int(bestWidth * 1.1);
  const int capH = int(0.8 * available.height());
  const int capW = int(0.8 * available.width());
  if (capH < h) h = capH;
  if (capW < w) w = capW;
  const int top = (available.height() - h) / 3;
  const int left = (available.width() - w) / 2;
  // The available area's own origin counts: panels and other screens move it.
  return QRect(available.x() + left, available.y() + top, w, h);
}

int winLogicError::BestWidth() {
  try {
    const QString text = taMessage_->toPlainText();
    const QFontMetricsF metrics(Fonts::named("Helvetica", 14));
    return BestWidthFor([&](int w) {
      // The height of 1e6 leaves the wrapping to the width alone, so the result is the text's full
      // height.
      return int(metrics.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, text).height());
    });
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window("winLogicError", "BestWidth"));
    return 0;
  }
}

void winLogicError::AdjustWindowSize() {
  try {
    // On the screen of the window the user works in.
    const QRect available = ScreenFit::openerArea(this);
    // Caught below, so the window keeps the size it has.
    if (available.isEmpty()) throw NilObjectException("No main screen");
    const int bw = BestWidth();
    QRect place;
    if (bw <= 0) {
      // A failed width search keeps the design size rather than an invisible window.
      place = QRect(available.x() + (available.width() - kDesignSize.width()) / 2,
                    available.y() + (available.height() - kDesignSize.height()) / 3,
                    kDesignSize.width(), kDesignSize.height());
    } else {
      place = PlacementFor(bw, available);
    }
    // The computed size is the size the window takes, even beyond its design bounds.
    setMinimumSize(qMin(300, place.width()), qMin(180, place.height()));
    setMaximumSize(qMax(1000, place.width()), qMax(800, place.height()));
    // The limits are set first because resize() clamps to them: 291 by 164 would otherwise come
    // out as 300 by 180.
    resize(place.size());
    move(place.topLeft());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window("winLogicError", "AdjustWindowSize"));
  }
}

void GeneralMethods::ShowLogicError(const QString& message, const QString& title) {
  try {
    winLogicError window;
    // The text must be in place before AdjustWindowSize, which measures what the area holds.
    window.taMessage()->setPlainText(message);
    window.setWindowTitle(title);
    window.AdjustWindowSize();
    UiServices::instance().showWindow(&window, true);
    window.close();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("GeneralMethods", "ShowLogicError"));
  }
}
