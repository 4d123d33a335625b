#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
struct InfoLayout;

// The information window: the chosen anatomical object's description, its names in other
// languages and the persons it is named after (object mode), or a caller's plain text (text
// mode). One instance; closing it ends the instance.
class winInform : public QDialog {
  Q_OBJECT
 public:
  // The open window, or a new one with its design values.
  static winInform* instance();
  // True while a window is open; never creates one.
  static bool exists();
  // Fills the information-window hooks of AppWindows.
  static void install();

  // One entry per row of lbForeign / lbHisPer: the row's word has a note, its person a biography.
  QList<bool> foreignHasNote;
  QList<bool> hisPerHasBio;
  // The object last filled by activation, and the object to show (-1: none).
  qint64 dotRecordID_Old = 0;
  qint64 dotRecordID_New = 0;

  // The area below the menu bar that holds the controls; its height is the window's Height.
  QWidget* content = nullptr;
  QPlainTextEdit* efInfo = nullptr;
  QTreeWidget* lbForeign = nullptr;
  QTreeWidget* lbHisPer = nullptr;
  QPlainTextEdit* efHisPerBio_LangNote = nullptr;
  QLabel* labInfo = nullptr;

  int contentHeight() const;
  void setContentHeight(int height);
  // Its frame 50 below the top and 20 within the right edge of the available area of the screen
  // it opens on, by the width it takes there.
  void placeOnScreen();
  // Text mode: the lists and the note area hidden, efInfo over the window with the text.
  void showTextMode(const QString& title, const QString& text);

  // Fills the window for a new object id once per id (the window's activation).
  void Event_Activate();
  // Fills title, description, the two lists and their layout for the object.
  void formatAndFill(qint64 recordID);
  // A click on a row shows its word's note or its person's biography.
  void lbForeign_CellClick(int row);
  void lbHisPer_CellClick(int row);
  // Shows the release notice.
  void labInfo_MouseDown();
  static QString releaseNoticeMessage();
  static QString releaseNoticeExplanation();

  static const QString kNoInformation;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  winInform();
  void Event_Open();
  void applyLayout(const InfoLayout& layout, const QString& name, const QString& firstText);
  void clearLists();
  void rowClicked(QTreeWidget* list, QTreeWidget* other, int row, bool foreign);

  static QPointer<winInform> current_;
};
