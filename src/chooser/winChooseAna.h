#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "chooser/AnchorLayout.h"
#include "chooser/PreviewLoader.h"
#include "chooser/SeriesScore.h"
#include "database/SqlStatement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSqlQuery;
class QToolButton;
class BackdropCanvas;
class LineControl;
class LinkLabel;
class SeriesListBox;

// The series chooser: lists the image series of the atlas, narrows the list to recent, CT and
// MR series, ranks it by a body range and a preferred type and orientation, previews the chosen
// series and opens it in the main window. At most one exists; closing it discards it.
class winChooseAna : public QMainWindow {
  Q_OBJECT
 public:
  // The open chooser, or a new one built, opened and shown; prepare, where given, readies it (its
  // place, its title) before it first shows, and again when it is open.
  static winChooseAna* instance(const std::function<void(QWidget*)>& prepare = {});
  // The open chooser, or nullptr; never builds one.
  static winChooseAna* existing();
  // Offers the chooser to the other windows (showChooseAna, closeChooseAna).
  static void install();

  // Design values of the window's content.
  static constexpr QSize kDesignSize{1042, 718};
  static constexpr QSize kMinimumSize{1000, 718};
  static constexpr QSize kMaximumSize{1850, 1300};

  // Properties.
  QStringList asExistingImgFolder;
  int typeEx = 0;
  int orient = 0;
  int higherPosition = 0;
  int lowerPosition = 0;
  int body1Arm2 = 0;

  // Controls, in the order they are built.
  QPushButton* pbManualSelect = nullptr;
  SeriesListBox* lbFolder = nullptr;
  QPlainTextEdit* efFolderDesc = nullptr;
  QPushButton* pbViewFolder = nullptr;
  BackdropCanvas* cnvFilter = nullptr;
  LineControl* lnUp = nullptr;
  LineControl* lnDn = nullptr;
  QPushButton* pbClearPosition = nullptr;
  QComboBox* puType = nullptr;
  QComboBox* puOrientation = nullptr;
  QLabel* stOrientation = nullptr;
  QLabel* stType = nullptr;
  BackdropCanvas* cnvPreview = nullptr;
  LinkLabel* stProvider = nullptr;
  LinkLabel* stInstitution = nullptr;
  QCheckBox* cbRecent = nullptr;
  QCheckBox* cbCT = nullptr;
  QCheckBox* cbMR = nullptr;
  QPushButton* pbTestGarb = nullptr;
  QToolButton* pbCA_Help = nullptr;

  // The window's content: every control lives in it; its size is the design's window size.
  QWidget* content() const { return content_; }
  AnchorLayout& anchors() { return anchors_; }
  PreviewLoader& previewLoader() { return *preview_; }
  // True while the compact layout of a small screen is in force.
  bool compact() const { return compact_; }

  // Window events.
  void Event_Open();
  void Event_Close();
  void Event_Resized();
  bool GetExistantImageFolders();

  // The list: filter, queries, rows and order.
  void checkBoxFilterFolderListBox();
  void folderInfoAll();
  void folderInfoRecent();
  void folderInfoCT();
  void folderInfoMR();
  void folderInfoCT_Or_MR();
  void folderInfoRecentCT();
  void folderInfoRecentMR();
  void folderInfoRecentMR_CT();
  void fillListBoxFromRecordSet(QSqlQuery* rs);
  QString rsScoreMatch(int row) const;
  void SortByScore();
  SeriesScore::Choice choice() const;

  // The chosen row, the preview and the provider information.
  void lbFolder_Change();
  void showPreviewPicture();
  void showDefaultPreviewPicture();
  void determineSizePosition();
  void showProviderInstitutionInfo();
  // The folder of the chosen series under Rar_Azodav, as listed on disk; empty when none.
  QString chosenSeriesFolder() const;

  // Handlers.
  void pbViewFolder_Action();
  void lbFolder_DoubleClick();
  bool cnvPreview_MouseDown();
  void pbManualSelect_Action();
  void cnvFilter_Open();
  bool cnvFilter_MouseDown(int x, int y);
  void cnvFilter_MouseUp(int x, int y);
  void pbClearPosition_Action();
  void puType_Change();
  void puOrientation_Change();
  void cbRecent_Action();
  void cbCT_Action();
  void cbMR_Action();
  void pbCA_Help_Action();
  void pbTestGarb_Action() {}
  bool stProvider_MouseDown();
  bool stInstitution_MouseDown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  winChooseAna();
  ~winChooseAna() override;
  void buildControls();
  void connectControls();
  void place(QWidget* control, int left, int top, int width, int height, int locks);
  // A label whose text ends at its right edge: its design place, wider where its text needs it.
  void placeRightAligned(QLabel* label, int right, int top, int width, int height);
  void applyCompactLayout();
  void runQuery(const QString& member, const std::function<SqlStatement()>& build);
  void showPreview(bool rowChanged);
  bool fitPreviewFromKept();
  void previewReady(const PreviewLoader::Result& result);
  void showBuiltInPicture();
  QSize previewBox() const;
  // Where a picture of w x h stands in the preview box: fitted and centred; in the compact
  // layout its top is the description's top.
  QRect previewPlace(QSize box, int w, int h) const;
  void placeRangeLine(LineControl* line, bool armColumn, int shownRow);

  static QPointer<winChooseAna> current_;
  QWidget* content_ = nullptr;
  AnchorLayout anchors_{kDesignSize};
  std::unique_ptr<PreviewLoader> preview_;
  bool compact_ = false;
  // The folder whose picture the preview shows or waits for; empty for the built-in picture.
  QString previewPath_;
};
