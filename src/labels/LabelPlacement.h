#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

#include "labels/Grid.h"
#include "labels/LabelHost.h"
#include "labels/LeaderLineOverlay.h"
#include "labels/MarginLabelSet.h"
#include "labels/MarginNameLookup.h"
#include "labels/SlotWorld.h"

// The margin names and leader lines of the main window's shown picture: the routing grid, the
// two label columns, the name controls of both margins and the leader-line segments, with the
// steps that erase, build, place, show, hide and recolour them. It reaches the window and its
// image pane only through LabelHost.
//
// A full rebuild is always eraseOutdatedLabelRelatedData, rebuildGrid and
// createLinesLabelsFromScratch, back to back; anything that moves the pane runs before it.
class LabelPlacement : public QObject {
  Q_OBJECT

 public:
  // window: the widget the names and lines stand in (the pane's window).
  LabelPlacement(LabelHost& host, QWidget* window);
  ~LabelPlacement() override;

  // ---- State ----
  Grid tGr;
  SlotWorld leftSlotWorld{1, 0, 0, 0, 0, 0, 0};
  SlotWorld rightSlotWorld{2, 0, 0, 0, 0, 0, 0};
  // Highest member of lnLabel in use; 0 when only the hidden member 0 is left.
  qint64 lastLineSegmentIndex = 0;
  // The pane's orientation code the held names were built for: 0 none built yet, -1 or 30
  // outdated (a turn or resize, or a picture change, while the names were off).
  qint64 labelOrientation = 0;

  MarginLabelSet& stLabLeft() { return *stLabLeft_; }
  MarginLabelSet& stLabRight() { return *stLabRight_; }
  LeaderLineOverlay& lnLabel() { return *lnLabel_; }
  MarginNameLookup& nameLookup() { return names_; }
  // Number of full builds made so far.
  qint64 builds() const { return builds_; }

  // ---- Routing (every shown dot into the grid, then a margin and a route for each) ----
  void makeAllGridDots();
  void calcGridDotsRouteToEdges();

  // ---- Name controls ----
  // Label rows of both margins from the routed grid dots, sorted by home, and one name control
  // per row; a dot without a route gets no row.
  void establishLabTxtControlAndTheirHome();
  // Each name to its row's stacked top, 30 pixels beside the pane.
  void positionLeftLabTxtControl();
  void positionRightLabTxtControl();
  // Closes the name controls above member 0, empties both label tables, hides both members 0.
  void eraseLabTxtControl();

  // ---- Leader lines ----
  void DrawLabelLines();
  void EraseLabelLines();

  // ---- The rebuild sequence ----
  void eraseOutdatedLabelRelatedData();
  void rebuildGrid();
  void createLinesLabelsFromScratch();
  void fineLineCreation();
  // The full rebuild; false when a build was already running (nothing is done then).
  bool rebuildLabels();
  // Shows the messages the name lookups gathered (each build ends with it).
  void showGatheredMessages();

  // ---- The names switch ----
  // The names check box's action: names on (build, or show again what fits the pane) or off.
  void cbLabel_Action();
  // Shows or hides every name and segment of the held build at once, without rebuilding.
  void InvisibleVisibleLinesLabels(bool show);

  // What labelCheckboxVisibility shows: the check box, the two squares and, where it is
  // touched at all, the palette's Label button.
  struct ControlsVisibility {
    bool cbLabel = false;
    bool squares = false;
    std::optional<bool> bbLabel;
  };
  static ControlsVisibility checkboxVisibility(qint64 labelStatus, bool winDeityOpen);

  // ---- Choosing a dot by its name ----
  bool stLabLeft_MouseDown(int index);
  bool stLabRight_MouseDown(int index);

  // ---- Colour squares ----
  // The squares' start colours, as the window creates them.
  void squC_Label_Open();
  bool squC_Label1_MouseDown(Qt::KeyboardModifiers keys);
  bool squC_Label2_MouseDown(Qt::KeyboardModifiers keys);
  // Repaints every segment in the colour it carries.
  void RefreshLineColor();

  // ---- What the window's events ask of the names ----
  // After a turn or a mirror of the shown picture.
  void afterTurn();
  // After a resize step: the rebuild follows once the steps pause (one per frame at most).
  void afterResize();
  // After the interface language changed.
  void afterLanguageChange();
  // After another picture of the series is shown.
  void afterPictureChange();
  // After the shown dots or text labels changed in the editing mode.
  void shownDotsChanged();
  // When a new series is requested with the names ticked (the window unticks the box first).
  void clearForNewSeries();
  // True while a resize's rebuild waits; runPendingRebuild makes it at once.
  bool hasPendingRebuild() const { return rebuildTimer_.isActive(); }
  void runPendingRebuild();

 private:
  bool chooseByName(const SlotWorld& column, int index);
  bool squareClicked(int square, Qt::KeyboardModifiers keys);
  // rebuildGrid and createLinesLabelsFromScratch under the build guard, then the messages.
  bool buildFromGrid();
  void storeOrientation();
  // True when the held names were built for the pane as it stands now.
  bool heldNamesFit() const;
  void drawRow(const SlotWorld& column, qint64 row, bool& first, int& segment);

  LabelHost& host_;
  QWidget* window_;
  MarginLabelSet* stLabLeft_;
  MarginLabelSet* stLabRight_;
  LeaderLineOverlay* lnLabel_;
  MarginNameLookup names_;
  // The pane and window the held names were built for.
  QRect builtPane_;
  QSize builtWindow_;
  QTimer rebuildTimer_;
  bool building_ = false;
  qint64 builds_ = 0;
};
