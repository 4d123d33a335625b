/*
 * Shows the uninstall page and, when its button is pressed, removes the support folder and ends
 * the program. While the window is built, otherItems() scans the folder, otherItemsParagraph()
 * turns the findings into HTML, and infoPage() sets them among directions that depend on where the
 * folder lies. The scan and the button both take their path from folderToRemove(), so the warning
 * and the deletion concern the same setting. Closing the window deletes it, which clears current_
 * and lets instance() build a fresh one.
 */
#include "app/winRidSupportFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/FilesCorrectLocation.h"
#include "app/ReadWriteMemory.h"
#include "atlasmove/SupportMove.h"
#include "atlasmove/SupportPlaces.h"
#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/FolderLock.h"
#include "common/ScreenFit.h"
#include "platform/Fonts.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winRidSupportFiles");
QString identifier() { return QString::fromLatin1(SpecialFolders::kAppIdentifier); }

// The folder the Delete Support Files button removes; empty when it is not known.
QString folderToRemove() {
  // Without an App the path is empty, which otherItems() takes as nothing to list and
  // pbOK_Action() as folder not found.
  App* app = App::instance();
  return app ? app->appSupportFolder : QString();
}

// Entries of the support folder read for the page, however many it holds.
constexpr qint64 kMaxEntriesRead = 1000000;

// Decides both the place of a name in the list and the note beside it, so the two agree.
bool isKeptAtlas(const QByteArray& name) {
  return name.startsWith(SupportPlaces::kReplacedAtlasPrefix);
}

// The lock file a move holds while it works (or a killed one left until the next): a file of the
// viewer's own, not the user's. Anything else of that name is the user's.
bool isLockFile(DIR* dir, const dirent* entry) {
  if (std::strcmp(entry->d_name, FolderLock::kFileName) != 0) return false;
  // Some file systems do not report an entry's type and give DT_UNKNOWN; only then is the item
  // itself asked. Links are not followed, so a link with the lock's name is listed as the user's,
  // and so is an item whose stat fails.
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_REG;
  struct stat st {};
  return ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(st.st_mode);
}

// What the support folder holds besides the database, the image folder and the settings
// memory: the first names (kept atlases first, then in name order) and how many there are.
struct OtherItems {
  // Raw bytes as the file system gives them, sorted, and at most kItemsNamed of them.
  QList<QByteArray> named;
  // Counts the items left out of named too, so the page can say how many more there are.
  qint64 count = 0;
  // When true, count is a lower bound and the page words it as "or more" and "at least".
  bool countStopped = false;
};

OtherItems otherItems(const QString& folder) {
  OtherItems items;
  if (folder.isEmpty()) return items;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  // A folder that cannot be opened gives the same result as one with no other items, so the page
  // then has no warning paragraph.
  if (!dir) return items;
  // Closes the directory on every way out, an exception while the list grows included.
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  static const QByteArrayList kSupportFiles = {SupportPlaces::kDatabaseName,
                                               SupportPlaces::kImagesName,
                                               ReadWriteMemory::kFileName,
                                               ReadWriteMemory::kBadFileName,
                                               ".",
                                               ".."};
  // False sorts before true, so negating isKeptAtlas() puts kept atlases ahead of all else; the
  // bytes decide within each group. A kept atlas thus precedes an ordinary item named "a",
  // whatever its own name.
  const auto before = [](const QByteArray& a, const QByteArray& b) {
    return std::pair(!isKeptAtlas(a), a) < std::pair(!isKeptAtlas(b), b);
  };
  qint64 read = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // Every entry read counts towards the limit, the skipped ones too. Exactly 1000000 entries are
    // still counted in full; one more stops the scan.
    if (++read > kMaxEntriesRead) {
      items.countStopped = true;
      break;
    }
    const QByteArray name(entry->d_name);
    if (kSupportFiles.contains(name) || isLockFile(dir, entry)) continue;
    ++items.count;
    // Keeps the list sorted and short without storing every name. With a limit of 2 and b and d
    // held, c goes in at index 1 and d drops off the end; e would then belong at index 2, so it is
    // counted but not named.
    const auto at = std::lower_bound(items.named.begin(), items.named.end(), name, before);
    if (at - items.named.begin() >= winRidSupportFiles::kItemsNamed) continue;
    items.named.insert(at, name);
    if (items.named.size() > winRidSupportFiles::kItemsNamed) items.named.removeLast();
  }
  return items;
}

// The page's paragraph naming the other items; empty when there are none.
QString otherItemsParagraph(const OtherItems& items) {
  // infoPage() also tests for this empty text to choose its closing words, so nothing may be
  // returned here when there are no items.
  if (items.count == 0) return {};
  QString list;
  for (const QByteArray& bytes : items.named) {
    const QString name = FileTools::ReadableName(bytes);
    // File names can hold characters such as < and &, which would otherwise be read as markup.
    list += "<li><i>" + name.toHtmlEscaped() + "</i>";
    if (isKeptAtlas(bytes))
      list += " (an atlas the viewer replaced and kept; it may hold series of your own)";
    else if (SupportMove::isWorkingName(name))
      list += " (left by a move of the support files that was interrupted)";
    list += "</li>";
  }
  // What was counted but not named: 12 items with 10 named give "and 2 more".
  const qint64 rest = items.count - items.named.size();
  QString more;
  if (items.countStopped)
    more = "<p>and at least " + QString::number(rest) + " more.</p>";
  else if (rest > 0)
    more = "<p>and " + QString::number(rest) + " more.</p>";
  const QString howMany =
      items.count == 1
          ? QStringLiteral("one other item")
          : QString::number(items.count) + (items.countStopped ? " or more" : "") + " other items";
  return "<p>Besides them, the folder holds " + howMany +
         ", which the <b><span style=\"color:Green\">Delete Support Files</span></b> button "
         "deletes with it. Move anything you want to keep out of the folder first.</p>\n<ul>" +
         list + "</ul>" + more + "\n\n";
}
}  // namespace

QPointer<winRidSupportFiles> winRidSupportFiles::current_;

winRidSupportFiles* winRidSupportFiles::instance() {
  // current_ is null before the first use and again once a closed window has been deleted.
  if (!current_) current_ = new winRidSupportFiles();
  return current_;
}

// Asks without building a window, which instance() would do.
bool winRidSupportFiles::exists() { return !current_.isNull(); }

QString winRidSupportFiles::infoPage() {
  const QString name = "<b><span style=\"color:DarkBlue\">DivEvazud</span></b>";
  const QString fileManager = "<b><span style=\"color:DarkBlue\">file manager</span></b>";
  const QString id = identifier();
  const QString root = SupportPlaces::applicationSupport();
  const QString home = SpecialFolders::home();
  // Below the home folder the page leads there from home; elsewhere it gives the whole path.
  const std::optional<QString> inHome =
      home.isEmpty() || root.isEmpty() ? std::nullopt : SupportPlaces::pathWithin(home, root);
  // Three cases: no inHome shows the root in full, an empty one means the root is the home folder
  // itself and shows "~", and ".local/share" shows "~/.local/share".
  const QString shownRoot = !inHome ? root : inHome->isEmpty() ? "~" : "~/" + *inHome;
  // Paths are shown as their names are, control and direction characters escaped.
  const auto shown = [](const QString& p) {
    return FileTools::ReadableName(QFile::encodeName(p)).toHtmlEscaped();
  };
  const QString path = shown(shownRoot) + "/" + id;
  const QString ctrlH = "<b><span style=\"color:Purple\">Ctrl+H</span></b>";
  const QString hiddenFolders = "<span style=\"color:Purple\">hidden folders</span>";
  const QString findIt = "find the folder named <i>" + id + "</i> and take it to the Trash.</p>\n";
  QString way = "<p>In the " + fileManager + ", ";
  if (!inHome) {
    // A folder name beginning with a point shows up in the path as "/."; only then do the
    // directions outside the home folder mention Ctrl+H.
    const bool hidden = root.contains("/.");
    way += "go to <i>" + shown(root) + "</i>" +
           (hidden ? ", pressing " + ctrlH + " to show the " + hiddenFolders + " on the way"
                   : QString()) +
           ", " + findIt;
  } else if (inHome->isEmpty()) {
    way += "open your home folder, " + findIt;
  } else {
    way += "open your home folder and press " + ctrlH + " to show the " + hiddenFolders +
           "; then go on to <i>" + shown(*inHome) + "</i>, " + findIt;
  }
  // Used twice below: as the paragraph itself, and, by being empty or not, to say whether the
  // button removes two files or everything named.
  const QString others = otherItemsParagraph(otherItems(folderToRemove()));
  return "<p>There are two support files that come with the " + name + " application.</p>\n" +
         "<p>1. <i>ZorData.sqlite</i>: Textual information about anatomy contained in a "
         "database. ~ 6MB</p>\n" +
         "<p>2. <i>Rar_Azodav</i>: a folder containing  ~230 MB of images</p>\n" + "\n" +
         "<p>After installation the two support files are placed in a folder named <i>" + id +
         "</i>. If you can reach that folder in the " + fileManager +
         ", you can simply put it in the <i>Trash</i> with the file and the folder that it "
         "holds.</p>\n" +
         "\n" + "<p>It takes a little effort to get to this folder. Its complete path is <i>" +
         path +
         "</i>. The system hides folders whose names begin with a point, such as "
         "<i>.local</i>, by default.</p>\n" +
         "\n" + way + "\n" + others +
         "<p>For the less experienced user, clicking the <b><span style=\"color:Green\">Delete "
         "Support Files</span></b> button in the lower right of this window removes the folder "
         "with " +
         (others.isEmpty() ? "its two files"
                           : "everything in it, the items named above included,") +
         " automatically. The program will then quit. Then finish by going "
         "to the folder that holds the application and putting the " +
         name +
         " application itself in the Trash. You are all done. The program and its support "
         "files have been removed.</p>";
}

winRidSupportFiles::winRidSupportFiles() {
  setWindowTitle("Rid Support Files");
  // Asks for a title bar without a close button, leaving Cancel, Escape and a completed removal as
  // the ways out that this window provides.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(800, 550);
  // Makes close() delete the window through the event loop, which is what empties current_.
  setAttribute(Qt::WA_DeleteOnClose);

  pbCancel = new QPushButton("Cancel", this);
  pbCancel->setGeometry(525, 510, 80, 20);
  pbOK = new QPushButton("Delete Support Files", this);
  pbOK->setGeometry(630, 510, 150, 20);
  pbOK->setAutoDefault(false);
  pbCancel->setAutoDefault(false);
  labUninstall = new QLabel("Uninstalling DivEvazud", this);
  labUninstall->setGeometry(287, 20, 226, 25);
  labUninstall->setFont(Fonts::named("System", 18, true));
  // This platform's font runs wider than the design's: the label grows about the window's centre
  // line rather than cutting its text.
  const int textWidth = QFontMetrics(labUninstall->font()).horizontalAdvance(labUninstall->text());
  // The design's label spans 287 to 513, centred on 400, half the window's 800. A text 250 wide
  // needs 258 with its margin, so the label starts at 400 - 129 = 271 and ends at 529.
  if (textWidth + 8 > 226)
    labUninstall->setGeometry(400 - (textWidth + 8) / 2, 20, textWidth + 8, 25);
  labUninstall->setAlignment(Qt::AlignCenter);
  labUninstall->setStyleSheet("color: black;");
  html_Info = new QTextBrowser(this);
  html_Info->setGeometry(20, 57, 760, 441);
  html_Info->setOpenLinks(false);
  setTabOrder(pbCancel, pbOK);
  setTabOrder(pbOK, html_Info);

  // The Escape key presses Cancel; Return presses nothing.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, pbCancel, &QPushButton::click);
  connect(pbCancel, &QPushButton::clicked, this, [this] { pbCancel_Action(); });
  connect(pbOK, &QPushButton::clicked, this, [this] { pbOK_Action(); });
  // Needs html_Info, so it comes after the controls are made.
  html_Info_Open();
  ScreenFit::pageForControls(this);
  ScreenFit::fitWhenShown(this);
}

void winRidSupportFiles::html_Info_Open() {
  try {
    // The page is a picture of the folder at this moment. Items that arrive while the window stays
    // open are not in its list, though the button works on the folder as it is when pressed.
    html_Info->setHtml(infoPage());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(
        e, {"winRidSupportFiles.html_Info.Open",
            {{"WINDOW: ", kWindow}, {"CONTROL: ", "HTML_Info"}, {"EVENT: ", "Open"}}});
  }
}

void winRidSupportFiles::pbCancel_Action() {
  try {
    close();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbCancel", "Action"));
  }
}

void winRidSupportFiles::pbOK_Action() {
  try {
    App* app = App::instance();
    const QString folder = folderToRemove();
    // Looked up again at the press, since the folder may have gone since the page was written. The
    // empty path is ruled out first.
    const bool found = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!found) {
      UiServices::instance().messageBox("The folder, " + identifier() +
                                        " is not found in the expected location.");
      // The button stays off for the rest of this window's life; a window opened later starts with
      // it enabled.
      pbOK->setEnabled(false);
      return;
    }
    QString stoppedAt;
    // Returns 0 for success or an error number, with stoppedAt receiving the item that stayed, if
    // one is known. Both go into the message below.
    const int result = FileTools::RemoveEntireFolder(FolderItem(folder), false, &stoppedAt);
    if (result == 0) {
      UiServices::instance().messageBox("The folder, " + identifier() + " is found and removed.");
      // Deletion is only queued by close(), so the rest of this handler still runs in a live
      // object.
      close();
      // Straight out: the settings memory is not saved again into a folder just removed.
      if (app) app->exit(0);
      return;
    }
    QString text = "The folder, " + identifier() +
                   " is found but for some reason could not be removed. Error Code: " +
                   QString::number(result);
    // The user is told which item stayed, not only a number.
    if (!stoppedAt.isEmpty())
      text += ". " + stoppedAt + " could not be removed: " + FileTools::ErrorText(result) + ".";
    UiServices::instance().messageBox(text);
    // The window stays open after a failure, so the page's directions for removing the folder by
    // hand can still be read.
    pbOK->setEnabled(false);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbOK", "Action"));
  }
}
