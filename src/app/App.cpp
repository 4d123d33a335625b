#include "app/App.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "app/AppMenuCommands.h"
#include "app/AppWindows.h"
#include "app/FileTypes.h"
#include "app/FilesCorrectLocation.h"
#include "app/MainMenuBar.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "atlasmove/DeliveryNotes.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SettleReport.h"
#include "atlasmove/SupportCopy.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/AreaFrames.h"
#include "common/BoundedInput.h"
#include "common/Debug.h"
#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/FileTypesCommon.h"
#include "common/FolderLock.h"
#include "common/GeneralMethods.h"
#include "common/ScreenFit.h"
#include "database/DatabaseMethods.h"
#include "database/SQL_Strings.h"
#include "database/SqliteCompanions.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
const QString kDatabaseWithoutImages = QStringLiteral(
    "ZorData.sqlite is found in the folder with the application, but Rar_Azodav is not. This is "
    "unexpected and needs to be rectified. The application will quit.");
const QString kImagesWithoutDatabase = QStringLiteral(
    "Rar_Azodav is found in the folder with the application, but ZorData.sqlite is not. This is "
    "unexpected and needs to be rectified. The application will quit.");

const QString kDeliveryRefused =
    QStringLiteral("The atlas delivered beside the application was not taken in: %1");
const QString kDeliveryNotMoved = QStringLiteral(
    "The atlas delivered beside the application was not taken in, as moving it failed: %1.");
const QString kDeliveryRefusedEarlier = QStringLiteral(
    "The atlas delivered beside the application was not taken in at an earlier start, as %1. It "
    "stays beside the application, and later starts leave it there until it is delivered anew.");
const QString kDeliveryStays = QStringLiteral(" It stays beside the application.");
const QString kPrivateNamed = QStringLiteral(
    " lies under the name the viewer gives what it removes, left by a removal cut off at an "
    "earlier start, so the delivery may lack what that removal took. It stays beside the "
    "application; deliver the atlas anew to have it taken in.");
const QString kInUseStays = QStringLiteral(" The atlas in use stays as it is.");
const QString kAppFolderTooLong = QStringLiteral(
    "No atlas delivered beside the application can be looked for, as the path of the "
    "application's own folder is too long for the system to give it. Nothing was moved.");
const QString kLeftBeside = QStringLiteral(
    "Later starts leave what stays beside the application alone, as its database is now the one "
    "in use.");
const QString kCannotWriteBeside = QStringLiteral(
    "The atlas delivered beside the application, %1, lies where it cannot be removed (%2), so it "
    "stays there as delivered, and its copy is now the atlas in use. Later starts leave both "
    "alone until the delivery changes.");
const QString kReplacedKept = QStringLiteral(
    "The atlas delivered beside the application replaced the one in use. The replaced one was "
    "kept in %1");
const QString kAnotherViewer = QStringLiteral(
    "Another viewer is still moving an atlas into the support folder %1, so this one leaves %2 "
    "alone and goes on with the support folder as it is.");
const QString kRemoveLockEntry = QStringLiteral(
    " Remove it, so that a move into the support folder can be locked against another viewer's "
    "on every kind of disk.");

// How long start-up waits for another viewer that is moving an atlas into the support folder:
// long enough for it to put in place what it brought, not for a long copy, which leaves the
// support folder whole meanwhile.
constexpr int kWaitForAnotherViewer = 3000;

// Start-up's notices, in order; held back while what they say may still change.
QStringList* heldBack = nullptr;

void tell(const QString& text) {
  if (heldBack)
    heldBack->append(text);
  else
    UiServices::instance().messageBox(text);
}

// Holds the notices told while it lives back, and tells them as they stand then.
class Notices {
 public:
  Notices() { heldBack = &told_; }
  ~Notices() {
    heldBack = nullptr;
    for (const QString& text : told_) tell(text);
  }
  // The notice at, said again in other words.
  void replace(qsizetype at, const QString& text) { told_[at] = text; }
  qsizetype next() const { return told_.size(); }

 private:
  QStringList told_;
};

// A clause that may begin a sentence, to follow within one.
QString lowerFirst(QString clause) {
  if (!clause.isEmpty()) clause[0] = clause[0].toLower();
  return clause;
}

// A source that stays beside the application as the remnant of a delivery taken in: its removal
// failed or was held back, or its copy is the user's to change now. Not one that somebody else
// changed, or under whose names something came, since it was copied: what stays of it is a
// delivery of theirs, to be judged anew; nor one whose copy could not be written to disk, which
// the next start reads again.
bool remnant(const SupportCopy::Left& left) {
  using Why = SupportCopy::Left::Why;
  const SupportCopy::Removal& r = left.removal;
  // Once its removal began, the move was done: what stays is the rest of a delivery taken in.
  if (left.begun && left.why != Why::Unsynced) return true;
  return left.why == Why::HeldBack || left.why == Why::CopyChanged ||
         (left.why == Why::Removal && r.keptAs.isEmpty() &&
          (r.error != 0 || !r.unreadable.isEmpty()));
}

// True when every source left stays only because nothing beside the application may be
// removed there: the first removal was refused as on read-only media; *error is then why.
bool cannotWrite(const QList<SupportCopy::Left>& left, int* error) {
  bool refused = false;
  for (const SupportCopy::Left& l : left) {
    if (l.why == SupportCopy::Left::Why::HeldBack) continue;
    const int e = l.removal.error;
    if (l.why != SupportCopy::Left::Why::Removal || (e != EROFS && e != EACCES && e != EPERM))
      return false;
    *error = e;
    refused = true;
  }
  return refused;
}
}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("DivEvazud");
  setOrganizationDomain("divevazud.org");
  setApplicationVersion(Version());
  installEventFilter(new AreaFrames(this));
  // A box shown while no window is active goes on the screen of the main window, or where it
  // will appear.
  QtUiServices::setBoxArea([] { return AppWindows::openerArea(nullptr); });
  QtUiServices::setBoxFrame([](const QWidget* box) { return ScreenFit::frameOf(box); });
  // Each application object starts with empty global slots.
  GlobalSlots::instance() = GlobalSlots();
  // The series queries rank by this object's settings memory.
  SQL_Strings::setApplicationRecentSource([] {
    App* app = App::instance();
    if (!app || !app->recentMemory) throw NilObjectException("There is no settings memory");
    return app->recentMemory->bestRecent;
  });
}

App::~App() { dropDatabaseConnection(); }

App* App::instance() { return qobject_cast<App*>(QCoreApplication::instance()); }

App::Hooks& App::hooks() {
  static Hooks h;
  return h;
}

QString App::LongVersion() {
  return QStringLiteral("DivEvazud, copyright the DivEvazud authors. All rights reserved.");
}

void App::SleepCurrentThread(int milliseconds) { GeneralMethods::SleepCurrentThread(milliseconds); }

void App::dropDatabaseConnection() {
  if (!sqlDB.isValid()) return;
  const QString name = sqlDB.connectionName();
  sqlDB.close();
  sqlDB = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
}

bool App::event(QEvent* e) {
  if (e->type() == QEvent::Quit) quitRequested_ = true;
  return QApplication::event(e);
}

bool App::notify(QObject* receiver, QEvent* e) {
  // No exception may cross the event loop; what escapes a handler is reported here.
  try {
    return QApplication::notify(receiver, e);
  } catch (RuntimeException& ex) {
    try {
      ErrorHandling::ReportCatch(ex, Location::appEvent("UnhandledException"));
    } catch (...) {
      std::fprintf(stderr, "DivEvazud: unhandled exception: %s\n", ex.what());
    }
  } catch (std::exception& ex) {
    SystemLog::write(QStringLiteral("Exception - App.UnhandledException: ") + ex.what());
  }
  return false;
}

bool App::takeInDelivery(const QString& appFolder, const FolderLock& lock) {
  const QString databasePath = appFolder + "/" + SupportPlaces::kDatabaseName;
  const QString imagesPath = appFolder + "/" + SupportPlaces::kImagesName;
  const QString inUsePath = appSupportFolder + "/" + SupportPlaces::kDatabaseName;
  // Only an atlas that opens is one in use.
  const auto inUse = [&] { return DatabaseMethods::IsAtlasFile(inUsePath); };
  // One refused at an earlier start for what lies in it, as it is now, is not read again.
  const QStringList items = DeliveryAhead::itemsBeside(appFolder);
  const QByteArray state = DeliveryNotes::stateOf(items);
  const QString earlier = DeliveryNotes::refusedEarlier(appSupportFolder, state);
  if (!earlier.isEmpty()) {
    tell(kDeliveryRefusedEarlier.arg(lowerFirst(earlier)) + (inUse() ? kInUseStays : QString()));
    return false;
  }
  // A delivery is checked before anything moves: a bad one must not replace a working atlas.
  const QString fault = FilesCorrectLocation::deliveryFault(databasePath, imagesPath);
  if (!fault.isEmpty()) {
    tell(kDeliveryRefused.arg(fault) + (inUse() ? kInUseStays : QString()));
    // A database SQLite finds damaged is read whole once: its bytes stay so until it is
    // delivered anew.
    if (fault.contains(DatabaseMethods::kDamaged)) {
      const QString noted = DeliveryNotes::refused(appSupportFolder, state,
                                                   fault.endsWith('.') ? fault.chopped(1) : fault);
      if (!noted.isEmpty()) tell(noted);
    }
    return false;
  }
  // The support folder itself missing is no fault of the delivery: start-up cannot go on.
  if (!QFileInfo(appSupportFolder).isDir())
    throw IOException("The support folder " + appSupportFolder + " is not a folder.", ENOTDIR);
  // A replaced pair is kept aside under a date stamp, never deleted. The pair moves as one group,
  // so the database never arrives without its pictures or the other way round.
  const QString aside = FilesCorrectLocation::replacedAtlasFolder();
  SupportMove::Moved moved;
  try {
    moved = FilesCorrectLocation::moveDatabaseInto(
        databasePath, appSupportFolder, aside,
        {{imagesPath, QString::fromLatin1(SupportPlaces::kImagesName)}}, &lock);
  } catch (SupportMove::Refused& e) {
    // Keyed by the delivery as the move left it, so that any change of it is tried anew.
    const QString noted =
        DeliveryNotes::refused(appSupportFolder, DeliveryNotes::stateOf(items), e.message());
    tell(kDeliveryNotMoved.arg(e.message()) +
         (BoundedInput::entryExists(databasePath) ? kDeliveryStays : QString()) +
         (inUse() ? kInUseStays : QString()));
    if (!noted.isEmpty()) tell(noted);
    return false;
  } catch (IOException& e) {
    // Nothing moved: it stays where it is, and start-up goes on with what is in use.
    tell(kDeliveryNotMoved.arg(e.message()) +
         (BoundedInput::entryExists(databasePath) ? kDeliveryStays : QString()) +
         (inUse() ? kInUseStays : QString()));
    return false;
  }
  QString noted;
  // What stays of the delivery beside the application once it is taken in.
  const QByteArray left = moved.done && !moved.sourcesLeft.isEmpty()
                              ? DeliveryNotes::stateOf(DeliveryAhead::itemsBeside(appFolder))
                              : QByteArray();
  // Nothing of the delivery went, as nothing beside the application may be removed there.
  int cannot = 0;
  const bool readOnly = !left.isEmpty() && cannotWrite(moved.sourcesLeft, &cannot) && left == state;
  if (moved.done) {
    DeliveryNotes::forget(appSupportFolder);
    // What stays of it was taken in: later starts leave the atlas in use, the user's from now
    // on, alone until the delivery changes.
    // Once part of it went, what stays is no delivery any more.
    if (std::all_of(moved.sourcesLeft.begin(), moved.sourcesLeft.end(), remnant))
      noted = DeliveryNotes::judged(
          appSupportFolder, DeliveryAhead::itemsBeside(appFolder), left,
          left == state ? DeliveryNotes::Verdict::TakenIn : DeliveryNotes::Verdict::Remnant);
  } else if (moved.refused) {
    noted = DeliveryNotes::refused(appSupportFolder, DeliveryNotes::stateOf(items), moved.why);
  }
  if (!moved.done) {
    const bool stays =
        BoundedInput::entryExists(databasePath) && BoundedInput::entryExists(imagesPath);
    tell(kDeliveryNotMoved.arg(moved.why) + " " + moved.told +
         (stays ? kDeliveryStays : QString()) +
         (moved.oldInPlace && inUse() ? kInUseStays : QString()));
  } else if (!moved.keptIn.isEmpty()) {
    tell(kReplacedKept.arg(moved.keptIn));
  }
  for (const QString& sentence : moved.sentences(!readOnly)) tell(sentence);
  // Nothing of it went, so it is named as it was delivered.
  if (readOnly)
    tell(kCannotWriteBeside.arg(SettleReport::spoken(items), FileTools::ErrorText(cannot)));
  if (!noted.isEmpty()) tell(noted);
  if (moved.done && !readOnly && ItemIdentity::sameFileContent(databasePath, inUsePath))
    tell(kLeftBeside);
  return moved.done;
}

bool App::settleAndTakeIn() {
  const QString appFolder = SupportPlaces::appFolder();
  const QString imagesBesidePath = appFolder + "/" + SupportPlaces::kImagesName;
  const QString databaseBesidePath = appFolder + "/" + SupportPlaces::kDatabaseName;
  // What the system cannot look up is not known to be absent: the user is told, and it is left.
  // Where it cannot give the application's own path, nothing beside the application is looked at.
  const QString outOfReach =
      appFolder.isEmpty()
          ? kAppFolderTooLong
          : FilesCorrectLocation::tooLongToLookUp({databaseBesidePath, imagesBesidePath});
  if (!outOfReach.isEmpty())
    tell((appFolder.isEmpty() ? outOfReach
                              : kDeliveryRefused.arg(outOfReach) + " Nothing was moved.") +
         (DatabaseMethods::IsAtlasFile(appSupportFolder + "/" + SupportPlaces::kDatabaseName)
              ? kInUseStays
              : QString()));
  const bool besideAtAll = outOfReach.isEmpty() && (BoundedInput::entryExists(imagesBesidePath) ||
                                                    BoundedInput::entryExists(databaseBesidePath));
  // A support folder with nothing a move left, and nothing to take in, is not touched.
  if (!besideAtAll && !MoveSettle::leftByAMove(appSupportFolder)) return true;
  // Told once all is done, as what became of a cut move's sources may have changed since.
  Notices notices;
  // One lock for settling a cut move and for taking a delivery in: a viewer started at the same
  // time waits for this one, and then finds the delivery taken in already.
  // A lock file alone, which a killed move left, is not worth a wait.
  const bool worthAWait = besideAtAll || SupportMoveRecord::exists(appSupportFolder);
  const FolderLock lock(appSupportFolder,
                        FolderLock::Shared{worthAWait ? kWaitForAnotherViewer : 0, true});
  if (lock.busy()) {
    if (worthAWait)
      tell(kAnotherViewer.arg(appSupportFolder,
                              besideAtAll ? QStringLiteral("the atlas beside the application")
                                          : QStringLiteral("its last move")));
    return true;
  }
  if (!lock.warning().isEmpty()) tell(lock.warning() + "." + kRemoveLockEntry);
  if (!lock.held() && SupportMoveRecord::exists(appSupportFolder))
    tell("The last move into the support folder " + appSupportFolder +
         " was cut off, and it cannot be put right now, as the folder cannot be locked against "
         "another move: " +
         lock.failure() + ". Nothing was changed; the next start tries again." +
         (lock.error() == EEXIST ? kRemoveLockEntry : QString()));
  MoveSettle::Outcome cut;
  const qsizetype cutTold = notices.next();
  if (lock.held()) {
    // What a move cut off left is put right before anything else looks at the support folder.
    cut = MoveSettle::finishCutMoveLocked(appSupportFolder);
    if (!cut.message.isEmpty()) tell(cut.message);
  }
  // While a move waits to be settled, what it brought from beside the application is part of
  // it: no half of a delivery there ends the start.
  if (SupportMoveRecord::exists(appSupportFolder)) return true;
  // A delivery the system cannot look up is neither judged nor taken in.
  if (!outOfReach.isEmpty()) return true;
  // A delivery that stays beside the application once an earlier start took it in, or found it
  // held by the atlas in use, is judged once: while it is unchanged, the atlas in use is the
  // user's, whatever they made of it. Known without reading a picture, by the identities and
  // times of everything in the delivery; judged anew where the atlas in use is no longer whole.
  const QStringList items = DeliveryAhead::itemsBeside(appFolder);
  // The key made while the application started stands where no cut move was settled since and
  // each item is still the entry it was.
  const std::optional<QByteArray> ahead = deliveryAhead_.take(appFolder, items);
  const QByteArray state =
      ahead && !cut.settled && cut.message.isEmpty() ? *ahead : DeliveryNotes::stateOf(items);
  // What a cut move left beside the application of a delivery it took in, unchanged by anyone
  // else since, was taken in: it is not judged anew as a delivery of its own.
  if (cut.done && !cut.sources.isEmpty() &&
      std::all_of(cut.sources.begin(), cut.sources.end(),
                  [&](const QString& s) { return s.startsWith(appFolder + "/"); }) &&
      !cut.sourcesLeft.isEmpty() &&
      std::all_of(cut.sourcesLeft.begin(), cut.sourcesLeft.end(), remnant)) {
    const bool begun = std::any_of(cut.sourcesLeft.begin(), cut.sourcesLeft.end(),
                                   [](const SupportCopy::Left& l) { return l.begun; });
    const QString noted = DeliveryNotes::judged(
        appSupportFolder, items, state,
        begun ? DeliveryNotes::Verdict::Remnant : DeliveryNotes::Verdict::TakenIn);
    if (!noted.isEmpty()) tell(noted);
  }
  const QString inUseDatabase = appSupportFolder + "/" + SupportPlaces::kDatabaseName;
  const QString inUseImages = appSupportFolder + "/" + SupportPlaces::kImagesName;
  // Whole as at every start: changes another program committed to its log leave it so. What
  // stays of a delivery part of which went is never taken in, whatever the atlas in use is.
  const DeliveryNotes::Verdict verdict =
      DeliveryNotes::verdictEarlier(appSupportFolder, items, state);
  if (verdict == DeliveryNotes::Verdict::Remnant ||
      (verdict != DeliveryNotes::Verdict::None &&
       FilesCorrectLocation::deliveryFault(inUseDatabase, inUseImages,
                                           DatabaseMethods::Check::InUse)
           .isEmpty()))
    return true;
  // What a removal cut off left under a private name may stand for more that went: no such
  // delivery is judged, held or taken in until that removal is finished.
  for (const QString& item : items) {
    const QStringList hidden = SupportCopy::privateNamesIn(item, 1);
    if (hidden.isEmpty()) continue;
    tell(kDeliveryRefused.arg(hidden[0] + kPrivateNamed) +
         (DatabaseMethods::IsAtlasFile(inUseDatabase) ? kInUseStays : QString()));
    return true;
  }
  // Held byte for byte, with nothing beside its database that would change what it reads.
  if (ItemIdentity::sameFileContent(databaseBesidePath, inUseDatabase) &&
      SqliteCompanions::pendingChanges(databaseBesidePath).fault.isEmpty() &&
      ItemIdentity::heldWithin(imagesBesidePath, inUseImages)) {
    const QString noted =
        DeliveryNotes::judged(appSupportFolder, items, state, DeliveryNotes::Verdict::Held);
    if (!noted.isEmpty()) tell(noted);
    return true;
  }
  // As settling left it.
  const bool imagesBeside = BoundedInput::entryExists(imagesBesidePath);
  const bool databaseBeside = BoundedInput::entryExists(databaseBesidePath);
  if (!imagesBeside && !databaseBeside) return true;
  // Half of a delivery a cut move brought in, kept with what that move left, goes with it: the
  // two halves stay together, and start-up goes on with the atlas in use.
  if (databaseBeside != imagesBeside && !cut.leftIn.isEmpty()) {
    const QString half = databaseBeside ? databaseBesidePath : imagesBesidePath;
    const QString name = QFileInfo(half).fileName();
    // The cut move brought a delivery in: its sources are an atlas's items.
    if (!cut.sources.isEmpty()) {
      const QString kept = SupportPlaces::unusedName(cut.leftIn, [&](int n) {
        return SupportPlaces::numbered(name + " (beside the application)", n);
      });
      const int error = kept.isEmpty() ? EEXIST : MoveSteps::rename(half, cut.leftIn + "/" + kept);
      tell(half +
           " lay beside the application without the rest of its delivery, which the cut "
           "move kept in " +
           cut.leftIn +
           (error == 0 ? ", so it was kept there with it, as " + kept + "."
                       : "; it could not be kept there with it (" + FileTools::ErrorText(error) +
                             "), so it stays where it is.") +
           (DatabaseMethods::IsAtlasFile(inUseDatabase) ? kInUseStays : QString()));
      return true;
    }
  }
  // Half a delivery changes nothing on disk; a whole one replaces the old pair, each old item
  // going only once its new one is in place.
  if (databaseBeside && !imagesBeside) {
    tell(kDatabaseWithoutImages);
    return false;
  }
  if (imagesBeside && !databaseBeside) {
    tell(kImagesWithoutDatabase);
    return false;
  }
  // A delivery taken in makes what the cut move said of its sources beside the application old
  // news: only what happened last is told.
  const bool fromBeside =
      !cut.sources.isEmpty() &&
      std::all_of(cut.sources.begin(), cut.sources.end(),
                  [&](const QString& s) { return s.startsWith(appFolder + "/"); });
  if (takeInDelivery(appFolder, lock) && fromBeside && !cut.message.isEmpty())
    notices.replace(cutTold, cut.withoutSources);
  return true;
}

App::OpenResult App::Event_Open() {
  try {
    // 1. The support folder.
    if (appSupportFolder.isEmpty()) {
      const QString folder = SupportPlaces::supportFolder();
      if (folder.isEmpty())
        throw IOException("The user's Application Support folder is not available.");
      appSupportFolder = folder;
      FilesCorrectLocation::MakeSupportFolder(folder);
    }
    // What checks of a database killed before their end left in the temporary folder.
    SqliteCompanions::removeLeftCopies();

    // 3 and 5 to 7. A move cut off is settled, and a delivery beside the application taken in;
    // half a delivery there ends the start.
    // 4. No translocation warning: the platform moves no application at launch.
    // Without a support folder nothing is settled, moved or noted, whatever lies beside the
    // application: the support-files window below says what stands in the folder's way.
    if (QFileInfo(appSupportFolder).isDir() && !settleAndTakeIn()) return {false, 0};

    // 2. The support-file checks, with at most two showings of the support-files window. They
    // run after a delivery beside the application has been taken in, so a first start with the
    // atlas delivered beside the application needs no window.
    FilesCorrectLocation::FilesAllCorrectLocation();
    for (int showing = 0; !FilesCorrectLocation::isAllTrue; ++showing) {
      if (showing == 2) return {false, 0};
      FilesCorrectLocation::DealWithProblems();
      if (FilesCorrectLocation::quitApplication) return {false, 0};
      FilesCorrectLocation::FilesAllCorrectLocation();
    }

    // 8. A new connection, not yet connected.
    dropDatabaseConnection();
    sqlDB = QSqlDatabase::addDatabase("QSQLITE", DatabaseMethods::kConnectionName);

    // 9. The database; on failure it has shown its own message.
    const bool opened = DatabaseMethods::OpenDatabase(appSupportFolder);
    dbf = DatabaseMethods::dbf();

    // 10. The help dictionary.
    if (hooks().fillHelpDictionary) hooks().fillHelpDictionary();

    // 11. The series chooser has no remembered position yet.
    RememberWinInfo::winChoseAnaLeft = -1;

    // 12. A small screen.
    RememberWinInfo::isNetbook = RememberWinInfo::screen0IsNetbook();

    // 13. No database, no start; every file stays where it is.
    if (!opened) return {false, 0};

    // 14. The settings memory.
    recentMemory = std::make_shared<ReadWriteMemory>();
    return {true, 0};
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::appEvent("Open"));
    return {false, 1};
  }
}

void App::Event_Close() {
  try {
    Debug::DebugInfoToFile();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::appEvent("Close"));
  }
}

void App::QuitFromMainWindow(QWidget* mainWindow) {
  // A quit already under way closes the windows itself; its command has run.
  if (quitRequested_) return;
  MenuHandlers::dispatch("FileQuit", mainWindow);
}

bool App::InitFileTypes() {
  try {
    FileTypesCommon::_Initialize();
    FileTypes::_Initialize();
    return true;
  } catch (RuntimeException& e) {
    std::fprintf(stderr, "DivEvazud could not register its file types: %s\n", e.what());
    return false;
  }
}

int App::run() {
  quitRequested_ = false;
  // Made while the menus are built and the support folder is found.
  deliveryAhead_.start(SupportPlaces::appFolder());
  try {
    // The default menu bar, then the application's menu handlers.
    MainMenuBar::instance();
    AppMenuCommands::ApplicationAddMenuHandlers();
    // The open event; a quit there ends the run before any window opens.
    const OpenResult opened = Event_Open();
    deliveryAhead_.forget();
    if (!opened.completed) {
      // A report shown above the support-files window is read before the run ends.
      UiServices::instance().awaitReports();
      // A failure report stays on screen until the user has closed it.
      if (opened.exitCode != 0) {
        auto anyShown = [] {
          for (QWidget* w : topLevelWidgets())
            if (w->isVisible()) return true;
          return false;
        };
        QEventLoop loop;
        while (anyShown()) loop.processEvents(QEventLoop::WaitForMoreEvents);
      }
      Event_Close();
      return opened.exitCode;
    }
    // Late start-up: the main window, which start-up installs before the run.
    if (!hooks().makeMainWindow) throw NilObjectException("There is no main window.");
    QWidget* mainWindow = hooks().makeMainWindow();
    Q_UNUSED(mainWindow);
    const int code = exec();
    // The application ends here, whichever way it was asked to quit.
    Event_Close();
    return code;
  } catch (RuntimeException& e) {
    std::fprintf(stderr, "DivEvazud could not start: %s\n", e.what());
    return 1;
  }
}
