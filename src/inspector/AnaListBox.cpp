/*
 * Runs a two-column tree widget as a flat, unsorted list of id and name rows that are reached by
 * number. Rows go in and out through Qt's top-level item calls, so the widget owns an item until
 * it is taken out. A mouse press is first turned into a row and signalled; the base class then
 * handles the same press and moves the selection. Row numbers shift when an earlier row is
 * removed.
 */
#include "inspector/AnaListBox.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "common/ErrorHandling.h"
#include "platform/ScreenPixels.h"

AnaListBox::AnaListBox(const QString& name, int categoryNumber, QWidget* parent)
    : QTreeWidget(parent), category_(categoryNumber) {
  setObjectName(name);
  setColumnCount(2);
  setHeaderHidden(true);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideRight);
}

QString AnaListBox::Cell(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  if (!item)
    throw OutOfBoundsException(QStringLiteral("No row %1 in %2.").arg(row).arg(objectName()));
  return item->text(column);
}

void AnaListBox::DeleteAllRows() { clear(); }

void AnaListBox::RemoveRow(int row) {
  // takeTopLevelItem hands ownership back, hence the delete below. Later rows move up by one, so a
  // loop that removes by number must run from the bottom.
  QTreeWidgetItem* item = takeTopLevelItem(row);
  if (!item)
    throw OutOfBoundsException(QStringLiteral("No row %1 in %2.").arg(row).arg(objectName()));
  delete item;
}

void AnaListBox::AddRows(const QList<QPair<QString, QString>>& rows) {
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  for (const auto& [id, name] : rows) {
    auto* item = new QTreeWidgetItem(QStringList{id, name});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    items.append(item);
  }
  addTopLevelItems(items);
}

int AnaListBox::ListIndex() const {
  const QList<QTreeWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : indexOfTopLevelItem(chosen.first());
}

void AnaListBox::setListIndex(int row) {
  // A negative row and a row past the end both give no item here, and so end as no selection.
  QTreeWidgetItem* item = row >= 0 ? topLevelItem(row) : nullptr;
  if (!item) {
    clearSelection();
    setCurrentItem(nullptr);
    return;
  }
  setCurrentItem(item);
}

void AnaListBox::setColumnWidths(const QString& widths) {
  if (widths == QLatin1String("0,100%")) {
    setColumnHidden(0, true);
  } else if (widths == QLatin1String("60")) {
    // Undoes an earlier hiding. In a viewport 250 pixels wide the stretched name column then gets
    // 250 - 60 = 190.
    setColumnHidden(0, false);
    setColumnWidth(0, 60);
  } else {
    return;
  }
  widths_ = widths;
}

void AnaListBox::mousePressEvent(QMouseEvent* event) {
  try {
    const QPoint at = ScreenPixels::pixelUnder(event->position());
    const QModelIndex index = indexAt(at);
    // A press below the last row gives an invalid index and sends no signal.
    if (index.isValid() && index.row() < RowCount())
      Q_EMIT cellClick(this, index.row(), index.column(), event->modifiers());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control("Inspector", objectName(), "CellClick"));
  }
  // The click is never claimed: the list goes on to select the row.
  QTreeWidget::mousePressEvent(event);
}
