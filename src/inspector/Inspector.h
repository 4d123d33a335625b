#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "tables/Str1Int1Array.h"

class AnaCanvas;
class AnaListBox;
class EfAlphaOnly;
class PictureCanvas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ShapeControl;
class squColor;

// The Inspector ("Dot Specifier"): the floating tool window of the editing mode. The author
// picks an anatomical object from twelve category lists, narrowed by rarity, body position and
// search text, and creates dots of a chosen size and free text labels of it on the picture the
// main window shows. There is at most one Inspector; it reaches the main window only through the
// application's window hooks.
//
// The class is built in four files:
//   Inspector.cpp          single instance, opening, closing, keys, the window's hooks;
//   InspectorControls.cpp  the controls with their design values, created in the design's order;
//   InspectorLists.cpp     the category lists: filling, the body figure, the search, the recent
//                          objects, and choosing an object;
//   InspectorCreate.cpp    dot size, dot creation, text labels and their colour swatch.
class Inspector : public QWidget {
  Q_OBJECT

 public:
  // The open Inspector, made, opened and shown when there is none; prepare, where given, readies
  // it (its place, its title) before it first shows, and again when it is open.
  static Inspector* instance(const std::function<void(QWidget*)>& prepare = {});
  // The open Inspector, or nullptr; never makes one.
  static Inspector* exists();
  // Offers the window through the application's hooks (showInspector, inspectorExists and the
  // two button presses of the main window's shortcuts).
  static void install();

  ~Inspector() override;

  // ---- State ----
  // Diameter in pixels of the next dot: 7, 9, 11, 15, 19, 23, 29 or 37.
  qint64 dotDiameter = 0;
  // Colour in which the oval of the chosen size is shown.
  QColor dotColor;
  // Category number (7..18) and database id of the chosen object; -1 while none is chosen.
  qint64 typeID = 0;
  qint64 recordID = 0;
  // The chosen object's name as stored (shown as plain text in stChoice).
  QString choiceName;
  // The recent-object lists (name, id), one per category, in memory while the window lives.
  Str1Int1Array recentMus, recentTen, recentFas, recentArt, recentBon, recentCav, recentDuc,
      recentJoi, recentNer, recentSol, recentSpa, recentVei;

  // ---- Controls, in the order they are created ----
  QGroupBox* gbRare = nullptr;
  ShapeControl* rectExpected = nullptr;
  QGroupBox* gbSize = nullptr;
  // The size squares and their ovals, by diameter: 7, 9, 11, 15, 19, 23, 29, 37.
  std::array<ShapeControl*, 8> sizeSquares{};
  std::array<ShapeControl*, 8> sizeOvals{};
  QPushButton* pbCreateDot = nullptr;
  AnaListBox *lbMuscle = nullptr, *lbTendon = nullptr;
  QLabel* stChoice = nullptr;
  AnaListBox *lbFascia = nullptr, *lbJoint = nullptr, *lbNerve = nullptr, *lbArtery = nullptr,
             *lbDuct = nullptr, *lbSolidOrgan = nullptr, *lbCavityOrgan = nullptr,
             *lbBone = nullptr, *lbVein = nullptr, *lbSpace = nullptr;
  QLabel *stLabelID = nullptr, *stID = nullptr, *stLabelChoice = nullptr;
  PictureCanvas* cnvFilter = nullptr;
  EfAlphaOnly* efSearch = nullptr;
  QPushButton *pbSearchFilter = nullptr, *pbShowAll = nullptr;
  QLabel *stMus = nullptr, *stTen = nullptr, *stFas = nullptr, *stBon = nullptr, *stJoi = nullptr,
         *stNer = nullptr, *stArt = nullptr, *stVei = nullptr, *stDuc = nullptr, *stSol = nullptr,
         *stCav = nullptr, *stSpa = nullptr;
  std::array<ShapeControl*, 12> rectAnaCol{};
  ShapeControl *lnUp = nullptr, *lnDn = nullptr;
  QCheckBox *cbCommon1 = nullptr, *cbCommon2 = nullptr, *cbCommon3 = nullptr;
  QPushButton *PushButton1 = nullptr, *pbCreateDotOldSpot = nullptr;
  QLineEdit* efDtxt = nullptr;
  QPushButton* pbDtxt = nullptr;
  QWidget* cnDtxt = nullptr;
  squColor* squC_Text = nullptr;

  // The twelve lists in the order of the category numbers 7..18 (the fill order).
  std::array<AnaListBox*, 12> categoryLists() const;

  // ---- Category lists (InspectorLists.cpp) ----
  // Fills one list with the objects of a category and rarity code; a failed query is reported
  // and leaves the list as it was.
  void fillAnatomyListbox(const QString& categoryName, AnaListBox* list, qint64 rarityCode);
  // Fills the twelve lists from the whole collection under the rarity check boxes.
  void fillAllAnatomyListbox();
  // 100 x Common + 10 x Rare + Bizarre, read from the check boxes now.
  qint64 rarityCode() const;
  // The same for the objects whose body extent covers a body position.
  void fillAnatomyListboxPositionSpecific(const QString& categoryName, AnaListBox* list,
                                          qint64 position, qint64 rarityCode);
  void fillAllAnatomyListboxPositionSpecific(qint64 position);
  // Removes the rows whose name does not hold the search text (letter case disregarded).
  void filterAnaListboxWithString(AnaListBox* list, const QString& searchText);
  // Puts the rows of the recent-object lists into the category lists.
  void fillAnatomyListboxRecent();
  // Chooses the object of a row; with shift a dot of it is made at once. Returns false.
  bool selectFromAnatomyListbox(AnaListBox* list, int row, bool shift);
  // Leaves no row selected in any category list.
  void deselectAllListboxes();

  // ---- Handlers of the lists and the body figure ----
  bool cnvFilter_MouseDown(int x, int y);
  // The search ("Go"); with shift the lists first refill from the whole collection.
  void pbSearchFilter_Action(bool shift);
  void pbShowAll_Action();
  void cbCommon1_Action();
  void cbCommon2_Action();
  void cbCommon3_Action();
  void PushButton1_Action();

  // ---- Dot size, dots and labels (InspectorCreate.cpp) ----
  // Shows the chosen size: every square and oval white, the chosen oval in dotColor.
  void highlightChosenSize();
  // A size square pressed: the next dot takes that diameter.
  bool sizeSquare_MouseDown(int diameter);
  void pbCreateDot_Action();
  void pbCreateDotOldSpot_Action();
  void pbDtxt_Action();
  void squC_Text_Open();
  // A press on the text colour swatch: shift opens the colour picker, option (Alt) steps back,
  // a plain press steps forward.
  bool squC_Text_MouseDown(Qt::KeyboardModifiers keys);
  // The recent-object list of a category number; nullptr for any other number.
  Str1Int1Array* recentListFor(qint64 categoryNumber);

  // ---- Window events ----
  void Event_Open();
  // Ctrl-D, Ctrl-S and Ctrl-F (the Command key of the design); always false.
  bool Event_KeyDown(int key, Qt::KeyboardModifiers keys);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Inspector();
  void createControls();
  void connectHandlers();
  // The main window's image pane when a picture is shown there; otherwise the refusal is shown
  // and nullptr returned.
  AnaCanvas* paneForCreating(const QString& what);
  // Creates a dot of the chosen object at a relative place, or refuses; then the steps every
  // press ends with. capIndex: the recent list's cap for the button pressed.
  void createDot(bool onOldSpot, qint64 capIndex);
  // The step every handler of the window ends with when it fails.
  static void reportShort(const char* member);

  static inline QPointer<Inspector> current_;
};
