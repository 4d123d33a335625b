/*
 * Keeps at most one registered Inspector window and runs its life from creation to closing. The
 * constructor builds the controls and then wires their signals; instance() registers the window,
 * readies and shows it, and calls Event_Open for the starting state and the list contents. Signals
 * go on to the action methods, largely through a wrapper that catches and reports failures. The
 * shortcuts and the main window's hooks press the same buttons with click(), so they take the same
 * path as the mouse. Closing unregisters the window before Qt deletes it.
 */
#include "inspector/Inspector.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppWindows.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "controls/squColor.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/PictureCanvas.h"
#include "inspector/ShapeControl.h"

namespace {
constexpr const char* kWindow = "Inspector";

// The fill colours of the twelve category swatches, categories 7 to 18.
constexpr QRgb kSwatchColours[12] = {0xE16000, 0x0597FF, 0x6D00FF, 0xB100FF, 0x01FFCA, 0xFFFF00,
                                     0xFF0000, 0x0000FF, 0xBAFF02, 0xFF05CD, 0x00FF0F, 0xFF9900};
}  // namespace

Inspector::Inspector() : QWidget(nullptr, Qt::Tool) {
  setObjectName(kWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  // A floating window with a close button only, not resizable.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Untitled");
  setFixedSize(1076, 836);
  // The controls must exist before connectHandlers, which dereferences them. Check boxes set while
  // nothing is connected also send their toggled signals to no handler.
  createControls();
  connectHandlers();
  squC_Text_Open();
  ScreenFit::pageForControls(this);
  ScreenFit::fitWhenShown(this);
}

Inspector::~Inspector() {
  // Deletion comes after the close event, so a newer Inspector may already be registered; the
  // comparison leaves that one alone.
  if (current_ == this) current_ = nullptr;
}

Inspector* Inspector::instance(const std::function<void(QWidget*)>& prepare) {
  if (current_) {
    if (prepare) prepare(current_);
    return current_;
  }
  auto* w = new Inspector();
  // Registered before prepare and show run, so a nested call to instance() finds this window and
  // does not build a second one.
  current_ = w;
  // Shown where it belongs from the start, whichever way it was opened.
  if (prepare) prepare(w);
  w->show();
  w->Event_Open();
  return w;
}

Inspector* Inspector::exists() { return current_; }

void Inspector::install() {
  AppWindows& hooks = AppWindows::hooks();
  hooks.showInspector = [](const AppWindows::Prepare& prepare) {
    return static_cast<QWidget*>(instance(prepare));
  };
  hooks.inspectorExists = [] { return exists() != nullptr; };
  // The main window's shortcut timers act only on an Inspector that is open: one that closed
  // meanwhile is not made anew.
  hooks.inspectorPressCreateDot = [] {
    if (Inspector* w = exists()) w->pbCreateDot->click();
  };
  hooks.inspectorPressCreateDotOldSpot = [] {
    if (Inspector* w = exists()) w->pbCreateDotOldSpot->click();
  };
}

// The index is the category number minus 7, which is not the creation order: lbVein, category 14,
// stands at index 7.
std::array<AnaListBox*, 12> Inspector::categoryLists() const {
  return {lbMuscle, lbTendon, lbFascia, lbBone,       lbJoint,       lbNerve,
          lbArtery, lbVein,   lbDuct,   lbSolidOrgan, lbCavityOrgan, lbSpace};
}

void Inspector::reportShort(const char* member) {
  ErrorHandling::ShortCatch(ErrorHandling::ShortLine(kWindow, QString::fromLatin1(member)), false);
}

void Inspector::connectHandlers() {
  // Each slot ends in its catch block: a failure is reported and the event ends normally.
  const auto guarded = [](const char* control, const char* event, auto&& body) {
    // Qt does not support exceptions that leave a slot, so a RuntimeException stops here; other
    // types pass through.
    try {
      body();
    } catch (RuntimeException& e) {
      ErrorHandling::ReportCatch(e, Location::control(kWindow, control, event));
    }
  };
  // Must match the order in which createControls fills sizeSquares: index 3 is the square for
  // diameter 15. Being static, the table outlives this function, as the slots need.
  static constexpr int kDiameters[8] = {7, 9, 11, 15, 19, 23, 29, 37};
  for (int i = 0; i < 8; ++i) {
    // i and guarded are captured by value because the slot runs long after the loop has ended.
    connect(sizeSquares[i], &ShapeControl::mouseDown, this, [this, guarded, i](int, int) {
      guarded("rect", "MouseDown", [&] { sizeSquare_MouseDown(kDiameters[i]); });
    });
  }
  connect(pbCreateDot, &QPushButton::clicked, this,
          [this, guarded] { guarded("pbCreateDot", "Action", [&] { pbCreateDot_Action(); }); });
  for (AnaListBox* list : categoryLists()) {
    connect(list, &AnaListBox::cellClick, this,
            [this, guarded](AnaListBox* l, int row, int, Qt::KeyboardModifiers keys) {
              guarded("lb", "CellClick",
                      [&] { selectFromAnatomyListbox(l, row, keys.testFlag(Qt::ShiftModifier)); });
            });
  }
  connect(cnvFilter, &PictureCanvas::mouseDown, this, [this, guarded](int x, int y) {
    guarded("cnvFilter", "MouseDown", [&] { cnvFilter_MouseDown(x, y); });
  });
  connect(pbSearchFilter, &QPushButton::clicked, this, [this, guarded] {
    guarded("pbSearchFilter", "Action", [&] {
      // clicked carries no modifier keys, so Shift is read from the application at this moment.
      pbSearchFilter_Action(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
  });
  connect(pbShowAll, &QPushButton::clicked, this,
          [this, guarded] { guarded("pbShowAll", "Action", [&] { pbShowAll_Action(); }); });
  connect(cbCommon1, &QCheckBox::toggled, this,
          [this, guarded] { guarded("cbCommon1", "Action", [&] { cbCommon1_Action(); }); });
  connect(cbCommon2, &QCheckBox::toggled, this,
          [this, guarded] { guarded("cbCommon2", "Action", [&] { cbCommon2_Action(); }); });
  connect(cbCommon3, &QCheckBox::toggled, this,
          [this, guarded] { guarded("cbCommon3", "Action", [&] { cbCommon3_Action(); }); });
  connect(PushButton1, &QPushButton::clicked, this,
          [this, guarded] { guarded("PushButton1", "Action", [&] { PushButton1_Action(); }); });
  connect(pbCreateDotOldSpot, &QPushButton::clicked, this, [this, guarded] {
    guarded("pbCreateDotOldSpot", "Action", [&] { pbCreateDotOldSpot_Action(); });
  });
  connect(pbDtxt, &QPushButton::clicked, this, [this] { pbDtxt_Action(); });
  // Presses on the swatch are caught in eventFilter, not through a signal.
  squC_Text->installEventFilter(this);
}

void Inspector::Event_Open() {
  try {
    recordID = -1;
    typeID = -1;
    // highlightChosenSize works from the colour and the diameter, so both are set before it.
    dotColor = QColor(Qt::black);
    dotDiameter = 15;
    highlightChosenSize();
    // Swatch i belongs to category 7 + i: i = 3 is bone, category 10. QColor ignores the missing
    // alpha byte and makes the colour opaque.
    for (int i = 0; i < 12; ++i) rectAnaCol[i]->setFillColor(QColor(kSwatchColours[i]));
    fillAllAnatomyListbox();
  } catch (RuntimeException&) {
    reportShort("Open");
  }
}

void Inspector::closeEvent(QCloseEvent* event) {
  try {
    // The next use of the accessor builds a new window; the main window's shortcuts stop.
    if (current_ == this) current_ = nullptr;
    if (AppWindows::hooks().inspectorClosed) AppWindows::hooks().inspectorClosed();
  } catch (RuntimeException&) {
    reportShort("Close");
  }
  // Stands outside the try block, so the window closes even when the hook throws a
  // RuntimeException.
  event->accept();
}

bool Inspector::Event_KeyDown(int key, Qt::KeyboardModifiers keys) {
  try {
    const bool command = keys.testFlag(Qt::ControlModifier);
    if (command && key == Qt::Key_D) pbCreateDot->click();
    if (command && key == Qt::Key_S) pbCreateDotOldSpot->click();
    if (command && key == Qt::Key_F) {
      // The dots shown on the main window's picture become that picture's stored dots.
      AnaCanvas* pane = AppWindows::hooks().mainCanvas ? AppWindows::hooks().mainCanvas() : nullptr;
      if (pane) pane->copy_aDotTo_aDotData(pane->indexPictInfo);
    }
  } catch (RuntimeException&) {
    reportShort("KeyDown");
  }
  // The key is not claimed; keyPressEvent passes it on to QWidget either way.
  return false;
}

void Inspector::keyPressEvent(QKeyEvent* event) {
  Event_KeyDown(event->key(), event->modifiers());
  QWidget::keyPressEvent(event);
}

bool Inspector::eventFilter(QObject* watched, QEvent* event) {
  if (watched == squC_Text && event->type() == QEvent::MouseButtonPress) {
    squC_Text_MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
    // True ends the event here, so the swatch's own press handling does not run.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
