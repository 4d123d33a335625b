// The chooser's list: the filter boxes, the eight queries, the rows and the order by score.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include "app/RememberWinInfo.h"
#include "chooser/SeriesListBox.h"
#include "chooser/SeriesRows.h"
#include "chooser/winChooseAna.h"
#include "common/ErrorHandling.h"
#include "database/SQL_Strings.h"
#include "platform/UiServices.h"

namespace {
// Fills the chooser's list from the database and orders it by how well each series matches the
// user's choice. The three check boxes select one of eight queries, runQuery executes it, and
// fillListBoxFromRecordSet turns the records into rows. SortByScore must follow a refill, because
// new rows are built without knowledge of the chosen range, type and orientation.
const QString kWindow = QStringLiteral("winChooseAna");
}

// The narrowest combinations are tested first. With Recent, CT and MR all checked, a test for
// Recent and CT placed earlier would match and leave out MR. With no box checked, all records are
// listed.
void winChooseAna::checkBoxFilterFolderListBox() {
  try {
    const bool r = cbRecent->isChecked(), ct = cbCT->isChecked(), mr = cbMR->isChecked();
    if (r && ct && mr)
      folderInfoRecentMR_CT();
    else if (r && ct)
      folderInfoRecentCT();
    else if (r && mr)
      folderInfoRecentMR();
    else if (r)
      folderInfoRecent();
    else if (ct && mr)
      folderInfoCT_Or_MR();
    else if (ct)
      folderInfoCT();
    else if (mr)
      folderInfoMR();
    else
      folderInfoAll();
  } catch (RuntimeException&) {
    ErrorHandling::BannerCatch(kWindow, "checkBoxFilterFolderListBox");
  }
}

// Builds and runs one query, then hands over its records. The statement is built inside the try,
// so a failure there is reported under the member's name as well.
void winChooseAna::runQuery(const QString& member, const std::function<SqlStatement()>& build) {
  try {
    const SqlStatement statement = build();
    QSqlQuery rs;
    // Stays null when the statement is empty or the query did not become active. The fill then
    // empties the list and reports the error itself.
    QSqlQuery* given = nullptr;
    if (!statement.isEmpty()) {
      rs = statement.execForwardOnly();
      if (rs.isActive()) given = &rs;
    }
    fillListBoxFromRecordSet(given);
  } catch (RuntimeException&) {
    // The name decides how the error is reported, so changing the string passed by
    // folderInfoRecent would also change its report.
    if (member == "folderInfoRecent")
      ErrorHandling::StarCatch(kWindow, member);
    else
      ErrorHandling::BannerCatch(kWindow, member);
  }
}

void winChooseAna::folderInfoAll() {
  runQuery("folderInfoAll",
           [] { return SQL_Strings::sqlAllRecordsAllFieldsNotRowID("FolderInfo"); });
}
void winChooseAna::folderInfoRecent() {
  runQuery("folderInfoRecent", [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_Recent(7); });
}
void winChooseAna::folderInfoCT() {
  runQuery("folderInfoCT", [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_CT(); });
}
void winChooseAna::folderInfoMR() {
  runQuery("folderInfoMR", [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_MR(); });
}
void winChooseAna::folderInfoCT_Or_MR() {
  runQuery("folderInfoCT_Or_MR", [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_CT_MR(); });
}
void winChooseAna::folderInfoRecentCT() {
  runQuery("folderInfoRecentCT",
           [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT(10); });
}
void winChooseAna::folderInfoRecentMR() {
  runQuery("folderInfoRecentMR",
           [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndMR(10); });
}
void winChooseAna::folderInfoRecentMR_CT() {
  runQuery("folderInfoRecentMR_CT",
           [] { return SQL_Strings::sqlRecordsAllFieldsNotRowID_RecentAndCT_MR(10); });
}

// Replaces all rows. The old ones go before the record set is checked, so after a failed query the
// list is empty instead of showing rows that no longer match the check boxes.
void winChooseAna::fillListBoxFromRecordSet(QSqlQuery* rs) {
  try {
    lbFolder->deleteAllRows();
    if (!rs) throw NilObjectException("No record set");
    // One lookup serves the whole fill and is passed along for each record.
    SeriesRows::NameLookup names;
    while (rs->next()) {
      bool tooMany = false;
      const QStringList cells = SeriesRows::cellsFor(*rs, asExistingImgFolder, names, &tooMany);
      // The message is only a notice: the row is added all the same and the fill goes on.
      if (tooMany) UiServices::instance().messageBox("Cannot accept more than 99 in a folder");
      lbFolder->addRow(cells);
    }
    lbFolder->setSortedColumn(SeriesRows::kScore);
    lbFolder->sort();
    rs->finish();
  } catch (RuntimeException&) {
    ErrorHandling::BannerCatch(kWindow, "fillListBoxFromRecordSet");
  }
}

// Read afresh for each row scored, so scores follow the controls as they stand. Positions are -1
// after the range has been cleared.
SeriesScore::Choice winChooseAna::choice() const {
  return {higherPosition, lowerPosition, puType->currentIndex(), puOrientation->currentIndex()};
}

QString winChooseAna::rsScoreMatch(int row) const {
  return SeriesScore::rsScoreMatch(lbFolder->rowCells(row), choice());
}

void winChooseAna::SortByScore() {
  try {
    const int n = lbFolder->rowCount();
    // All scores are written before the sort. Sorting inside the loop would move rows under the
    // index, so some would be scored twice and others not at all.
    for (int row = 0; row < n; ++row) lbFolder->setCell(row, SeriesRows::kScore, rsScoreMatch(row));
    lbFolder->setSortedColumn(SeriesRows::kScore);
    lbFolder->setDescending(true);
    lbFolder->sort();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "SortByScore"));
  }
}

void winChooseAna::cbRecent_Action() {
  try {
    // The state is stored in RememberWinInfo before the refill, so it is kept even if the query
    // fails.
    RememberWinInfo::winChoose_cbRecent = cbRecent->isChecked();
    checkBoxFilterFolderListBox();
    SortByScore();
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchControl(kWindow, "cbRecent", "Action");
  }
}

void winChooseAna::cbCT_Action() {
  try {
    RememberWinInfo::winChoose_cbCT = cbCT->isChecked();
    checkBoxFilterFolderListBox();
    SortByScore();
  } catch (RuntimeException&) {
    ErrorHandling::BannerCatchControl(kWindow, "cbCT", "Action");
  }
}

void winChooseAna::cbMR_Action() {
  try {
    RememberWinInfo::winChoose_cbMR = cbMR->isChecked();
    // Refill first, then score: in the other order the scores would be written to rows that are
    // about to be deleted.
    checkBoxFilterFolderListBox();
    SortByScore();
  } catch (RuntimeException&) {
    ErrorHandling::BannerCatchControl(kWindow, "cbMR", "Action");
  }
}
