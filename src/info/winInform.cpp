/*
 * Shows one object's description with its lists of foreign words and persons, or a plain text
 * supplied by a caller. The constructor places the controls on a fixed-width page, and activation
 * fills them when dotRecordID_New differs from dotRecordID_Old. A caller therefore sets the new id
 * before it shows the window. Pressing a list row reads that row's text from the database by its
 * hidden id and puts it in the note area, which both lists share. current_ holds the single window
 * until it closes.
 */
#include "info/winInform.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AppWindows.h"
#include "app/RememberWinInfo.h"
#include "app/mbInfoWin.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "common/ShownText.h"
#include "database/SpecificMethods.h"
#include "info/ProductInfo.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winInform");

QPlainTextEdit* textArea(QWidget* parent, const QRect& r, const QColor& background, int size) {
  auto* area = new QPlainTextEdit(parent);
  area->setGeometry(r);
  area->setReadOnly(true);
  area->setFont(Fonts::named("System", size));
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is always present keeps the text's wrapping width the same for short and long
  // texts.
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // name() gives the colour as "#rrggbb", so QColor(0xFF, 0xFF, 0xE7) becomes "#ffffe7".
  area->setStyleSheet(
      QString("QPlainTextEdit { background: %1; color: black; }").arg(background.name()));
  return area;
}

// Headings and widths both count from the hidden column 0, so each needs an entry for it.
QTreeWidget* listBox(QWidget* parent, const QRect& r, const QStringList& headings,
                     const QList<int>& widths, bool resizableColumns) {
  auto* list = new QTreeWidget(parent);
  list->setGeometry(r);
  list->setFont(Fonts::system());
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // With no horizontal bar the column widths have to match the list: 90 + 155 + 155 and 125 + 145
  // + 65 + 65 both make 400.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setHeaderLabels(headings);
  list->header()->setSectionsMovable(false);
  // Otherwise the last column would grow to fill the list and ignore its width.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(resizableColumns ? QHeaderView::Interactive
                                                        : QHeaderView::Fixed);
  for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths[i]);
  // Column 0 holds the row's record id and is never shown.
  list->setColumnHidden(0, true);
  return list;
}
}  // namespace

// Ends in a blank because applyLayout appends the object's name directly.
const QString winInform::kNoInformation =
    QStringLiteral("No additional information available about ");
QPointer<winInform> winInform::current_;

winInform* winInform::instance() {
  // A new window has both record ids at 0, so activating it fills nothing until a caller sets an
  // id.
  if (!current_) current_ = new winInform();
  return current_;
}

bool winInform::exists() { return !current_.isNull(); }

winInform::winInform() {
  setObjectName(kWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Information");
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  // The dialog always takes the layout's size, so a change to the page's height resizes the window
  // while the user can't.
  frame->setSizeConstraint(QLayout::SetFixedSize);
  frame->setMenuBar(mbInfoWin::instance());
  content = new QWidget;
  content->setFixedSize(750, 700);
  frame->addWidget(ScreenFit::scrollingPage(content));

  efInfo = textArea(content, QRect(20, 20, 710, 450), Qt::white, 12);
  efInfo->setPlainText(
      "If an object is showing, information about that object. Else Information about the "
      "series. Else information about the program");
  lbForeign = listBox(content, QRect(20, 480, 400, 100), {"ID", "Language", "Word", "English"},
                      {0, 90, 155, 155}, false);
  lbHisPer = listBox(content, QRect(20, 582, 400, 100), {"ID", "Last", "First", "Born", "Died"},
                     {0, 125, 145, 65, 65}, true);
  // As tall as the two lists beside it with their gap: 100 + 2 + 100 = 202.
  efHisPerBio_LangNote = textArea(content, QRect(450, 480, 280, 202), QColor(0xFF, 0xFF, 0xE7), 0);
  labInfo = new QLabel(QString(QChar(0x24D8)), content);
  labInfo->setTextFormat(Qt::PlainText);
  labInfo->setGeometry(0, 0, 18, 18);
  labInfo->setAlignment(Qt::AlignCenter);
  labInfo->setFont(Fonts::system());
  // A QLabel has no click signal, so eventFilter catches the mouse press.
  labInfo->installEventFilter(this);
  setTabOrder(efInfo, lbForeign);
  setTabOrder(lbForeign, lbHisPer);
  setTabOrder(lbHisPer, efHisPerBio_LangNote);

  // The signal delivers the item. The lists are flat, so its top-level index is the row number the
  // handlers expect.
  connect(lbForeign, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
    lbForeign_CellClick(lbForeign->indexOfTopLevelItem(item));
  });
  connect(lbHisPer, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
    lbHisPer_CellClick(lbHisPer->indexOfTopLevelItem(item));
  });
  Event_Open();
  ScreenFit::fitWhenShown(this);
}

// Called from the constructor, before the window is shown, because changing the window flags hides
// a visible window.
void winInform::Event_Open() {
  try {
    // A title bar with a close button only; the window is not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "Open"));
  }
}

int winInform::contentHeight() const { return content->height(); }

void winInform::setContentHeight(int height) {
  // The width stays at the 750 for which the controls are laid out; only the height varies.
  content->setFixedSize(750, height);
  ScreenFit::fit(this);
}

void winInform::placeOnScreen() {
  // On the screen of the window the user opened it from, by the width it takes there; the place
  // is the frame's.
  QRect area = AppWindows::openerArea(this);
  // Used when no screen area is known: a frame 750 wide then starts at x = 1024 - 20 - 750 = 254
  // and y = 50.
  if (area.isEmpty()) area = QRect(0, 0, 1024, 768);
  ScreenFit::placeFrameNearTopRight(this, area, 20, 50);
}

void winInform::showTextMode(const QString& title, const QString& text) {
  placeOnScreen();
  setWindowTitle(ShownText::bounded(title, ShownText::kMaxLabelChars));
  lbHisPer->hide();
  lbForeign->hide();
  efHisPerBio_LangNote->hide();
  // Leaves 20 above and 20 below the text: a page of 700 gives a height of 660, one of 570 gives
  // 530. Object mode sets the geometry again in applyLayout.
  efInfo->setGeometry(efInfo->x(), efInfo->y(), efInfo->width(), contentHeight() - 40);
  ShownText::show(efInfo, text);
}

bool winInform::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Event_Activate();
  return QDialog::event(e);
}

bool winInform::eventFilter(QObject* watched, QEvent* e) {
  if (watched == labInfo && e->type() == QEvent::MouseButtonPress) {
    labInfo_MouseDown();
    // Returning false lets the label still receive the press.
    return false;
  }
  return QDialog::eventFilter(watched, e);
}

void winInform::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  // Needed for a window closed while it isn't visible, where QDialog accepts the event without
  // calling done.
  if (e->isAccepted() && current_ == this) current_ = nullptr;
}

void winInform::done(int result) {
  // A visible window passes through here on every way of closing, since QDialog's close event
  // calls reject and that calls done.
  if (current_ == this) current_ = nullptr;
  QDialog::done(result);
}

void winInform::Event_Activate() {
  try {
    // With New 7 and Old 0 the window is filled and Old becomes 7; later activations then skip the
    // queries. A New of -1 means that there is no object to show, as after a text was shown with
    // its ids cleared.
    if (dotRecordID_New != dotRecordID_Old && dotRecordID_New != -1) {
      formatAndFill(dotRecordID_New);
      // Set only after the fill returns, so an exception that leaves formatAndFill makes the next
      // activation try again.
      dotRecordID_Old = dotRecordID_New;
    }
  } catch (...) {
    ErrorHandling::ShortCatch("Exception: winInform winInform: Activate", true);
  }
}

void winInform::lbForeign_CellClick(int row) { rowClicked(lbForeign, lbHisPer, row, true); }

void winInform::lbHisPer_CellClick(int row) { rowClicked(lbHisPer, lbForeign, row, false); }

void winInform::rowClicked(QTreeWidget* list, QTreeWidget* other, int row, bool foreign) {
  try {
    other->clearSelection();
    // clearSelection alone would leave the other list its current row. Dropping both means only
    // one row in the two lists looks chosen, the one the note belongs to.
    other->setCurrentItem(nullptr);
    QTreeWidgetItem* item = list->topLevelItem(row);
    // A row of -1 or past the end has no item; the note area then keeps its text.
    if (!item) return;
    // The hidden id column is read as a whole number; any other text shows no note.
    bool isNumber = false;
    const qint64 id = item->text(0).trimmed().toLongLong(&isNumber);
    QString text;
    if (isNumber)
      text = foreign ? SpecificMethods::rsForeignNote(id) : SpecificMethods::rsHisPersonBio(id);
    // An empty text is shown too, so the note of the row pressed before doesn't stay.
    ShownText::show(efHisPerBio_LangNote, text);
  } catch (RuntimeException&) {
    // Otherwise the text of another row would remain beside the row just pressed.
    efHisPerBio_LangNote->clear();
    ErrorHandling::ShortCatch(
        ErrorHandling::ShortLine(kWindow, foreign ? "lbForeign_CellClick" : "lbHisPer_CellClick"),
        true);
  }
}

QString winInform::releaseNoticeMessage() {
  return "This Beta version of DIVEVAZUD Released: " + EOL + ProductInfo::kReleaseDates + EOL +
         EOL + "Updates:" + EOL + ProductInfo::kHomePage + EOL;
}

QString winInform::releaseNoticeExplanation() {
  QString text = "Author: " + ProductInfo::kAuthor + EOL + "Email:" + EOL + "    " +
                 ProductInfo::kEmailOne + EOL + "    " + ProductInfo::kEmailTwo + EOL +
                 "Twitter: " + ProductInfo::kHandle + EOL;
  return text + EOL +
         "The major goal of this release is to make DivEvazud compatible with modern MacOSes - "
         "Catalina & Big Sur. This is more work that anticipated. Feedback about bugs and "
         "suggestions welcome.";
}

void winInform::labInfo_MouseDown() {
  try {
    auto* box = new QMessageBox(QMessageBox::Information, QString(), releaseNoticeMessage(),
                                QMessageBox::Ok);
    // The box has no parent and no pointer to it is kept, so closing it must also free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(releaseNoticeExplanation());
    UiServices::instance().showWindow(box, true);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "labInfo", "MouseDown"));
  }
}
