/*
 * Shows the series in a tree widget used as a flat table, with its own tints, column fitting and
 * sort. The tree's selection changes are passed on as change(), while clearing and sorting silence
 * the widget so that listeners see no state in between. cellBackground colours both the filled
 * rows, through the delegate, and the empty space below them, through paintEvent. Setting the sort
 * column or direction moves nothing until sort() is called.
 */
#include "chooser/SeriesListBox.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "chooser/SeriesRows.h"
#include "platform/Fonts.h"
#include "tables/RowSort.h"
#include "tables/TextCompare.h"

namespace {
const QColor kEvenTint(0xFF, 0xFF, 0xF0);
const QColor kOddTint(0xF0, 0xFF, 0xF0);
const QColor kMissingFill(0x80, 0x80, 0x80);

class TintDelegate : public QStyledItemDelegate {
 public:
  explicit TintDelegate(SeriesListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.row();
    const bool chosen = option.state & QStyle::State_Selected;
    const bool missing = list_->missingOnDisk(row);
    // A chosen row gets no fill here, which leaves its look to the standard delegate's highlight.
    if (const auto fill = SeriesListBox::cellBackground(row, chosen, missing))
      painter->fillRect(option.rect, *fill);
    QStyleOptionViewItem o(option);
    if (missing) o.font.setItalic(true);
    QStyledItemDelegate::paint(painter, o, index);
  }

 private:
  SeriesListBox* list_;
};
}  // namespace

const QStringList& SeriesListBox::headings() {
  static const QStringList h = {"ID", "Title", "Name of Folder", "#Img",   "Type",   "Orient", "Up",
                                "Dn", "Date",  "ProvID",         "InstID", "OnDisk", "St"};
  return h;
}

const QList<int>& SeriesListBox::widths() {
  static const QList<int> w = {0, 500, 200, 40, 110, 80, 40, 40, 90, 60, 60, 100, 30};
  return w;
}

SeriesListBox::SeriesListBox(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(SeriesRows::kColumnCount);
  setHeaderLabels(headings());
  setColumnHidden(0, true);  // the id column never shows
  for (int c = 1; c < SeriesRows::kColumnCount; ++c) setColumnWidth(c, widths()[c]);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  setRootIsDecorated(false);
  setIndentation(0);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setDragEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TintDelegate(this));
  setFont(Fonts::system());
  viewport()->setAutoFillBackground(false);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &SeriesListBox::change);
}

bool SeriesListBox::viewportEvent(QEvent* event) {
  // The viewport is watched rather than the widget because it also narrows when the vertical
  // scroll bar appears.
  if (event->type() == QEvent::Resize) fitColumns();
  return QTreeWidget::viewportEvent(event);
}

void SeriesListBox::fitColumns() {
  using namespace SeriesRows;
  // With those columns at 200 and 40, a viewport of 640 leaves the title 400, while one of 800
  // leaves 560, which is cut to the design width. A viewport narrower than both gives 0.
  const int room = viewport()->width() - columnWidth(kFolder) - columnWidth(kNumImg);
  setColumnWidth(kTitle, std::clamp(room, 0, widths()[kTitle]));
}

void SeriesListBox::deleteAllRows() {
  const bool hadChoice = listIndex() >= 0;
  {
    // Signals are held back while clearing, so listeners hear one change once the list is empty,
    // and none if no row was chosen.
    const QSignalBlocker quiet(this);
    clear();
  }
  if (hadChoice) Q_EMIT change();
}

void SeriesListBox::addRow(const QStringList& cells) { new QTreeWidgetItem(this, cells); }

int SeriesListBox::listIndex() const {
  const QList<QTreeWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : indexOfTopLevelItem(chosen.first());
}

void SeriesListBox::setListIndex(int row) {
  // A row out of range, -1 included, means no choice.
  if (row < 0 || row >= rowCount()) {
    clearSelection();
    return;
  }
  setCurrentItem(topLevelItem(row));
}

QString SeriesListBox::cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column) : QString();
}

void SeriesListBox::setCell(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

QStringList SeriesListBox::rowCells(int row) const {
  QStringList out;
  for (int c = 0; c < SeriesRows::kColumnCount; ++c) out << cell(row, c);
  return out;
}

void SeriesListBox::sort() {
  const int n = rowCount();
  // Remembered by item, not by row number, which the sort changes; takeChildren hands the items
  // over without deleting them, so the pointer stays good.
  QTreeWidgetItem* chosen = listIndex() >= 0 ? topLevelItem(listIndex()) : nullptr;
  // Taking the rows out drops the selection and the last step restores it; blocked signals keep
  // both from reaching listeners.
  const QSignalBlocker quiet(this);
  QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
  const int column = sortColumn_;
  const bool down = descending_;
  RowSort::shellSort(
      n,
      [&](qint64 k, qint64 m) {
        // Equal texts give false in both directions, so they do not count as out of order.
        const int c = TextCompare::compare(items[k]->text(column), items[m]->text(column));
        return down ? c < 0 : c > 0;
      },
      [&](qint64 k, qint64 m) { items.swapItemsAt(k, m); });
  addTopLevelItems(items);
  if (chosen) setCurrentItem(chosen);
}

std::optional<QColor> SeriesListBox::cellBackground(int row, bool chosen, bool missingOnDisk) {
  if (chosen) return std::nullopt;
  if (missingOnDisk) return kMissingFill;
  // Parity follows the row's place, not the series, so the stripes stay regular after a sort.
  return row % 2 == 0 ? kEvenTint : kOddTint;
}

bool SeriesListBox::missingOnDisk(int row) const {
  // Text that is no number reads as 0, so an empty cell does not count as missing.
  return row < rowCount() && cell(row, SeriesRows::kOnDisk).toInt() == -1;
}

void SeriesListBox::paintEvent(QPaintEvent* event) {
  // The empty rows under the last series carry the tints as well.
  {
    // The enclosing block ends this painter before the base class opens its own on the viewport.
    QPainter p(viewport());
    // At least 1, or the loop below would not advance.
    const int rowHeight = std::max(
        1, rowCount() > 0 ? visualItemRect(topLevelItem(0)).height() : fontMetrics().height() + 4);
    int y = 0;
    int row = 0;
    if (rowCount() > 0) {
      const QRect last = visualItemRect(topLevelItem(rowCount() - 1));
      y = last.bottom() + 1;
      row = rowCount();
    }
    for (; y < viewport()->height(); y += rowHeight, ++row)
      p.fillRect(QRect(0, y, viewport()->width(), rowHeight), *cellBackground(row, false, false));
  }
  QTreeWidget::paintEvent(event);
}

void SeriesListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  // Sent after the base handling, and also for a click on empty space, when listIndex() may be -1.
  if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
}
