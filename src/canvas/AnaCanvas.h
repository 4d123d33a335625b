#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>

#include "canvas/Dot.h"
#include "canvas/Dtxt.h"
#include "canvas/PaneGeometry.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"

class AnaCanvasHost;
class RuntimeException;
struct Location;

// The image pane: one picture of the open series, scaled to the pane, with its dots and labels.
// Other windows read and write its state directly, so the state is public and keeps its names.
//
// The class is built in three files, one per side:
//   AnaCanvas.cpp          construction, initial state and painting (buffer, redraw, paint,
//                          refreshDot, sizeAdjustToWindow);
//   AnaCanvasSeries.cpp    the rest of the display side: ordering a series' pictures, showing,
//                          orienting and scaling a picture, pixel positions of dots and labels;
//   AnaCanvasEditing.cpp   the editing side: choosing, dragging, adding, deleting, resizing dots
//                          and labels, twin dots, the per-picture store and the dot-data file;
//   AnaCanvasLabels.cpp    choosing again by the object last chosen, adding, refreshing and
//                          re-rendering labels;
//   AnaCanvasInfoBoxes.cpp the editing mode's information boxes.
// Each side declares its operations in its own block below.
//
// Ownership: dots, labels and records are shared and reference-counted. chosenDot, aTwinDot and
// chosenDtxt refer to elements of aDot / aDtxt and keep them alive, so none of them can point at
// a destroyed object. Shown dots and labels are separate objects from those in aPictInfo.
//
// The pane reaches its window only through AnaCanvasHost (nullptr when it stands alone).
class AnaCanvas : public QWidget {
  Q_OBJECT

 public:
  // The constructor's own initial values: indexPictInfo −1, transparencyDot 132.
  explicit AnaCanvas(AnaCanvasHost* host = nullptr, QWidget* parent = nullptr);
  ~AnaCanvas() override;

  // The design values the main window applies right after construction: hidden, 200 × 200 at
  // (20, 80), every public number 0 and showThumb false.
  void applyDesignValues();

  AnaCanvasHost* host() const { return host_; }
  void setHost(AnaCanvasHost* host) { host_ = host; }

  // ---- State ----
  // The off-screen buffer, exactly the pane's size once prepared (in the pixels of the pane's
  // screen, its device pixel ratio set, so it is as sharp as the screen); null until the first
  // paint.
  QImage mBuffer;
  // Last pointer position recorded by the mouse-down and mouse-drag handlers.
  int mLastY = 0;
  // The dot chosen last (an element of aDot), or null.
  DotPtr chosenDot;
  int mLastX = 0;
  // The dots shown on the current picture, in drawing order (later ones on top).
  QList<DotPtr> aDot;
  // The shown picture at full size, already turned to the orientation code.
  QImage showPict;
  // showPict scaled to the pane's size (in the pixels of the pane's screen, its device pixel
  // ratio set): the backdrop of every redraw.
  QImage scaledShowPict;
  // The open series' image folder (its path; empty when none).
  QString acFolderItem;
  // The dot-data file whose import was refused last (empty when the last import succeeded):
  // the export keeps it aside as ".bad" before replacing it.
  QString refusedDotDataFile;
  // The dot-data file as the pane last read or wrote it: its absolute path and a digest of its
  // bytes (empty when none). The export keeps a file changed on disk since then aside as ".bad".
  QString seenDotDataFile;
  QByteArray seenDotDataDigest;
  // Notes the bytes of the dot-data file at path as read or written by the pane.
  void noteDotDataFile(const QString& path, const QByteArray& bytes);
  // Number of pictures in the open series.
  int totPict = 0;
  // Where SizeAdjustToPictureAndWindow places the pane in its window, and, while a thumbnail
  // preview is pending, where the paint draws the thumbnail (pane coordinates).
  int cornerLeftTopX = 0;
  int cornerLeftTopY = 0;
  // Index into aPictInfo of the shown picture; −1 when none.
  int indexPictInfo = 0;
  // One record per image file of the open series, in display-name order.
  QList<PictInfoPtr> aPictInfo;
  // The anatomical object chosen last (−1 when the choice was cleared), kept across pictures.
  int lastChosenTableNum = 0;
  qint64 lastChosenRecordID = 0;
  // Orientation code 1..8; 0 until the first series opens.
  int orientation = 0;
  // Base mask grey of every dot's normal look (0 opaque .. 255 transparent).
  int transparencyDot = 0;
  // Relative position of the dot last dropped after a drag (0.5 when the drag deleted it).
  double lastRelativeX = 0;
  double lastRelativeY = 0;
  // The labels shown on the current picture, in drawing order.
  QList<DtxtPtr> aDtxt;
  // The twin dots of the chosen dot (elements of aDot).
  QList<DotPtr> aTwinDot;
  // When true the next paint shows only the thumbnail preview and clears the flag.
  bool showThumb = false;
  // Index of the picture whose thumbnail the preview shows (into the host's apThumb).
  int nPict = 0;

  // ---- Painting (AnaCanvas.cpp) ----
  // Makes mBuffer when it is missing or of another size. False when the pane has no area or
  // the buffer could not be made (then nothing is drawn; the failure is reported once).
  bool PrepareBuffer();
  // Redraws a region into mBuffer: the whole scaled picture, then every dot and every label
  // whose box meets the region. Never opens a message box; failures are reported once.
  void redraw_ac(int x, int y, int width, int height);
  // Redraws under one dot's box and asks for a paint. A null dot raises NilObjectException.
  void refreshDot(DotPtr d);
  // Sizes and places the pane in its window when it opens.
  void sizeAdjustToWindow();
  // The screen's pixels per layout pixel where the pane is shown (1 on an ordinary screen).
  qreal screenRatio() const;

  // Label text size for a pane width: 9 below 500, 10 below 600, 12 below 700, else 14.
  static int labelTextSize(int paneWidth);
  // True when a box meets a region; touching edges do not count.
  static bool boxMeetsRegion(const QRect& box, int x, int y, int width, int height);
  static QRect boxOf(const Dot& d);
  static QRect boxOf(const Dtxt& t);
  // What the buffer shows where no picture covers it.
  static inline const QColor kNeutralFill = QColor(0x80, 0x80, 0x80);

  // ---- Series, showing and scaling (AnaCanvasSeries.cpp) ----
  // Items the open folder lists, pictures or not.
  int totItem = 0;
  // Size of the shown picture as stored (orientation code 1); empty when none is shown. The
  // pane paints from a picture decoded at its own size, so showPict (full size) is decoded only
  // when someone asks for it (ensureShowPict); until then it is null and this size stands in.
  QSize storedPictSize;
  // Kept only; nothing reads it.
  QColor newDotColor;

  bool select_acFolderItem();
  bool folderContainsAtLeastOnePicture_ac(const QString& folder);
  void FindAndOrderPictInfo();
  void establishPrimaryPicture_ac();
  void showPicture_indexPriPict();
  void displayScaledPict();
  void redrawAllDotsOnCanvas();
  void clearAwayDots();
  void setNewDotColor(const QColor& color);
  void SizeAdjustToPictureAndWindow();
  void createScaleDiaDot(int percent);
  void CreateScaledPict();
  void Orient1To1_8(QImage& picture);
  void Orient1_8To1();
  void CalcDot_Dtxt_XYFromRelativeXY();

  // True while a picture is shown (decoded at full size or not).
  bool hasShownPicture() const;
  // The shown picture's size in the current orientation code.
  QSize shownPictSize() const;
  // showPict at full size in the current code, decoded now when it was not yet.
  const QImage& ensureShowPict();
  // The room the window leaves for the pane.
  PaneGeometry::Room paneRoom() const;
  // The decoded pictures of the series, shown and ahead.
  PictureCache& pictureCache();
  // The largest picture (stored pixels) whose decode the pane waits for: a larger one is
  // decoded on a worker while the window goes on, its dots and labels shown at once and the
  // picture when it is ready, so that a step, a quit or any other input never waits behind it.
  static constexpr qint64 kWaitedPixels = qint64(4096) * 4096;
  // True while the shown picture is being decoded on a worker; until then the pane shows the
  // picture it showed before when that is the same picture (at another size), else no picture.
  bool pictureOnItsWay() const { return onItsWay_; }
  // Calls off every decode of the pane and waits for those under way; the picture on its way
  // is no longer wanted (the quit).
  void callOffDecodes();

  // ---- Editing (AnaCanvasEditing.cpp) ----
  // The pointer handlers; the press answers whether drags and the release follow.
  bool Event_MouseDown(int x, int y, Qt::KeyboardModifiers keys);
  void Event_MouseDrag(int x, int y);
  void Event_MouseUp(int x, int y);

  void AddDot(DotPtr d);
  void makeDotAndAddToList(int diameter, int relX, int relY, int table, qint64 recordID);
  DotPtr dotHit(int x, int y);
  void BringToFront(DotPtr d);
  void deleteDot(DotPtr d);

  void copy_aDotTo_aDotData(int index);
  void copyTo_aDot_aDotData(int index);
  void aDotResize(int lastIndex);
  void sort_aDotData();
  void returnChosenDotToNormal();
  void saveDotDtxtDataXML();
  // Before an export replaces the file whose import was refused, or a file changed on disk since
  // the pane read or wrote it, keeps it as "<file>.bad", or "<file>.N.bad" (N from 2) when that
  // name is taken.
  void keepRefusedDotDataFile(const QString& target);
  static constexpr int kMaxKeptDotDataFiles = 9999;
  void copy_XMLdataTo_aDotData(int pictIndex, int dotIndex, int center, int diaDot, qint64 idDot,
                               qint64 recordID, double relativeX, double relativeY, int table);

  void CopyTo_aDtxt_aDtxtData(int index);
  void Copy_aDtxtTo_aDtxtData(int index);
  void aDtxtResize(int lastIndex);
  DtxtPtr dtxtHit(int x, int y);
  void DeleteDtxt(DtxtPtr t);
  void tellMyWindowAnatomyName();
  void UpDownDotSize(DotPtr d, int direction);
  void twinDotsEstablishWhichAre();
  void twinDotsShowAsChosen();
  void returnTwinDotsToNormal();

  // ---- Choosing again, labels (AnaCanvasLabels.cpp) ----
  // Chooses the first shown dot of the object last chosen (category and record id) and tells
  // the window. Failures pass to the caller.
  void makeChosenDotFromTableRecord();
  // Appends a label to the shown labels unless it is there already; draws nothing.
  void AddDtxt(DtxtPtr t);
  // Redraws under one label's box and asks for a paint.
  void refreshDtxt(DtxtPtr t);
  // Renders every shown label at text size 14 and refreshes it.
  void RedrawAllDtxtOnCanvas();
  // Kept for its callers' sake; does nothing.
  void copy_XMLdataTo_aDtxtData(int pictIndex, int dtxtIndex, int widthTxt, int heightTxt,
                                const QString& fontTxt, const QColor& colorTxt,
                                const QString& content, double relativeX, double relativeY);

  // ---- Information boxes of the editing mode (AnaCanvasInfoBoxes.cpp) ----
  // The stored dots of the shown picture, then the shown dots. Failures pass to the caller.
  void dotInformationMessageBox();
  // The shown picture's caption and headings.
  void captionInformationMessageBox();
  // The labels stored with the shown picture.
  void dtxtInformationMessageBox();
  // The category colour of a category number.
  QColor rcTable_ac(int table) const;

  // The label grabbed by the last press, or null.
  const DtxtPtr& grabbedDtxt() const { return chosenDtxt; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Reports a painting failure through the report window and the system log, once for each
  // distinct failure, so a failure that repeats on every paint never floods the user.
  void reportPaintFailureOnce(const RuntimeException& e, const Location& where);

  AnaCanvasHost* host_ = nullptr;
  QSet<QString> reportedPaintFailures_;

  // Index within acFolderItem of the shown picture's file (from PictInfo::pictItemNum).
  int itemNumShowPict = 0;
  // The label chosen in the editing mode (an element of aDtxt), or null.
  DtxtPtr chosenDtxt;

  // Makes the scaled picture anew when it was made for a screen of another density, and asks
  // for the picture on its way anew when it was asked for one.
  void rescaleForScreen();
  // The scaled picture (its cache key) and the screen density a remake was last tried for: one
  // that could not be made (no picture shown any more, no memory) is not asked for again by
  // every paint.
  qint64 rescaleTriedPicture_ = 0;
  qreal rescaleTriedRatio_ = 0;

  // Series side.
  void pictureFailedToOpen();
  void prefetchNeighbours();
  // The cache's key of the shown picture for the pane as it is now.
  PictureCache::Key shownKey() const;
  // A decode of the cache ended: the picture the pane waits for is shown when it is ready, and
  // asked for again when its decode was called off or was asked under a key the pane no longer
  // has (another screen density, another room).
  void decodeEnded();
  bool onItsWay_ = false;
  // The screen density the picture on its way was asked for.
  qreal waitedRatio_ = 0;
  // scaledShowPict is the picture shown before, drawn scaled to the pane until its remake comes.
  bool standIn_ = false;
  // The picture and orientation code scaledShowPict was made of.
  QString scaledPath_;
  int scaledCode_ = 0;
  std::shared_ptr<PictureCache> pictureCache_;
  QString showPictPath_;
  int scalePercent_ = 100;
  // Editing side: a press that returned true starts a gesture; the release ends it.
  bool gesture_ = false;
  // True once a drag of the gesture moved its dot or label.
  bool gestureMoved_ = false;
  void chooseDot(DotPtr d, bool withTwins);
  // Tells the window that the shown dots or labels changed, unless an operation holds it back
  // to tell once at its end.
  void shownItemsChanged();
  int holdShownItemsChanged_ = 0;
  // The size step itself; *changed tells whether the old dot left the pane.
  void resizeDot(DotPtr d, int direction, bool* changed);
  // lastIndex + 1 blank labels sized as the stored labels of a picture record.
  static QList<DtxtPtr> blankLabelsLike(const PictInfo* rec, int lastIndex);
  // The shown picture's record; OutOfBoundsException when no picture is shown.
  const PictInfo& currentRecord() const;
};
