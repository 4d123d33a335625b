/*
 * Builds the chooser window in code, keeps track of the open one and handles its layout, opening
 * and closing. instance creates the object, which builds and connects its controls, then runs
 * Event_Open to read the image folders and query the series, and only then shows it. Controls are
 * placed at design coordinates together with their locks; later a resize of content_ reaches them
 * through eventFilter and anchors_. RememberWinInfo supplies the remembered check boxes and the
 * small screen flag, and receives the geometry on closing.
 */
#include "chooser/winChooseAna.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "app/mbChooseAna.h"
#include "atlasmove/SupportPlaces.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/LineControl.h"
#include "chooser/LinkLabel.h"
#include "chooser/SeriesListBox.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "platform/Fonts.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winChooseAna");
using L = AnchorLayout;
}  // namespace

// A QPointer empties itself when the window is destroyed, so existing() cannot return a dangling
// pointer.
QPointer<winChooseAna> winChooseAna::current_;

winChooseAna* winChooseAna::existing() { return current_.data(); }

// The caller does not own the result: the window deletes itself on closing, so ask existing()
// again rather than keep a raw pointer.
winChooseAna* winChooseAna::instance(const std::function<void(QWidget*)>& prepare) {
  if (current_) {
    if (prepare) prepare(current_);
    return current_;
  }
  auto* w = new winChooseAna;
  current_ = w;
  w->Event_Open();
  // Shown where it belongs from the start.
  if (prepare) prepare(w);
  w->show();
  return w;
}

void winChooseAna::install() {
  AppWindows::hooks().showChooseAna = [](const AppWindows::Prepare& prepare) -> QWidget* {
    return instance(prepare);
  };
  AppWindows::hooks().closeChooseAna = [] {
    if (winChooseAna* w = existing()) w->close();
  };
}

winChooseAna::winChooseAna() : preview_(std::make_unique<PreviewLoader>()) {
  setObjectName(kWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint);
  setWindowTitle("Choose Folder Of Pictures");
  setMenuBar(mbChooseAna::instance());
  content_ = new QWidget(this);
  content_->setObjectName("content");
  content_->setMinimumSize(kMinimumSize);
  content_->setMaximumSize(kMaximumSize);
  content_->resize(kDesignSize);
  setCentralWidget(ScreenFit::scrollingPage(content_));
  // The design size covers the content alone, so the menu bar's height is added; the bar has to be
  // set before this line.
  resize(kDesignSize.width(), kDesignSize.height() + menuBar()->sizeHint().height());
  buildControls();
  connectControls();
  // Installed after the controls are built, because a resize of content_ lays them out and calls
  // showPreview.
  content_->installEventFilter(this);
  connect(preview_.get(), &PreviewLoader::ready, this, &winChooseAna::previewReady);
  ScreenFit::fitWhenShown(this);
}

winChooseAna::~winChooseAna() {
  // Covers destruction without a close. The test spares a newer chooser, which may have taken the
  // place after closeEvent emptied it.
  if (current_ == this) current_ = nullptr;
}

// Expects coordinates of the 1042 x 718 design, the size anchors_ starts from. A control given
// only setGeometry would not be registered to follow a resize.
void winChooseAna::place(QWidget* control, int left, int top, int width, int height, int locks) {
  control->setGeometry(left, top, width, height);
  anchors_.add(control, locks);
}

// The label needs its font and text before this call, as both are measured here.
void winChooseAna::placeRightAligned(QLabel* label, int right, int top, int width, int height) {
  // A screen of fractional density may draw the text wider than its design width; the label
  // grows to the left, where it has room, so no letter loses its edge.
  const QFontMetricsF metrics(label->font(), label);
  const QRectF ink = metrics.boundingRect(label->text());
  // Ink can start left of the origin or reach past the advance, so both are counted. If a text
  // needs 70.2 where the design gives 63, the width becomes 71 + 1 = 72; with the right edge at
  // 119, the left edge moves from 56 to 47.
  const qreal needed = std::max(metrics.horizontalAdvance(label->text()), ink.right()) -
                       std::min<qreal>(0, ink.left());
  width = std::max(width, static_cast<int>(std::ceil(needed)) + 1);
  place(label, right - width, top, width, height, L::Left | L::Top);
}

void winChooseAna::buildControls() {
  QWidget* c = content_;
  const QFont small10 = Fonts::named("System", 10);
  QFont bold10 = Fonts::named("System", 10, true);

  pbManualSelect = new QPushButton("Select Folder Manually...", c);
  pbManualSelect->setFont(Fonts::smallSystem());
  place(pbManualSelect, 323, 677, 160, 20, L::Left | L::Bottom);

  lbFolder = new SeriesListBox(c);
  place(lbFolder, 280, 51, 742, 417, L::Left | L::Top | L::Right);

  efFolderDesc = new QPlainTextEdit(c);
  efFolderDesc->setReadOnly(true);
  efFolderDesc->setFont(Fonts::system());
  efFolderDesc->setTabChangesFocus(true);
  efFolderDesc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  efFolderDesc->setStyleSheet("QPlainTextEdit { background: #FFFFFF; color: #000000; }");
  place(efFolderDesc, 538, 480, 484, 172, L::Left | L::Top | L::Right | L::Bottom);

  pbViewFolder = new QPushButton("View", c);
  pbViewFolder->setFont(Fonts::system());
  pbViewFolder->setEnabled(false);
  // Qt presses a default button on Return only inside a QDialog; in this main window keyPressEvent
  // does it.
  pbViewFolder->setDefault(true);
  pbViewFolder->setAutoDefault(true);
  place(pbViewFolder, 942, 676, 80, 20, L::Right | L::Bottom);

  cnvFilter = new BackdropCanvas(c);
  if (auto figure = AnatomyFilter()) cnvFilter->setBackdrop(*figure);
  place(cnvFilter, 20, 28, 238, 638, L::Left | L::Top);

  lnUp = new LineControl(QColor(0xFF, 0, 0), c);
  lnUp->setEnds({278, 3}, {515, 3});
  lnUp->hide();
  lnDn = new LineControl(QColor(0xFF, 0, 0), c);
  lnDn->setEnds({278, 5}, {515, 5});
  lnDn->hide();

  pbClearPosition = new QPushButton("Clear", c);
  pbClearPosition->setFont(small10);
  pbClearPosition->setEnabled(false);
  place(pbClearPosition, 115, 3, 49, 19, L::Left | L::Top);

  puType = new QComboBox(c);
  // The row number is the type index that selects a row of SeriesScore's type table, so the order
  // has to match that table while the wording may differ: row 7, "X-ray", gives 180 to
  // "RADIOGRAPHY".
  puType->addItems({"Not Specified", "CT", "MR", "Slice Gross Anatomy", "Slice Illustration",
                    "Gross Pathology", "Illustration", "X-ray"});
  puType->setFont(small10);
  place(puType, 91, 671, 132, 17, L::Left | L::Top);

  puOrientation = new QComboBox(c);
  // Same order as the names in SeriesScore's orientationTerm, which are indexed by this row
  // number.
  puOrientation->addItems({"Not Specified", "Axial", "Coronal", "Sagittal", "2D", "3D"});
  puOrientation->setFont(small10);
  place(puOrientation, 126, 694, 97, 17, L::Left | L::Top);

  stOrientation = new QLabel("Orientation", c);
  stOrientation->setFont(bold10);
  stOrientation->setTextFormat(Qt::PlainText);
  stOrientation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  placeRightAligned(stOrientation, 119, 694, 63, 17);

  stType = new QLabel("Type", c);
  stType->setFont(bold10);
  stType->setTextFormat(Qt::PlainText);
  stType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  stType->setWordWrap(true);
  placeRightAligned(stType, 85, 671, 29, 17);

  cnvPreview = new BackdropCanvas(c);
  place(cnvPreview, 280, 480, 246, 172, L::Left | L::Top);

  for (LinkLabel** label : {&stProvider, &stInstitution}) {
    *label = new LinkLabel(c);
    (*label)->setText("Untitled");
    (*label)->setFont(small10);
    (*label)->setStyleSheet("color: #6666FF;");
    (*label)->hide();
  }
  place(stProvider, 525, 664, 384, 20, L::Left | L::Bottom);
  place(stInstitution, 525, 685, 384, 20, L::Left | L::Bottom);

  cbRecent = new QCheckBox("Recent", c);
  place(cbRecent, 280, 17, 70, 20, L::Left | L::Top);
  cbCT = new QCheckBox("CT", c);
  place(cbCT, 360, 17, 50, 20, L::Left | L::Top);
  cbMR = new QCheckBox("MR", c);
  place(cbMR, 419, 17, 50, 20, L::Left | L::Top);
  for (QCheckBox* box : {cbRecent, cbCT, cbMR}) box->setFont(Fonts::system());

  pbTestGarb = new QPushButton("TestGarb", c);
  place(pbTestGarb, 235, 678, 80, 20, L::Left | L::Top);
  pbTestGarb->hide();

  pbCA_Help = new QToolButton(c);
  pbCA_Help->setText("?");
  pbCA_Help->setFocusPolicy(Qt::NoFocus);
  pbCA_Help->setStyleSheet(
      "QToolButton { border: 1px solid #8A8A8A; border-radius: 11px; background: #F4F4F4;"
      " font-weight: bold; }");
  place(pbCA_Help, 4, 8, 22, 22, L::Left | L::Top);

  // Siblings created later lie on top, so without raising, the range lines could be hidden behind
  // controls built after them.
  lnUp->raise();
  lnDn->raise();
  cnvFilter_Open();
}

// Has to follow buildControls, for its pointers and because the first item added to a pop-up moves
// its index from -1 to 0; connected earlier, that would already run puType_Change and
// puOrientation_Change.
void winChooseAna::connectControls() {
  // A check box set from code runs its action as a click does.
  connect(cbRecent, &QCheckBox::toggled, this, &winChooseAna::cbRecent_Action);
  connect(cbCT, &QCheckBox::toggled, this, &winChooseAna::cbCT_Action);
  connect(cbMR, &QCheckBox::toggled, this, &winChooseAna::cbMR_Action);
  connect(pbManualSelect, &QPushButton::clicked, this, &winChooseAna::pbManualSelect_Action);
  connect(lbFolder, &SeriesListBox::change, this, &winChooseAna::lbFolder_Change);
  connect(lbFolder, &SeriesListBox::doubleClicked, this, &winChooseAna::lbFolder_DoubleClick);
  connect(pbViewFolder, &QPushButton::clicked, this, &winChooseAna::pbViewFolder_Action);
  connect(cnvFilter, &BackdropCanvas::mouseDown, this,
          [this](QPoint p) { cnvFilter_MouseDown(p.x(), p.y()); });
  connect(cnvFilter, &BackdropCanvas::mouseUp, this,
          [this](QPoint p) { cnvFilter_MouseUp(p.x(), p.y()); });
  connect(pbClearPosition, &QPushButton::clicked, this, &winChooseAna::pbClearPosition_Action);
  connect(puType, &QComboBox::currentIndexChanged, this, &winChooseAna::puType_Change);
  connect(puOrientation, &QComboBox::currentIndexChanged, this,
          &winChooseAna::puOrientation_Change);
  connect(cnvPreview, &BackdropCanvas::mouseDown, this, [this] { cnvPreview_MouseDown(); });
  connect(stProvider, &LinkLabel::mouseDown, this, &winChooseAna::stProvider_MouseDown);
  connect(stInstitution, &LinkLabel::mouseDown, this, &winChooseAna::stInstitution_MouseDown);
  connect(pbTestGarb, &QPushButton::clicked, this, &winChooseAna::pbTestGarb_Action);
  connect(pbCA_Help, &QToolButton::clicked, this, &winChooseAna::pbCA_Help_Action);
}

void winChooseAna::Event_Open() {
  try {
    GetExistantImageFolders();
    folderInfoAll();
    pbManualSelect->hide();
    // -1 means no range to SeriesScore. The members start at 0, which is a position and would
    // count as a chosen range.
    higherPosition = -1;
    lowerPosition = -1;
    orient = 0;
    typeEx = 0;
    App* app = App::instance();
    if (!app || !app->recentMemory || app->recentMemory->bestRecent.isEmpty()) cbRecent->hide();
    if (RememberWinInfo::isNetbook) applyCompactLayout();
    // The boxes start unchecked, so each remembered one emits toggled here and runs its action,
    // after folderInfoAll has run.
    if (RememberWinInfo::winChoose_cbRecent) cbRecent->setChecked(true);
    if (RememberWinInfo::winChoose_cbCT) cbCT->setChecked(true);
    if (RememberWinInfo::winChoose_cbMR) cbMR->setChecked(true);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna winChooseAna: Open", true);
  }
}

void winChooseAna::applyCompactLayout() {
  compact_ = true;
  // From the design height of 417 this is 147: the description rises from 480 to 333 and keeps its
  // gap of 12 below the list, which now ends at 321.
  const int shrink = lbFolder->height() - 270;
  lbFolder->resize(lbFolder->width(), 270);
  // The orientation pop-up at 694 would lie below a page 570 high, so these four are locked to the
  // bottom edge instead of the top.
  for (QWidget* w : {static_cast<QWidget*>(stOrientation), static_cast<QWidget*>(puOrientation),
                     static_cast<QWidget*>(stType), static_cast<QWidget*>(puType)})
    anchors_.setLocks(w, (anchors_.locks(w) | L::Bottom) & ~L::Top);
  anchors_.setLocks(efFolderDesc, anchors_.locks(efFolderDesc) & ~L::Bottom);
  anchors_.setLocks(cnvPreview, anchors_.locks(cnvPreview) & ~L::Top);
  efFolderDesc->move(efFolderDesc->x(), efFolderDesc->y() - shrink);
  cnvPreview->setGeometry(cnvPreview->x(), efFolderDesc->y(), cnvPreview->width(),
                          efFolderDesc->height());
  // The minimum is 718 until here and would hold back the resize to 570. With equal bounds the
  // height is fixed and only the width can still change.
  content_->setMinimumHeight(570);
  content_->setMaximumHeight(570);
  content_->resize(1000, 570);
  // Qt delivers the resize event of a hidden widget only when it is about to be shown, so the
  // layout is brought up to date directly.
  anchors_.resized(content_->size());
  // The page's new bounds reach the window before it takes the compact size; its showing fits
  // that size to the screen.
  ScreenFit::fit(this);
  resize(1000, 570 + menuBar()->sizeHint().height());
}

void winChooseAna::Event_Close() {
  try {
    const QRect g = geometry();
    RememberWinInfo::winChoseAnaLeft = g.x();
    RememberWinInfo::winChoseAnaTop = g.y();
    RememberWinInfo::winChoseAnaWidth = g.width();
    RememberWinInfo::winChoseAnaHeight = g.height();
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna winChooseAna: Close", true);
  }
}

void winChooseAna::closeEvent(QCloseEvent* event) {
  Event_Close();
  // WA_DeleteOnClose destroys the window later, from the event loop. Emptied here, current_ makes
  // instance() build a new chooser in the meantime instead of returning the closing one.
  if (current_ == this) current_ = nullptr;
  event->accept();
}

void winChooseAna::keyPressEvent(QKeyEvent* event) {
  // View is the window's default button: Return presses it while it is enabled.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      pbViewFolder->isEnabled()) {
    pbViewFolder->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// The controls are laid out first, since the preview is fitted to a box that this may change. The
// event is passed on, so content_ still handles its own resize.
bool winChooseAna::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize) {
    anchors_.resized(content_->size());
    Event_Resized();
  }
  return QMainWindow::eventFilter(watched, event);
}

void winChooseAna::Event_Resized() {
  try {
    showPreview(false);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna winChooseAna: Resized", true);
  }
}

// Names are appended, not replaced; Event_Open calls this once for a new window and goes on
// opening even when the result is false.
bool winChooseAna::GetExistantImageFolders() {
  App* app = App::instance();
  const QString folder = app ? QDir(app->appSupportFolder).filePath("Rar_Azodav") : QString();
  const QFileInfo info(folder);
  // With an empty support folder the path would be relative, and Rar_Azodav would be looked for in
  // the working directory.
  const bool found = app && !app->appSupportFolder.isEmpty() && info.isDir();
  if (found) {
    // Sorted by name: the folder's own order is not defined here.
    asExistingImgFolder +=
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
  } else {
    UiServices::instance().messageBox(
        "I was expecting, but did not find, a folder called Rar_Azodav in the folder called " +
        QString::fromLatin1(SpecialFolders::kAppIdentifier) + " in " +
        SupportPlaces::applicationSupport() + "." +
        "This folder should contains all the anatomy images that this program uses.");
  }
  return found;
}
