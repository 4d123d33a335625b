/*
 * Builds and runs the modal window that explains which start-up check on the support files failed
 * and, where finding a file or folder can help, offers a button for it. The results come from
 * flags in FilesCorrectLocation. The opening turns the first failed one into a row letter, which
 * picks the page, and into locationCirumstance, which picks the Locate caption and later what that
 * button does. The constructor reads the flags once, so they must be set before instance() builds
 * the window. Quit and Locate answer through FilesCorrectLocation too, then close the window.
 */
#include "app/winSupportFiles.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include "app/BuiltInPictures.h"
#include "app/FilesCorrectLocation.h"
#include "atlasmove/SupportPlaces.h"
#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/ScreenFit.h"
#include "database/SqliteShortName.h"
#include "platform/Fonts.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSupportFiles");

// This name goes into the pages unescaped, unlike the paths, so the constant must stay free of
// characters that HTML treats specially.
QString identifier() { return QString::fromLatin1(SpecialFolders::kAppIdentifier); }

// Where the folder of the applications' data is on this machine, for the page's full paths.
QString supportRootText() {
  // An empty root still gives the reader a path, the usual default. A real one is escaped because
  // folder names may hold such characters: "R&D" becomes "R&amp;D".
  const QString root = SupportPlaces::applicationSupport();
  return root.isEmpty() ? QStringLiteral("~/.local/share") : root.toHtmlEscaped();
}

// The same folder as a user of this system names it: from "~" when it lies in the home folder.
QString supportRootName() {
  const QString root = SupportPlaces::applicationSupport();
  const QString home = SpecialFolders::home();
  if (root.isEmpty()) return QStringLiteral("~/.local/share");
  // The added slash keeps a neighbour out: with home /home/me, the root /home/me2/data is not
  // shortened. For /home/me/.local/share, mid() keeps the slash after the home part, which gives
  // "~/.local/share".
  if (!home.isEmpty() && root.startsWith(home + "/"))
    return ("~" + root.mid(home.size())).toHtmlEscaped();
  return root.toHtmlEscaped();
}

// Ends with the body tag open, so pageFor must add the row's text and the closing tags. The row
// texts use the element names styled here (zorv, ctrl, fyl, fld, fndr), so a name changed here
// must change there too.
const char* const kHead =
    "<!DOCTYPE html>\n"
    "\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "\t<meta charset=\"utf-8\">\n"
    "\n"
    "\t<title>A Basic HTML5 Template</title>\n"
    "\n"
    "<!-- <link rel=\"stylesheet\" href=\"css/styles.css?v=1.0\"> -->\n"
    "<style type=\"text/css\">\n"
    "    zorv{\n"
    "      font-weight: bold;\n"
    "      color: FireBrick;\n"
    "      /* color: Green; */\n"
    "               }\n"
    "    ctrl{/* control */\n"
    "      /* font-style: italic;\n"
    "      color: DodgerBlue; */\n"
    "      color: DarkOrange;\n"
    "               }\n"
    "    fyl{/* file */\n"
    "      font-style: italic;\n"
    "      /* color: DeepSkyBlue; */\n"
    "      color: SteelBlue;\n"
    "               }\n"
    "    fld{/* folder */\n"
    "      font-style: italic;\n"
    "      /* color: DarkSeaGreen; */\n"
    "      color: DarkGreen;\n"
    "               }\n"
    "    fndr{/* Finder */\n"
    "      font-style: italic;\n"
    "      /* color: DarkSeaGreen; */\n"
    "      color: DimGray;\n"
    "               }\n"
    "</style>\n"
    "\n"
    "</head>\n"
    "\n"
    "<body>";

// Gives the inner HTML of one row, with the letters that Event_Opening chooses. Several rows read
// FilesCorrectLocation while they are composed, so a page is right only while those fields still
// describe the case. Paths and fault texts are escaped before tags are put round them.
QString body(char row) {
  const QString id = identifier();
  const QString root = supportRootText();
  const QString named = supportRootName();
  switch (row) {
    case 'A':
      return QString(
                 "The application <zorv>DivEvazud</zorv> is not in the top level of the "
                 "<fld>Applications</fld> folder. To properly function, it must be here. ") +
             "Quit the application now and use the <fndr>Finder</fndr> to place it correctly. ";
    case 'B':
      // The support folder is missing, and neither something in its place nor an error from making
      // it is known to explain why.
      return "There should be a folder called <fld>" + id + "</fld> in the <fld>" + named +
             "</fld> folder. " + "The full path would be " + "<p><fld>" + root + "/" + id +
             "</fld> </p>" + "<p>It can be considered a bug that it is not there. " +
             "Please quit the application and write an e-mail to the author at "
             "support@divevazud.org, explaining that you ran into this problem." +
             "</p>";
    case 'T': {
      // The noun must read well after both "a" and "the", as it is used each way below. For "link"
      // the page adds that the target is not touched, since moving a link leaves what it points to
      // alone.
      const QString noun = FilesCorrectLocation::supportTakenBy;
      return "The application keeps its support files, <fyl>ZorData.sqlite</fyl> and the folder "
             "<fld>Rar_Azodav</fld>, in a folder called <fld>" +
             id + "</fld> in the <fld>" + named + "</fld> folder. That name is taken:<p><fyl>" +
             FilesCorrectLocation::supportFault.toHtmlEscaped() + "</fyl></p>" +
             "<p>Nothing can be placed in a " + noun +
             ", so the application cannot make its folder there, and it leaves the " + noun +
             " as it is. Quit, move the " + noun +
             " out of the way (rename it, or move it to another folder" +
             (noun == QLatin1String("link") ? "; what it leads to is not touched" : "") +
             "), and start the application again: it then makes the folder itself.</p>";
    }
    case 'M': {
      const QString full = SupportPlaces::supportFolder();
      // Composed as plain text and escaped as a whole further down. The path that failed is told
      // apart from full, which is the folder the user is asked to make.
      const QString unmade = FilesCorrectLocation::supportUnmadePath + " cannot be made: " +
                             FileTools::ErrorText(FilesCorrectLocation::supportUnmadeError) + ".";
      return "The application keeps its support files, <fyl>ZorData.sqlite</fyl> and the folder "
             "<fld>Rar_Azodav</fld>, in a folder called <fld>" +
             id + "</fld> in the <fld>" + named +
             "</fld> folder. That folder cannot be made:<p><fyl>" + unmade.toHtmlEscaped() +
             "</fyl></p>" +
             "<p>The application changed nothing, and it cannot go on without the folder. Quit, "
             "make the folder <fld>" +
             full.toHtmlEscaped() +
             "</fld> yourself or mend what keeps it from being made, and start the application "
             "again.</p>";
    }
    // Rows C, S, W, D and E tell the user to click Locate, so the opening must give each of them a
    // locationCirumstance from 1 to 3; with 0 the page would point to a hidden button.
    case 'C':
      return "The application comes with a file called <fyl>ZorData.sqlite</fyl>. For things to "
             "work properly, it must be placed in the <fld>" +
             named + "/" + id + "</fld> folder. " + "The full path should be " + " <p> <fyl>" +
             root + "/" + id + "/ZorData.sqlite</fyl></p>" +
             "<p>Currently this file is not in the correct location. " +
             "It is normal that, when the application is run for the first time after it is "
             "downloaded, you have to place this file. " +
             "If you can find this file, <fyl>ZorData.sqlite</fyl>, on the hard drive, I can help "
             "you place it correctly. Click on the <ctrl>Locate</ctrl> button below.</p>";
    case 'S': {
      // The raw path is kept beside the escaped one because faultSentence builds plain text that
      // is escaped afterwards. Passing it the escaped form would escape twice, and "&" would show
      // as "&amp;".
      const QString path = SupportPlaces::supportFolder() + "/ZorData.sqlite";
      const QString file = path.toHtmlEscaped();
      return "The file <fyl>" + file +
             "</fyl> is in its place, but it cannot be read as an anatomy database. It may be "
             "damaged."
             "<p>" +
             FilesCorrectLocation::faultSentence(path, FilesCorrectLocation::sqlFault)
                 .toHtmlEscaped() +
             "</p>"
             "<p>If you can find a sound <fyl>ZorData.sqlite</fyl>, click on the "
             "<ctrl>Locate</ctrl> button below; the file above is then kept in a folder named "
             "<fld>Replaced atlas</fld> and the date. "
             "Or quit, put a new <fyl>ZorData.sqlite</fyl> and <fld>Rar_Azodav</fld> side by "
             "side in the folder of the application, <fld>" +
             SupportPlaces::appFolder().toHtmlEscaped() + "</fld>, and start it again.</p>";
    }
    // Reached in two ways: the database was found but could not be opened, or it could not be
    // looked up at all. The fault follows either "but it" or the file's name directly, so it has
    // to be a clause that starts with its verb.
    case 'L': {
      const QString path = SupportPlaces::supportFolder() + "/ZorData.sqlite";
      // Found but not opened, or not looked up at all: either way the path is to blame.
      const QString fault = FilesCorrectLocation::sqlFault.isEmpty()
                                ? QString::fromLatin1(SqliteShortName::kPathTooLong)
                                : FilesCorrectLocation::sqlFault;
      // The path, thousands of characters long, comes once and last, after what to do.
      return QStringLiteral("The application's database <fyl>ZorData.sqlite</fyl> ") +
             (FilesCorrectLocation::isSQL_CorrectLoc ? "is in its place, but it " : "") +
             fault.toHtmlEscaped() +
             ".<p>Another file put in its place would lie at the same path, so Locate cannot "
             "help. Quit, and start the application again with the folder that holds <fld>" +
             id +
             "</fld> at a shorter path (it is the folder XDG_DATA_HOME names, or "
             "<fld>.local/share</fld> in the home folder).</p>"
             "<p>The database's path: <fyl>" +
             path.toHtmlEscaped() + "</fyl></p>";
    }
    case 'W': {
      const QString file = (SupportPlaces::supportFolder() + "/ZorData.sqlite").toHtmlEscaped();
      // SQLite leaves a -journal to undo a change that was broken off, and a -wal with changes
      // still to be merged, so the advice differs. ZorData.sqlite-journal gets the wording about
      // undoing; a name with another ending gets the one about merging.
      const QString companion = FilesCorrectLocation::sqlChangesWaitIn;
      const bool journal = companion.endsWith("-journal");
      return "The file <fyl>" + file +
             "</fyl> is in its place, but it cannot be read yet: the file <fyl>" +
             companion.toHtmlEscaped() + "</fyl> beside it " +
             (journal ? "holds a change to it that was broken off and is not yet undone. "
                      : "holds changes not yet merged into it. ") +
             "<p>Quit, and open the database once with the program that changed it, so that " +
             (journal ? "the broken-off change is undone" : "the changes are written into it") +
             "; then start again. "
             "Or, if you can find a sound <fyl>ZorData.sqlite</fyl>, click on the "
             "<ctrl>Locate</ctrl> button below; the file above is then kept, with " +
             (journal ? "its journal" : "its changes") +
             ", in a folder named <fld>Replaced atlas</fld> and the date.</p>";
    }
    // Rows D and E both ask for an image folder and lead to the same move. D is for a folder that
    // is absent, E for one in place with too few folders inside.
    case 'D':
      return "The application comes with a folder called <fld>Rar_Azodav</fld>. For things to "
             "work properly, it must be placed in the <fld>" +
             named + "/" + id + "</fld> folder. " + "The full path should be <p>  <fld> " + root +
             "/" + id + "/Rar_Azodav</fld></p>" +
             "<p>Currently this folder is not in the correct location. " +
             "It is normal that when the application is run for the first time after it is "
             "downloaded you have to do the initial placement of this folder. " +
             "If you can find this folder, <fld>Rar_Azodav</fld>, elsewhere on the hard drive, I "
             "can help you place it correctly. Click on the <ctrl>Locate</ctrl> button below.</p>";
    case 'E':
      return "The folder called <fld>Rar_Azodav</fld> is found in the <p> <fld>" + named + "/" +
             id + "</fld></p>" +
             "<p>folder. It is supposed to contain a number of folders that themselves contain "
             "images for this program. " +
             "While the folder is in the right location, it does not have the expected number of "
             "folders inside. " +
             "If you know of a folder elsewhere on this disk with this same name, "
             "<fld>Rar_Azodav</fld>, and if this folder does have the expected folders of pictures "
             "inside, I can help you replace the faulty folder with this correct folder. " +
             "Click on the <ctrl>Locate</ctrl> button below to specify the location of this new "
             "<fld>Rar_Azodav</fld> folder, and this new one will replace the faulty one.</p>";
    // An unknown letter gives no text, so pageFor then returns a valid but blank page.
    default:
      return {};
  }
}
}  // namespace

// Heads rows S and W, and also row L when the database was found but its path is too long to open.
const QString winSupportFiles::kUnreadableTitle =
    QStringLiteral("ZorData.sqlite \u2022 Found but Cannot Be Read");
// Heads row L only when the database was not found; a database that was found keeps the title
// above.
const QString winSupportFiles::kPathTooLongTitle =
    QStringLiteral("ZorData.sqlite \u2022 Path Too Long");
// The label's text until the opening picks a case; it stays when no check has failed.
const QString winSupportFiles::kDesignTitle =
    QStringLiteral("Support Files and the Application Need to be in the Correct Locations");
// A QPointer becomes null by itself when its window is destroyed, so after a close exists()
// answers false and instance() builds a new window.
QPointer<winSupportFiles> winSupportFiles::current_;

namespace {
// pbLocateSomething_Pressed takes an empty path from either chooser as a cancelled choice.
QString fileChosen(const QString& prompt) {
  return FileTools::FolderItemSelect(prompt, "AnyThing", FolderItem()).nativePath();
}
QString folderChosen(const QString& specialFolder, const QString& prompt) {
  return FileTools::FolderSelect(specialFolder, prompt).nativePath();
}
}  // namespace

QString winSupportFiles::pageFor(char row) {
  return QString::fromUtf8(kHead) + body(row) + "</body>\n</html>";
}

// The constructor runs the opening before current_ is assigned. Code called from there must not
// call instance(), which would find no window and start building a second one.
winSupportFiles* winSupportFiles::instance() {
  if (!current_) current_ = new winSupportFiles();
  return current_;
}

bool winSupportFiles::exists() { return !current_.isNull(); }

// The controls are children of the window and are destroyed with it. They must all exist before
// Event_Opening, which sets their texts and shows or hides them.
winSupportFiles::winSupportFiles() {
  setWindowTitle("Place Support Files");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  // The positions below are absolute and rest on this size. The picture starts at 620 and is 380
  // wide, so it ends at the right edge, 1000; Quit ends at 980 and 430, 20 short of the right and
  // bottom edges.
  setFixedSize(1000, 450);
  // Closing destroys the object, so a pointer kept from instance() must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);

  pbQuit = new QPushButton("Quit", this);
  pbQuit->setGeometry(900, 410, 80, 20);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
  // one. It is turned off for all three.
  pbQuit->setAutoDefault(false);
  pbTest = new QPushButton("Test", this);
  pbTest->setGeometry(808, 410, 80, 20);
  pbTest->setAutoDefault(false);
  pbTest->hide();
  labTitle = new QLabel(kDesignTitle, this);
  labTitle->setGeometry(20, 20, 590, 20);
  labTitle->setFont(Fonts::named("System", 16));
  labTitle->setAlignment(Qt::AlignCenter);
  labTitle->setStyleSheet("color: black;");
  cnvLocations = new QLabel(this);
  cnvLocations->setGeometry(620, 0, 380, 394);
  cnvLocations->setFocusPolicy(Qt::NoFocus);
  // Without a picture the label simply stays empty; the window works the same.
  if (auto picture = SetupDivEvazud380()) cnvLocations->setPixmap(QPixmap::fromImage(*picture));
  pbLocateSomething = new QPushButton("Locate Something", this);
  pbLocateSomething->setGeometry(114, 322, 360, 20);
  pbLocateSomething->setAutoDefault(false);
  pbLocateSomething->hide();
  htmlProblem = new QTextBrowser(this);
  htmlProblem->setGeometry(20, 60, 588, 240);
  // Keeps a click on a link from replacing the explanation with another page.
  htmlProblem->setOpenLinks(false);
  // Each call places the second control right after the first, so the calls must run in chain
  // order: Quit, Test, Locate, then the text.
  setTabOrder(pbQuit, pbTest);
  setTabOrder(pbTest, pbLocateSomething);
  setTabOrder(pbLocateSomething, htmlProblem);

  connect(pbQuit, &QPushButton::clicked, this, [this] { pbQuit_Pressed(); });
  connect(pbTest, &QPushButton::clicked, this, [this] { pbTest_Pressed(); });
  connect(pbLocateSomething, &QPushButton::clicked, this, [this] { pbLocateSomething_Pressed(); });
  // Runs before the ScreenFit calls, so that they meet the window with its texts set and the
  // Locate button already shown or hidden.
  Event_Opening();
  ScreenFit::pageForControls(this);
  ScreenFit::fitWhenShown(this);
}

// Tests the flags from the most basic requirement onward and stops at the first that failed, since
// later ones often fail as a result. With the support folder missing, the database is missing too,
// yet the page speaks of the folder (row B), not the file (row C).
void winSupportFiles::Event_Opening() {
  try {
    pbTest->hide();
    // Clears what an earlier showing may have left. Closing the window by its title bar therefore
    // leaves it false, and the caller can tell that from Quit.
    FilesCorrectLocation::quitApplication = false;
    locationCirumstance = 0;
    char row = 'F';
    if (!FilesCorrectLocation::isAppCorrectLoc) {
      row = 'A';
      labTitle->setText("DivEvazud not Correctly Located.");
    } else if (!FilesCorrectLocation::isSupportCorrectLoc &&
               !FilesCorrectLocation::supportTakenBy.isEmpty()) {
      // Nothing can be located into what takes the folder's name: Locate is not offered.
      row = 'T';
      // The branch condition guarantees a noun that is not empty, which front() needs. "link"
      // becomes "Link" for the title, while the page keeps the lower-case form.
      QString noun = FilesCorrectLocation::supportTakenBy;
      if (noun.front().isLower()) noun[0] = noun.front().toUpper();
      labTitle->setText(identifier() + " \u2022 Taken by a " + noun + ", Not a Folder");
    } else if (FilesCorrectLocation::sqlPathTooLong && !FilesCorrectLocation::isSQL_CorrectLoc) {
      // Whatever Locate put there would be as far out of reach.
      row = 'L';
      // Stands ahead of the rows for a folder that cannot be made or is missing, so that a path
      // too long is named as the cause. A database that was found goes on to the soundness test
      // below.
      labTitle->setText(kPathTooLongTitle);
    } else if (!FilesCorrectLocation::isSupportCorrectLoc &&
               FilesCorrectLocation::supportUnmadeError != 0) {
      // A nonzero error number tells this row from row B, because only then is there a reason to
      // print.
      row = 'M';
      labTitle->setText(identifier() + " \u2022 Cannot Be Made");
    } else if (!FilesCorrectLocation::isSupportCorrectLoc) {
      row = 'B';
      labTitle->setText(identifier() + " Not Found");
    } else if (!FilesCorrectLocation::isSQL_CorrectLoc) {
      row = 'C';
      locationCirumstance = 1;
      labTitle->setText("ZorData.sqlite \u2022 Not Found In Expected Location");
    } else if (!FilesCorrectLocation::isSQL_Sound) {
      // Changes waiting beside the database get their own page, because opening it once with the
      // program that changed it may be all it needs.
      row = FilesCorrectLocation::sqlChangesWaitIn.isEmpty() ? 'S' : 'W';
      // A file put in its place would be no more readable, and the sound one set aside.
      if (FilesCorrectLocation::sqlPathTooLong) row = 'L';
      // Zero keeps the Locate button hidden for row L; rows S and W may be cured by another file
      // and get 1.
      locationCirumstance = row == 'L' ? 0 : 1;
      labTitle->setText(kUnreadableTitle);
    } else if (!FilesCorrectLocation::isImagesCorrectLoc) {
      row = 'D';
      locationCirumstance = 2;
      labTitle->setText("Rar_Azodav \u2022 Not Found In Expected Location");
    } else if (!FilesCorrectLocation::isImagesFolderFull) {
      row = 'E';
      locationCirumstance = 3;
      labTitle->setText("Rar_Azodav Found In Correct Location but Lacks Some Content");
    }
    // No check failed: the window keeps its first title, a blank page and no Locate button.
    if (row == 'F') return;
    htmlProblem->setHtml(pageFor(row));
    // Indexed by locationCirumstance. Slot 0 is null and must not be read, which the range test
    // below ensures; a further case needs both a caption here and a wider range there.
    static const char* const captions[] = {nullptr, "Locate \u2022 ZorData.sqlite",
                                           "Locate \u2022 Rar_Azodav \u2022 Folder",
                                           "Locate better \u2022 Rar_Azodav \u2022 Folder"};
    if (locationCirumstance >= 1 && locationCirumstance <= 3) {
      pbLocateSomething->setText(QString::fromUtf8(captions[locationCirumstance]));
      pbLocateSomething->show();
    }
  } catch (RuntimeException& e) {
    // The exception is reported here and does not leave the constructor, so instance() still
    // returns a window.
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "Opening"));
  }
}

void winSupportFiles::PrepareAndShow() {
  try {
    UiServices::instance().showWindow(this, true);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "PrepareAndShow"));
  }
  // Closing ends the instance; a showing that did not close it ends it here.
  if (current_ == this) {
    // Cleared before the delete, so exists() already answers false while the destructor runs. The
    // pointer is static and can be read even when the window itself has gone.
    current_ = nullptr;
    delete this;
  }
}

void winSupportFiles::pbQuit_Pressed() {
  try {
    // Set before the close, as the window may not outlive it. The flag lives in
    // FilesCorrectLocation, where start-up can still read it.
    FilesCorrectLocation::quitApplication = true;
    close();
  } catch (RuntimeException& e) {
    // Each handler catches for itself, because Qt does not support exceptions that pass from a
    // slot through its event loop.
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbQuit", "Pressed"));
  }
}

void winSupportFiles::pbTest_Pressed() {
  try {
    FilesCorrectLocation::FolderAndContentsToSupportFolder(
        folderChosen("Desktop", "Choose Folder"));
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbTest", "Pressed"));
  }
}

void winSupportFiles::pbLocateSomething_Pressed() {
  try {
    // The number set by the opening decides what is asked for; the button's caption was chosen by
    // the same number.
    switch (locationCirumstance) {
      // A cancelled chooser is the user's choice: nothing is moved and nothing is told.
      case 1: {
        const QString chosen = fileChosen("Choose the File: ZorData.sqlite");
        if (!chosen.isEmpty()) FilesCorrectLocation::MoveDataSQL_File(chosen);
        // Closes after a cancelled choice as well, with quitApplication still false. If the move
        // throws, this line is skipped and the window stays open behind the report.
        close();
        break;
      }
      case 2:
      case 3: {
        const QString chosen =
            folderChosen("Desktop", locationCirumstance == 2 ? "Choose the Folder: Rar_Azodav"
                                                             : "Choose the New Folder: Rar_Azodav");
        // A missing folder and an incomplete one go through the same call; only the prompt
        // differs.
        if (!chosen.isEmpty()) FilesCorrectLocation::LocatedImagesFolder(chosen);
        close();
        break;
      }
      // With no case to locate for, the button is hidden; a call that still gets here acts like
      // Quit.
      default:
        FilesCorrectLocation::quitApplication = true;
        close();
        break;
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbLocateSomething", "Pressed"));
  }
}
