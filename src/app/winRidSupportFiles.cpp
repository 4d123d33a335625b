#include "app/winRidSupportFiles.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

#include "app/App.h"
#include "app/SupportPlaces.h"
#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "platform/Fonts.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winRidSupportFiles");
QString identifier() { return QString::fromLatin1(SpecialFolders::kAppIdentifier); }
}  // namespace

QPointer<winRidSupportFiles> winRidSupportFiles::current_;

winRidSupportFiles* winRidSupportFiles::instance() {
  if (!current_) current_ = new winRidSupportFiles();
  return current_;
}

bool winRidSupportFiles::exists() { return !current_.isNull(); }

QString winRidSupportFiles::infoPage() {
  const QString name = "<b><span style=\"color:DarkBlue\">DivEvazud</span></b>";
  const QString fileManager = "<b><span style=\"color:DarkBlue\">file manager</span></b>";
  const QString id = identifier();
  QString root = SupportPlaces::applicationSupport();
  const QString home = SpecialFolders::home();
  if (!home.isEmpty() && root.startsWith(home + "/")) root = "~" + root.mid(home.size());
  const QString path = root.toHtmlEscaped() + "/" + id;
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
         "\n" + "<p>In the " + fileManager + ", open your home folder and press " +
         "<b><span style=\"color:Purple\">Ctrl+H</span></b> to show the " +
         "<span style=\"color:Purple\">hidden folders</span>; then go on to <i>" +
         root.section('/', 1).toHtmlEscaped() + "</i>, find the folder named <i>" + id +
         "</i> and take it to the Trash.</p>\n" + "\n" +
         "<p>For the less experienced user, clicking the <b><span style=\"color:Green\">Delete "
         "Support Files</span></b> button in the lower right of this window removes the folder "
         "with its two files automatically. The program will then quit. Then finish by going "
         "to the folder that holds the application and putting the " +
         name +
         " application itself in the Trash. You are all done. The program and its support "
         "files have been removed.</p>";
}

winRidSupportFiles::winRidSupportFiles() {
  setWindowTitle("Rid Support Files");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(800, 550);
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
  html_Info_Open();
}

void winRidSupportFiles::html_Info_Open() {
  try {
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
    const QString folder = app ? app->appSupportFolder : QString();
    const bool found = !folder.isEmpty() && QFileInfo(folder).isDir();
    if (!found) {
      UiServices::instance().messageBox("The folder, " + identifier() +
                                        " is not found in the expected location.");
      pbOK->setEnabled(false);
      return;
    }
    const int result = FileTools::RemoveEntireFolder(FolderItem(folder), false);
    if (result == 0) {
      UiServices::instance().messageBox("The folder, " + identifier() + " is found and removed.");
      close();
      // Straight out: the settings memory is not saved again into a folder just removed.
      if (app) app->exit(0);
      return;
    }
    UiServices::instance().messageBox(
        "The folder, " + identifier() +
        " is found but for some reason could not be removed. Error Code: " +
        QString::number(result));
    pbOK->setEnabled(false);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbOK", "Action"));
  }
}
