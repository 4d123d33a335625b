// The Inspector's category lists: filling them from the database, the body figure, the search,
// the recent objects and choosing an object.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "canvas/DotDataFile.h"
#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/ShownText.h"
#include "database/DatabaseMethods.h"
#include "database/SpecificMethods.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/Inspector.h"
#include "inspector/InspectorFigure.h"
#include "inspector/PictureCanvas.h"
#include "inspector/ShapeControl.h"
#include "platform/UiServices.h"

namespace {
// The rows of a result of "SELECT rowid,*" from Universal: field 2 (uID) and field 3 (u48),
// each cut as a list cell shows it (the list, the choice and the recent objects only show the
// name; the search looks at what is shown). False when the statement gave no result set.
bool readRows(const SqlStatement& statement, QList<QPair<QString, QString>>& rows) {
  QSqlQuery q = statement.execForwardOnly();
  if (!q.isActive()) return false;
  if (q.record().count() < 3) throw DatabaseException("The object list lacks its id and name");
  const auto cell = [&q](int field) {
    return ShownText::bounded(q.value(field).toString(), ShownText::kMaxLabelChars);
  };
  while (q.next()) rows.append({cell(1), cell(2)});
  return true;
}

// Fills a list with rows and column widths; a failed query is told by its category, and the
// list then keeps what it showed.
void fill(AnaListBox* list, const SqlStatement& statement, const QString& categoryName,
          const QString& widths) {
  QList<QPair<QString, QString>> rows;
  if (!readRows(statement, rows)) {
    UiServices::instance().messageBox("fillAnatomyListbox returned a nil record set when passed " +
                                      categoryName);
    return;
  }
  list->setUpdatesEnabled(false);
  list->DeleteAllRows();
  list->AddRows(rows);
  list->setColumnWidths(widths);
  list->setUpdatesEnabled(true);
}

QString categoryNameOf(const AnaListBox* list) {
  return SpecificMethods::rsTableNum2Name(list->categoryNumber());
}
}  // namespace

qint64 Inspector::rarityCode() const {
  return 100 * GeneralMethods::rj1True_0False(cbCommon1->isChecked()) +
         10 * GeneralMethods::rj1True_0False(cbCommon2->isChecked()) +
         GeneralMethods::rj1True_0False(cbCommon3->isChecked());
}

void Inspector::fillAnatomyListbox(const QString& categoryName, AnaListBox* list, qint64 rarity) {
  fill(list, DatabaseMethods::rsSQL_GetAllRecordsOfOneType(categoryName, rarity), categoryName,
       "0,100%");
}

void Inspector::fillAllAnatomyListbox() {
  try {
    const qint64 code = rarityCode();
    for (AnaListBox* list : categoryLists()) fillAnatomyListbox(categoryNameOf(list), list, code);
  } catch (RuntimeException&) {
    reportShort("fillAllAnatomyListbox");
  }
}

void Inspector::fillAnatomyListboxPositionSpecific(const QString& categoryName, AnaListBox* list,
                                                   qint64 position, qint64 rarity) {
  fill(list, DatabaseMethods::rsSQL_GetRecordsPositionSpecified(categoryName, position, rarity),
       categoryName, "60");
}

void Inspector::fillAllAnatomyListboxPositionSpecific(qint64 position) {
  const qint64 code = rarityCode();
  for (AnaListBox* list : categoryLists())
    fillAnatomyListboxPositionSpecific(categoryNameOf(list), list, position, code);
}

bool Inspector::cnvFilter_MouseDown(int x, int y) {
  efSearch->clear();
  const int position = InspectorFigure::positionOfClick(x, y);
  if (position == InspectorFigure::kShowAll)
    fillAllAnatomyListbox();
  else
    fillAllAnatomyListboxPositionSpecific(position);
  return false;
}

void Inspector::pbShowAll_Action() { fillAllAnatomyListbox(); }

void Inspector::cbCommon1_Action() {
  // With "Rare" and "Bizarre" off the lists already show the common objects.
  if (cbCommon2->isChecked() || cbCommon3->isChecked()) fillAllAnatomyListbox();
}

void Inspector::cbCommon2_Action() { fillAllAnatomyListbox(); }

void Inspector::cbCommon3_Action() { fillAllAnatomyListbox(); }

void Inspector::filterAnaListboxWithString(AnaListBox* list, const QString& searchText) {
  list->setUpdatesEnabled(false);
  for (int row = list->RowCount() - 1; row >= 0; --row)
    if (!list->Cell(row, 1).contains(searchText, Qt::CaseInsensitive)) list->RemoveRow(row);
  list->setUpdatesEnabled(true);
}

void Inspector::pbSearchFilter_Action(bool shift) {
  // The search is a filter over the listed rows; its text never reaches the database.
  if (efSearch->text().isEmpty()) return;
  if (shift) fillAllAnatomyListbox();
  const QString searchText = efSearch->text().toLower();
  efSearch->clear();
  for (AnaListBox* list : categoryLists()) filterAnaListboxWithString(list, searchText);
  if (shift) return;
  for (AnaListBox* list : categoryLists())
    if (list->RowCount() > 0) return;
  fillAllAnatomyListbox();
  for (AnaListBox* list : categoryLists()) filterAnaListboxWithString(list, searchText);
}

void Inspector::PushButton1_Action() { fillAnatomyListboxRecent(); }

void Inspector::fillAnatomyListboxRecent() {
  const std::pair<AnaListBox*, const Str1Int1Array*> pairs[] = {
      {lbArtery, &recentArt}, {lbBone, &recentBon},   {lbCavityOrgan, &recentCav},
      {lbDuct, &recentDuc},   {lbFascia, &recentFas}, {lbJoint, &recentJoi},
      {lbMuscle, &recentMus}, {lbNerve, &recentNer},  {lbSolidOrgan, &recentSol},
      {lbSpace, &recentSpa},  {lbTendon, &recentTen}, {lbVein, &recentVei}};
  for (const auto& [list, recent] : pairs) {
    QList<QPair<QString, QString>> rows;
    for (qint64 i = 0; i <= recent->uBound(); ++i)
      rows.append({QString::number(recent->get2(i)), recent->get1(i)});
    list->DeleteAllRows();
    list->AddRows(rows);
  }
}

bool Inspector::selectFromAnatomyListbox(AnaListBox* list, int row, bool shift) {
  lnDn->hide();
  lnUp->hide();
  for (AnaListBox* each : categoryLists()) {
    if (each == list)
      typeID = each->categoryNumber();
    else
      each->setListIndex(-1);
  }
  recordID = qint64(DotDataFile::val(list->Cell(row, 0)));
  stID->setText(QString::number(recordID));
  // The name is kept as stored and shown as plain text, so "&" needs no doubling.
  choiceName = list->Cell(row, 1);
  ShownText::show(stChoice, choiceName);
  dotColor = SpecificMethods::rcTypeNum2Color(typeID);
  highlightChosenSize();

  QSqlQuery q =
      SqlStatement("SELECT uID, uUp, uDn FROM Universal  WHERE uID = ?", {recordID}).exec();
  qint64 up = 0, dn = 0, found = 0;
  while (q.isActive() && q.next()) {
    if (found++ == 0) {
      up = q.value(1).toLongLong();
      dn = q.value(2).toLongLong();
    }
    if (found > 1) break;
  }
  const QString id = QString::number(recordID);
  if (found == 0)
    UiServices::instance().messageBox(
        "ERROR oneAnaObjRecord@fillUp: Did not find a record in the Universal table that had "
        "record ID " +
        id);
  else if (found > 1)
    UiServices::instance().messageBox(
        "ERROR oneAnaObjRecord@fillUp: More than one record found in the Universal table with "
        "the record ID " +
        id);

  // A missing record counts as one without a body range: the lines stay hidden.
  if (up != 0 || dn != 0) {
    const int top = cnvFilter->y();
    const int x1 = InspectorFigure::markerLineLeft(int(dn));
    lnDn->setLine(x1, InspectorFigure::location_ReturnY_Pixel(int(dn)) + top, 1055);
    lnUp->setLine(x1, InspectorFigure::location_ReturnY_Pixel(int(up)) + top, 1055);
    lnDn->show();
    lnUp->show();
    lnDn->raise();
    lnUp->raise();
  }
  update();
  if (shift) pbCreateDot->click();
  return false;
}

void Inspector::deselectAllListboxes() {
  try {
    for (AnaListBox* list : categoryLists()) list->setListIndex(-1);
  } catch (RuntimeException&) {
    reportShort("deselectAllListboxes");
  }
}
