// The information window's object filling and the hooks through which other windows use it.
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTreeWidget>

#include "app/AppWindows.h"
#include "app/RememberWinInfo.h"
#include "common/ErrorHandling.h"
#include "common/RtrnString.h"
#include "common/ShownText.h"
#include "database/DbRead.h"
#include "database/SQL_Strings.h"
#include "info/InfoLayout.h"
#include "info/winInform.h"
#include "platform/UiServices.h"

namespace {
// The rows of one list as the database gave them, with each row's note or biography.
struct ListRows {
  // The two lists run in parallel: notes[i] belongs to the row cells[i].
  QList<QStringList> cells;
  QList<QString> notes;
};

// The columns must be named in the order of the list's own columns, with the id first, because
// rowClicked reads the id from column 0.
ListRows readRows(const SqlStatement& statement, const QStringList& columns,
                  const QString& noteColumn) {
  QSqlQuery q = statement.exec();
  // Checked before the loop, since a failed query would otherwise look like one without rows.
  DbRead::requireResult(q, noteColumn);
  ListRows rows;
  while (q.next()) {
    QStringList cells;
    // A list cell holds no more than a label; the note is shown in an area, bounded there.
    for (const QString& c : columns)
      cells << ShownText::bounded(DbRead::text(q, c), ShownText::kMaxLabelChars);
    rows.cells << cells;
    rows.notes << DbRead::text(q, noteColumn);
  }
  return rows;
}

const QColor kTint(0xFF, 0xFF, 0xDA);

// Fills a list with its rows; a row with a note or biography is tinted in every column.
QList<bool> fillList(QTreeWidget* list, const ListRows& rows) {
  QList<bool> flags;
  for (int i = 0; i < rows.cells.size(); ++i) {
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new QTreeWidgetItem(list, rows.cells[i]);
    const bool has = !rows.notes[i].isEmpty();
    if (has)
      for (int c = 0; c < list->columnCount(); ++c) item->setBackground(c, kTint);
    flags << has;
  }
  return flags;
}

// Throws when the hook isn't set; formatAndFill catches that and falls back to its layout without
// rows.
oneAnaObjRecord chosenRecord() {
  const auto& hook = AppWindows::hooks().chosenObjectRecord;
  if (!hook) throw NilObjectException("The main window's chosen object is not available.");
  return hook();
}
}  // namespace

// Flags and rows go together because a flag is found by its row's index.
void winInform::clearLists() {
  foreignHasNote.clear();
  hisPerHasBio.clear();
  lbForeign->clear();
  lbHisPer->clear();
}

// The id selects only the words and persons. Title and description come from the chosen object, so
// the caller must pass the id of that same object.
void winInform::formatAndFill(qint64 recordID) {
  QString name;
  try {
    foreignHasNote.clear();
    hisPerHasBio.clear();
    const oneAnaObjRecord record = chosenRecord();
    name = record.ao48;
    setWindowTitle(ShownText::bounded(record.ao48, ShownText::kMaxLabelChars));
    ShownText::show(efInfo, record.aoDesc);
    const ListRows words = readRows(SQL_Strings::sqlForLanDotRecordID(recordID),
                                    {"flID", "flLanguage", "flWord", "flEnglish"}, "flNote");
    const ListRows persons = readRows(SQL_Strings::sqlHisPerDotRecordID(recordID),
                                      {"hpID", "hpLast", "hpFirst", "hpBorn", "hpDied"}, "hpBio");
    // Both queries have been read completely by now, so the lists change only after neither has
    // failed.
    clearLists();
    foreignHasNote = fillList(lbForeign, words);
    hisPerHasBio = fillList(lbHisPer, persons);

    InfoLayoutInput in;
    in.netbook = RememberWinInfo::isNetbook;
    in.foreignRows = words.cells.size();
    in.personRows = persons.cells.size();
    in.descriptionEmpty = record.aoDesc.isEmpty();
    in.windowHeight = contentHeight();
    QString firstText;
    // Words come before persons: with word notes "" and "a" and a biography "b", firstText is "a".
    for (const QString& note : words.notes + persons.notes) {
      if (note.isEmpty()) continue;
      in.anyNote = true;
      if (firstText.isEmpty()) firstText = note;
    }
    // Biographies of 120 and 300 characters give 300; without persons the field keeps its starting
    // value.
    for (const QString& bio : persons.notes)
      in.longestBio = std::max(in.longestBio, static_cast<int>(RtrnString::charCount(bio)));
    applyLayout(InfoLayoutRules::compute(in), name, firstText);
  } catch (RuntimeException&) {
    // A failed query leaves no rows of another object: the description alone is shown.
    try {
      clearLists();
      InfoLayoutInput in;
      in.netbook = RememberWinInfo::isNetbook;
      // The record is out of scope here, so the text area itself tells whether there is a
      // description.
      in.descriptionEmpty = efInfo->toPlainText().isEmpty();
      in.windowHeight = contentHeight();
      applyLayout(InfoLayoutRules::compute(in), name, {});
    } catch (RuntimeException&) {
    }
    ErrorHandling::ShortCatch("Exception: winInform formatAndFill", true);
  }
}

void winInform::applyLayout(const InfoLayout& layout, const QString& name,
                            const QString& firstText) {
  efInfo->setGeometry(layout.efInfo);
  lbForeign->setGeometry(layout.lbForeign);
  lbHisPer->setGeometry(layout.lbHisPer);
  efHisPerBio_LangNote->setGeometry(layout.note);
  lbForeign->setVisible(layout.foreignVisible);
  lbHisPer->setVisible(layout.hisPerVisible);
  efHisPerBio_LangNote->setVisible(layout.noteVisible);
  // Without noteTextSet the area keeps its text; with it the area gets the first note or is
  // emptied.
  if (layout.noteTextSet)
    ShownText::show(efHisPerBio_LangNote, layout.firstTextShown ? firstText : QString());
  efInfo->setVisible(layout.efInfoVisible);
  // Comes last because it replaces the description: for "Femur" the area reads "No additional
  // information available about Femur".
  if (layout.noInformationText) ShownText::show(efInfo, kNoInformation + name);
}

void winInform::install() {
  AppWindows& hooks = AppWindows::hooks();
  hooks.closeInform = [] {
    if (exists()) current_->close();
  };
  hooks.showInform = [](qint64 recordID) {
    winInform* w = instance();
    // Placed at the height it shows at, which decides whether its page scrolls.
    if (RememberWinInfo::isNetbook) w->setContentHeight(570);
    w->placeOnScreen();
    // Set before the window is shown, because activation compares it with the id filled last.
    // Showing the same id again doesn't repeat the fill.
    w->dotRecordID_New = recordID;
    UiServices::instance().showWindow(w, true);
  };
  hooks.showInformText = [](const QString& title, const QString& text, bool clearRecordIDs,
                            bool modal) {
    winInform* w = instance();
    w->showTextMode(title, text);
    // With both ids at -1 activation fills nothing. An id still waiting in dotRecordID_New would
    // otherwise put its object over the text.
    if (clearRecordIDs) {
      w->dotRecordID_New = -1;
      w->dotRecordID_Old = -1;
    }
    UiServices::instance().showWindow(w, modal);
  };
  hooks.refreshInform = [] {
    if (!exists() || !AppWindows::hooks().chosenObjectRecord) return;
    const qint64 id = AppWindows::hooks().chosenObjectRecord().aoRecordID;
    // An id of 0 leaves the window as it is.
    if (id == 0) return;
    current_->dotRecordID_New = id;
    // Called directly, so the window is filled again even when the id hasn't changed, which
    // Event_Activate would skip.
    current_->formatAndFill(id);
  };
  hooks.refreshInformCaption = [](const QString& caption) {
    // The title is the mark here: the text is replaced only while the window is titled exactly
    // "Caption". Object mode puts the object's name there, which normally keeps its description
    // from being overwritten.
    if (exists() && current_->windowTitle() == "Caption")
      ShownText::show(current_->efInfo, caption);
  };
}
