#pragma once

#include <QColor>
#include <QStringList>
#include <QTreeWidget>
#include <optional>

// The chooser's list of series: 13 text columns, one row chosen at a time, rows tinted in two
// alternating colours and a series missing on disk grey and italic. Sorting uses the row
// tables' sort on the column's text.
class SeriesListBox : public QTreeWidget {
  Q_OBJECT
 public:
  explicit SeriesListBox(QWidget* parent = nullptr);

  static const QStringList& headings();
  static const QList<int>& widths();

  void deleteAllRows();
  void addRow(const QStringList& cells);
  int rowCount() const { return topLevelItemCount(); }
  // The chosen row, -1 when none.
  int listIndex() const;
  void setListIndex(int row);
  QString cell(int row, int column) const;
  void setCell(int row, int column, const QString& text);
  QStringList rowCells(int row) const;

  int sortedColumn() const { return sortColumn_; }
  void setSortedColumn(int column) { sortColumn_ = column; }
  bool descending(int column) const { return column == sortColumn_ ? descending_ : false; }
  void setDescending(bool descending) { descending_ = descending; }
  // Sorts on the sorted column in its direction; the chosen series stays chosen.
  void sort();

  // The fill of a row: nothing for the chosen row, else the tint of its parity, then grey for
  // a row whose folder is not on disk.
  static std::optional<QColor> cellBackground(int row, bool chosen, bool missingOnDisk);
  bool missingOnDisk(int row) const;

 Q_SIGNALS:
  // The chosen row changed (also to none).
  void change();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The title gives way, never growing past its design width, so that the image count, the
  // last column the list shows, shows whole beside a scroll bar and in the compact layout.
  void fitColumns();

  int sortColumn_ = 12;
  bool descending_ = false;
};
