#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "canvas/AnaCanvasHost.h"

class AnaCanvas;
class EdgeLocks;
class LabelPlacement;
class winSeeAnaLabelHost;
class EventCanvas;
class Grid;
class LeaderLineOverlay;
class OrdinalOne;
class SeriesThumbnails;
class TransparentControl;
class squColor;
class QAction;
class QCheckBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class SlotWorld;
class oneAnaObjRecord;
class oneFolderRecord;

// The viewer's one document window: the image pane and every control of the main view, with
// the state the main view's handlers share. One instance for the whole run.
//
// The class is built in several files, one per side:
//   winSeeAna.cpp            the instance, opening, window events, menus, the pane's host side;
//   winSeeAnaControls.cpp    the controls with their design values, in creation order;
//   winSeeAnaNames.cpp       the chosen object's names and the interface language;
//   winSeeAnaCaption.cpp     the picture's caption and headings;
//   winSeeAnaInfo.cpp        the information and help buttons, the information windows;
//   winSeeAnaPlacing.cpp     resizing, placing the controls and the full-window view;
//   winSeeAnaSeries.cpp      series, stepping, turning, thumbnails and editing controls;
//   winSeeAnaLabels.cpp      the margin names.
//
// Positions and sizes are those of the content area (the menu bar sits above it). Controls
// locked to the right or bottom edge move by each size change.
class winSeeAna : public QMainWindow, public AnaCanvasHost {
  Q_OBJECT

 public:
  // The single instance, made, opened and shown on first use.
  static winSeeAna* instance();
  // True while the instance exists; never makes it.
  static bool exists();
  // Fills the application's hooks the main window offers; start-up calls it before the run.
  static void install();

  ~winSeeAna() override;

  // ---- Properties ----
  // True once the name labels and series title were placed again for the shown series.
  bool pictureEncroach = false;
  // Number of pictures in the open series; 0 before the first series.
  qint64 totNumPicture = 0;
  // The anatomical object of the chosen dot (empty when none); never null.
  std::shared_ptr<oneAnaObjRecord> chosenObjectRecord_;
  // The label columns of the left (side 1) and right (side 2) margins; replaced by rebuilds.
  std::shared_ptr<SlotWorld> leftSlotWorld;
  std::shared_ptr<SlotWorld> rightSlotWorld;
  // The routing grid of the leader lines over the pane; never null.
  std::shared_ptr<Grid> tGr;
  // Orientation code the margin names were built for; 0 none built; -1 or 30 out of date.
  qint64 labelOrientation = 0;
  // Thumbnails of the open series by picture index; empty, never absent.
  QList<QImage> apThumbPictures;
  // True while the Inspector window is open.
  bool InspectorIsOpen = false;
  // The shown picture's first and second heading.
  QString headOne;
  QString headTwo;
  // True while the thumbnail thread runs.
  bool thumbRunning = false;
  // Highest index of the leader-line segments made.
  qint64 lastLineSegmentIndex = 0;

  // The full-window view flag; the pane reads it through its host side.
  void setWinDeityOpen(bool on) { winDeityOpen_ = on; }
  // Switches the hidden shortcut mode on; it stays on until the application quits.
  void setDeveloperEnabled() { developerEnabled_ = true; }

  // ---- Controls, in creation order (named as the design names them) ----
  QPlainTextEdit* efHead2 = nullptr;
  QPlainTextEdit* efHead1 = nullptr;
  QLabel* sFolderTitle = nullptr;
  AnaCanvas* myAnatomyCanvas = nullptr;
  QPushButton* pbFillArray = nullptr;
  QPushButton* pbNext = nullptr;
  QPushButton* pbPrevious = nullptr;
  QPushButton* pbEnd = nullptr;
  QPushButton* pbStart = nullptr;
  QTimer* tiDispPic = nullptr;
  QPushButton* pbCopyShowing2Pict = nullptr;
  QPushButton* pbPict2Showing = nullptr;
  QPushButton* pbSaveXML = nullptr;
  QPushButton* pbDotInfo = nullptr;
  QPushButton* pbInspect = nullptr;
  QLabel* stChosenDotAnaLat = nullptr;
  QLabel* stChosenDotAnaEng = nullptr;
  QCheckBox* cbOmnipotent = nullptr;
  QToolButton* bbCW = nullptr;
  QToolButton* bbSS = nullptr;
  QToolButton* bbRL = nullptr;
  QToolButton* bbCCW = nullptr;
  QPushButton* pbSelectImg = nullptr;
  QCheckBox* cbLabel = nullptr;
  squColor* squC_Label1 = nullptr;
  EventCanvas* cnvRodevSplash = nullptr;
  TransparentControl* cnvConspicuous = nullptr;
  OrdinalOne* cnvSelectImg = nullptr;
  EventCanvas* cnvInfo = nullptr;
  squColor* squC_Label2 = nullptr;
  QLabel* labWhichImage = nullptr;
  QPlainTextEdit* efCaption = nullptr;
  QTimer* tiFreezeCurrent = nullptr;
  QTimer* tiCreateDot = nullptr;
  QTimer* tiCreateDotOldSpot = nullptr;
  QCheckBox* cbShowHead = nullptr;
  QTimer* tiLabelsOn = nullptr;
  QTimer* tiAutoOpen = nullptr;
  QToolButton* pbSA_Help = nullptr;
  QPushButton* pbNewSeries = nullptr;

  // The margin names on show, held by the label placement: member 0 is the first name of its
  // margin (the hidden design member while none is built). An index outside the set raises
  // OutOfBoundsException.
  QLabel* stLabLeft(int index) const;
  QLabel* stLabRight(int index) const;
  // The leader-line segments on show (member 0 hidden while none is drawn).
  LeaderLineOverlay* lnLabel() const;

  // The window's content area: every control sits on it.
  QWidget* content() const { return content_; }

  // ---- Menu items of the window's bar (NilObjectException without a bar or item) ----
  QAction* HelpMenu() const;
  QAction* miAbout() const;
  QAction* LangMenu() const;
  QAction* miJapanese() const;
  QAction* miFrench() const;
  QAction* miSpanish() const;
  QAction* miEnglish() const;
  QAction* ViewMenu() const;
  QAction* ViewFullWindow() const;
  QAction* ViewNormalWindow() const;
  QAction* EditMenu() const;
  QAction* EditClear() const;
  QAction* EditPaste() const;
  QAction* EditCopy() const;
  QAction* EditCut() const;
  QAction* EditUndo() const;
  QAction* FileMenu() const;
  QAction* FileQuit() const;
  QAction* SelectImages() const;

  // ---- Window events ----
  // Puts the shared state into its starting form; runs once, as the window opens.
  void Event_Open();
  // The resize handler: pane, margin names, splash, corner buttons.
  void Event_Resized();
  // Brings the enabled states of the bar's items up to date.
  void Event_EnableMenuItems();
  // Runs the pending coalesced resize now (tests and benchmarks).
  void flushPendingResize();

  // ---- Menu handlers ----
  void AddMenuHandlers();
  bool _miEnglish_Action();
  bool _miSpanish_Action();
  bool _miJapanese_Action();
  bool _miFrench_Action();
  bool _miRidSupport_Action();
  bool _miAbout_Action();

  // ---- Chosen object's names and interface language (winSeeAnaNames.cpp) ----
  // The chosen object's 48-character name in the interface language, "&" doubled.
  QString rsLanguageAppropriate48();
  // The chosen object's name and Latin-name labels on screen: the palette's in the full-window
  // view (nullptr while it has none), the window's own otherwise.
  QPair<QLabel*, QLabel*> nameLabelsOnScreen() const;
  // Writes the names, or the picture's headings, into the pair of name labels on screen.
  void displayAnatomyObject48() override;
  // The name a record gives for a language: the 48-character name in that language, the
  // English one where it has none, empty for an unknown language; "&" doubled.
  static QString name48For(const oneAnaObjRecord& record, qint64 language);
  // The language action for index n (0 English, 1 Spanish, 2 Japanese, 3 French).
  void switchLanguage(qint64 n, const QString& title);
  // The interface language index of the settings memory.
  static qint64 languageChosen();

  // ---- Caption and headings (winSeeAnaCaption.cpp) ----
  void efHead1_MouseEnter();
  void efHead2_MouseEnter();
  void efHead1_MouseExit();
  void efHead2_MouseExit();
  void efCaption_MouseEnter();
  void efCaption_MouseExit();
  void efCaption_LostFocus();
  void cbShowHead_Action();
  void captionAfterPictureChange();
  void headsAfterPictureChange();
  void showCaption();
  // Stores edited heading and caption texts in the picture they were filled for; the series
  // side calls it before every change of picture or series.
  void commitCaptionAndHeadings();

  // ---- Information and help (winSeeAnaInfo.cpp) ----
  bool labInfo_MouseDown();
  bool cnvInfo_MouseDown();
  void cnvInfo_Open();
  bool sFolderTitle_MouseDown();
  void sFolderTitle_MouseEnter();
  void sFolderTitle_MouseExit();
  void pbSA_Help_Action();
  void showAnatomyObjectInfo();
  void showDivEvazudInfo();
  void showFolderInfo();
  void displayAnaInfoInExistant_winInform() override;
  void showTerminologia();
  // The viewer's own description of the information window (lines joined by line ends).
  static QString divEvazudInfoText();

  // ---- Placing, resizing, full-window view (winSeeAnaPlacing.cpp) ----
  void controlsAdjustPosition() override;
  void encroachmentCheck();
  void showDeityPalette();
  void controlsDeitySupplantedVisible(bool visible);
  // The tops of the two name labels above a pane whose top is paneTop.
  static QPair<int, int> nameLabelTops(int paneTop);
  // Font of the interface-language name for a pane width, language and window width.
  static QFont nameLabelFont(int paneWidth, qint64 language, int windowWidth);
  // The palette of the full-window view, nullptr while the view is off.
  QWidget* deityPalette() const { return deity_; }

  // ---- Series, stepping, turning, thumbnails, editing (winSeeAnaSeries.cpp) ----
  void myAnatomyCanvas_Open();
  void pbFillArray_Action();
  void pbNext_Action();
  void pbPrevious_Action();
  void pbEnd_Action();
  void pbStart_Action();
  void tiDispPic_Action();
  void pbCopyShowing2Pict_Action();
  void pbPict2Showing_Action();
  void pbSaveXML_Action();
  void pbDotInfo_Action();
  void pbInspect_Action();
  bool stChosenDotAnaLat_MouseDown();
  void stChosenDotAnaLat_MouseEnter();
  void stChosenDotAnaLat_MouseExit();
  void stChosenDotAnaEng_MouseExit();
  bool stChosenDotAnaEng_MouseDown();
  void stChosenDotAnaEng_MouseEnter();
  void cbOmnipotent_Action();
  void bbCW_Action();
  void bbSS_Action();
  void bbRL_Action();
  void bbCCW_Action();
  void pbSelectImg_Action();
  bool cnvRodevSplash_MouseDown(int x, int y);
  void cnvRodevSplash_Paint(QPainter& g);
  void tiFreezeCurrent_Action();
  void tiCreateDot_Action();
  void tiCreateDotOldSpot_Action();
  void tiAutoOpen_Action();
  void tiMakingThumbnails_Action();
  void pbNewSeries_Action();
  void openNewImageSeries();
  void TransparencyOfDots(qint64 percent);
  void cnvConspicuous_ChangeTransparency();
  void cnvSelectImg_Mouse_Up_SelectImg(int cell);
  void cnvSelectImg_Mouse_Drag_SelectImg(int cell);
  void cnvSelectImg_Mouse_Down_SelectImg();

  // ---- Margin names (winSeeAnaLabels.cpp) ----
  bool stLabLeft_MouseDown(int index);
  bool stLabRight_MouseDown(int index);
  void cbLabel_Action();
  void squC_Label1_Open();
  void squC_Label2_Open();
  void tiLabelsOn_Action();
  void eraseOutdatedLabelRelatedData();
  void rebuildGrid();
  void createLinesLabelsFromScratch();
  void resizedSpaceForCanvas();
  void labelCheckboxVisibility();
  bool squC_Label1_MouseDown(Qt::KeyboardModifiers keys);
  bool squC_Label2_MouseDown(Qt::KeyboardModifiers keys);
  // Shows or hides the names and lines already built, without rebuilding.
  void InvisibleVisibleLinesLabels(bool show);
  // Repaints the leader lines in the colours they carry.
  void RefreshLineColor();
  // The shown dots or labels changed: the names are rebuilt (on) or marked out of date (off).
  void shownDotsOrLabelsChanged();
  void labelsChanged() override { shownDotsOrLabelsChanged(); }
  // The margin names: grid, label columns, name controls and leader lines.
  LabelPlacement& labels();

  // ---- Opening a series, stepping, thumbnails (winSeeAnaOpening.cpp, winSeeAnaStepping.cpp) --
  // Fills the hooks of the series side; install() calls it.
  static void installSeries();
  // The after-selection step: the pane's acFolderItem holds the chosen series folder.
  void AfterSelectImagesFolder();
  // Takes the series folder of that name in Rar_Azodav for the after-selection step and hides
  // the chosen-object names: false, with nothing changed, when it is no plain folder name or
  // the folder holds no picture.
  bool openSeriesFolder(const QString& folderName);
  // A dot the Inspector made: its name in red on the name label on screen, the Latin emptied.
  void showNewDotName(const QString& name);
  void changeSelectedImage(qint64 n);
  void labelWhichImageAssignValue(qint64 n, qint64 count);
  void SliderPictAdjust();
  void enableDisableNextPrevious();
  void createThumbPictures();
  // The thumbnails' running flag follows the pass; menus follow the flag.
  void thumbRunningChanged(bool running);
  // Ends a running thumbnail pass, waiting at most the given milliseconds (Quit).
  void endThumbnails(int milliseconds);
  // deltaY 1 or more is forward; true when the event is fully handled.
  bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
  // The stepping keys (Qt::Key_Left, Key_Right, Key_Up, Key_Down).
  void keyDownAction(int key);
  // The window's key handler: command (Ctrl) held in this key event, key a Qt::Key.
  bool Event_KeyDown(int key, bool command);
  // The window's mouse-down handler, in content-area pixels.
  bool Event_MouseDown(int x, int y);
  // A slider's new setting applied: the mask level, every shown dot redrawn at it, the chosen
  // dot in its chosen look, the window repainted.
  void applyTransparency(int percent);
  // The picture-number strip and the transparency slider.
  OrdinalOne* strip() const;
  TransparentControl* slider() const;
  // The series' thumbnails as they are made.
  SeriesThumbnails& thumbnails() const { return *thumbnails_; }
  // A turn or mirror button pressed (adjustment 1 clockwise, 2 anticlockwise, 3 left-right,
  // 4 top-bottom) on the main window (with its Shift step) or on the palette; names on are
  // built anew for the turned picture.
  void turnPressed(int adjustment, bool onPalette);

  // ---- The pane's host side ----
  bool winDeityOpen() const override { return winDeityOpen_; }
  QList<QImage> apThumb() const override { return apThumbPictures; }
  QSize canvasWindowSize() const override;
  // The caption area at its resting size while the editing mode shows it.
  QRect keptClear() const override;
  void showCornerButtons() override;
  bool developerEnabled() const override { return developerEnabled_; }
  bool omnipotentTicked() const override;
  // The pane's report of a newly chosen dot (-1: the choice was cleared).
  void showChosenObject(qint64 recordID);
  // The anatomical object of the chosen dot (empty when none); never null.
  oneAnaObjRecord* chosenAnatomyObject() override { return chosenObjectRecord_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  winSeeAna();
  // The controls with their design values (winSeeAnaControls.cpp).
  void _CreateControls0();
  void _CreateControls1();
  // The keyboard's tab stops in their design order; the other controls take no focus.
  void setTabStops();
  // Ties each control's events to the window's handlers.
  void bindControlEvents();
  // The corner rule: the two top-left buttons hide while the pane covers that corner.
  void applyCornerRule();
  // Runs a handler inside the window's catch for an event of a control.
  void guarded(const QString& control, const QString& event, const std::function<void()>& body);
  QAction* menuItem(const char* name) const;
  // The content area's new size: locked controls follow, the resize handler runs once.
  void contentResized();

  QWidget* content_ = nullptr;
  std::unique_ptr<EdgeLocks> locks_;
  QTimer* resizeTimer_ = nullptr;
  bool opened_ = false;
  bool winDeityOpen_ = false;
  bool developerEnabled_ = false;
  // The open series' record (private, as only the window's own operations use it).
  std::shared_ptr<oneFolderRecord> chosenFolder;
  // The number-of-image and information controls used only inside the window.
  QTimer* tiMakingThumbnails = nullptr;
  QLabel* labInfo = nullptr;
  // Which picture each heading and caption area was filled for (-1 none), and whether the
  // author has typed into it since, so an edit always reaches its own picture.
  int head1Picture_ = -1;
  int head2Picture_ = -1;
  int captionPicture_ = -1;
  // True while the window itself writes into those areas.
  bool fillingAreas_ = false;
  // Binds an area to the shown picture when the author types into an area not yet bound.
  void bindAreaOnTyping(int& picture);
  // Stores an area's text in the picture it was filled for and unbinds the area.
  void commitArea(QPlainTextEdit* area, int& picture, int field);
  void setAreaText(QPlainTextEdit* area, const QString& text);
  // The palette of the full-window view while it is open.
  QPointer<QWidget> deity_;

  // The series side (winSeeAnaOpening.cpp).
  SeriesThumbnails* thumbnails_ = nullptr;
  // Hands the window's own keys, wheel and clicks to the series handlers.
  void installSeriesInput();
  // The folder of the series on show; a refused folder gives the pane this one back.
  QString seriesFolder_;
  // Binds the strip, the slider, the thumbnails and the window's own input to their handlers.
  void bindSeriesEvents();

  static QPointer<winSeeAna> current_;

  std::shared_ptr<winSeeAnaLabelHost> labelHost_;
  LabelPlacement* labels_ = nullptr;
  void withLabelOrientation(const std::function<void(LabelPlacement&)>& step);
};
