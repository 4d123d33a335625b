#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTreeWidget>

// One of the Inspector's category lists: rows of two text cells, the object's id (column 0)
// and its name (column 1), shown as plain text, never sorted. A press on a row is offered to the
// window (cellClick) before the list selects the row.
class AnaListBox : public QTreeWidget {
  Q_OBJECT

 public:
  AnaListBox(const QString& name, int categoryNumber, QWidget* parent);

  // The category number (7..18) the list stands for.
  int categoryNumber() const { return category_; }

  int RowCount() const { return topLevelItemCount(); }
  QString Cell(int row, int column) const;
  void DeleteAllRows();
  void RemoveRow(int row);
  // Adds the rows (id text, name) at the bottom in one go.
  void AddRows(const QList<QPair<QString, QString>>& rows);
  // The selected row, -1 for none; -1 clears the selection.
  int ListIndex() const;
  void setListIndex(int row);

  // "0,100%" hides the id column and gives the name all the width; "60" shows the id column
  // 60 pixels wide and the name the rest. Any other text leaves the columns as they are.
  void setColumnWidths(const QString& widths);
  // The widths last set (empty until the first fill).
  const QString& columnWidths() const { return widths_; }

 Q_SIGNALS:
  void cellClick(AnaListBox* list, int row, int column, Qt::KeyboardModifiers keys);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int category_;
  QString widths_;
};
