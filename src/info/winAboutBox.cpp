/*
 * Builds a small fixed-size window on first request and fills it with the program's texts. The
 * constructor places every control at absolute coordinates, records them in controls_, and then
 * runs one open step per text control. The order of controls_ sets the tab order and also decides
 * which controls move when hideControl closes a gap. current_ holds the single window; closing or
 * finishing the dialog drops it, so the next request builds a new one. Outside callers reach the
 * window through the hook that install sets.
 */
#include "info/winAboutBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "info/ProductInfo.h"
#include "info/StaticURL.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winAboutBox");

// Runs the body and hands a RuntimeException on with the label of the failed step added.
// Exceptions of other types pass through without a label.
template <typename Body>
void tagged(const char* label, Body body) {
  try {
    body();
  } catch (RuntimeException& e) {
    ErrorHandling::AnnotateAndRethrow(e, QString::fromLatin1(label));
  }
}
}  // namespace

// A QPointer turns null by itself when the window is destroyed, so it can't dangle after the
// delete on close.
QPointer<winAboutBox> winAboutBox::current_;
QString winAboutBox::homePageText = QStringLiteral("Velmar Viewer");
QString winAboutBox::homePageAddress = ProductInfo::kHomePage;

winAboutBox* winAboutBox::instance() {
  // The window has no parent. If the constructor throws, current_ stays null and the next call
  // tries again.
  if (!current_) current_ = new winAboutBox();
  return current_;
}

bool winAboutBox::exists() { return !current_.isNull(); }

winAboutBox::winAboutBox() {
  setObjectName(kWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(320, 400);

  auto label = [this](const QRect& r, const QFont& font, bool multiline, const QString& design) {
    auto* l = new QLabel(design, this);
    // Plain text keeps a "<" or "&" in a text from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(r);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(multiline);
    l->setStyleSheet("color: black;");
    return l;
  };
  Icon32 = new QLabel(this);
  // Centred: 128 left, 64 wide and 128 right make the window's 320.
  Icon32->setGeometry(128, 8, 64, 64);
  Icon32->setFocusPolicy(Qt::NoFocus);
  // Without a picture the label stays empty but keeps its place in the control order.
  if (auto picture = DivEvazud64()) Icon32->setPixmap(QPixmap::fromImage(*picture));
  // The texts given to the controls from here on last only until the matching open step replaces
  // them.
  name = label({24, 80, 267, 19}, Fonts::named("System", 0, true), false, "APP_NAME");
  labVersion = label({24, 111, 267, 26}, Fonts::smallSystem(), true, "App.Version");
  description = label({20, 149, 267, 39}, Fonts::smallSystem(), true, "ABOUT_BOX_DESCRIPTION");
  credits = new QPlainTextEdit("ABOUT_BOX_CREDITS", this);
  credits->setGeometry(20, 200, 267, 96);
  credits->setFont(Fonts::smallSystem());
  credits->setReadOnly(true);
  credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  credits->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
  copyright =
      label({20, 340, 267, 14}, Fonts::smallSystem(), true, "COPYRIGHT_PREFIX + AUTHOR_NAME");
  homePage = new StaticURL(this);
  homePage->setText("APP_HOME_PAGE_STRING");
  homePage->setGeometry(20, 366, 267, 14);
  homePage->setFont(Fonts::smallSystem());
  homePage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  homePage->setTextColor(QColor(0, 0, 0xCC));
  // The release dates are longer than one line of the label: they wrap onto a second one, in
  // the room above the copyright line, rather than being cut at both ends.
  stReleaseDate =
      label({20, 308, 267, 30}, Fonts::smallSystem(), true, "RELEASE_DATE_TITLE + RELEASE_DATE");
  controls_ = {Icon32, name, labVersion, description, credits, copyright, homePage, stReleaseDate};
  for (int i = 1; i < controls_.size(); ++i) setTabOrder(controls_[i - 1], controls_[i]);

  // Each control fills itself as it opens, in creation order.
  name_Open();
  // This step catches its own RuntimeException, while the other steps let theirs leave the
  // constructor.
  labVersion_Open();
  description_Open();
  credits_Open();
  copyright_Open();
  // homePage_Open is reached only through this signal, so the connection must exist before
  // Event_Open runs.
  connect(homePage, &StaticURL::Open, this, [this] { homePage_Open(); });
  homePage->Event_Open();
  stReleaseDate_Open();

  // On the screen of the window the user opened it from.
  const QRect area = AppWindows::openerArea(this);
  // On a 1920 by 1080 area at the origin the centres are (959, 539) and (159, 199), so the window
  // goes to (800, 340). With an empty area the position is left to the window system.
  if (!area.isEmpty()) move(area.center() - rect().center());
  ScreenFit::fitWhenShown(this);
}

QString winAboutBox::versionLine(int major, int minor, const QString& version) {
  QString line = "Version " + QString::number(major) + "." + QString::number(minor);
  // For 2, 5 and "beta" the line is "Version 2.5 beta QX:Version"; with an empty version text it
  // is "Version 2.5 QX:Version", without a double blank.
  if (!version.isEmpty()) line += " " + version;
  return line + " QX:Version";
}

QString winAboutBox::creditsText() {
  // The empty first entry makes the joined text start with two EOLs. The entry that begins with
  // its own EOL gets three in front of it, which sets it further apart.
  const QStringList paragraphs = {
      QString(),
      "Comments and descriptions of bugs are welcome; please write to " + ProductInfo::kEmailOne +
          ".",
      "Acknowlegements: This projects relies on many sources, but the most heavily used and "
      "valuable are",
      "1. Gray's Anatomy of the Human Body, the public-domain edition of 1918" + EOL +
          "https://www.bartleby.com/107/" + EOL +
          "2. Whonamedit?, a dictionary of medical "
          "eponyms" +
          EOL + "https://www.whonamedit.com/" + EOL +
          "3. Wikipedia, whose anatomy articles draw on Gray's Anatomy" + EOL +
          "https://en.wikipedia.org/",
      EOL + "Keep an eye out for updates (commonly about every four months)",
      "A manual is available on the web site. Click on the Velmar Viewer link below."};
  return paragraphs.join(EOL + EOL);
}

QString winAboutBox::copyrightText() {
  return QString::fromUtf8("Copyright \u00A9 2022 ") + ProductInfo::kAuthor;
}

void winAboutBox::name_Open() {
  tagged("AquaAboutBox.Name.Open", [this] { name->setText("DivEvazud"); });
}

void winAboutBox::labVersion_Open() {
  try {
    labVersion->setText(versionLine(App::MajorVersion, App::MinorVersion, App::Version()));
  } catch (RuntimeException& e) {
    const Location where{"winAboutBox.labVersion.Open",
                         {{"WINDOW: ", kWindow}, {"EVENT NAME: ", "Open"}}};
    ErrorHandling::ReportCatch(e, where, false);
  }
}

void winAboutBox::description_Open() {
  tagged("AquaAboutBox.Description.Open",
         [this] { description->setText("Anatomic Images with Labels"); });
}

void winAboutBox::credits_Open() {
  tagged("AquaAboutBox.Credits.Open", [this] { credits->setPlainText(creditsText()); });
}

void winAboutBox::copyright_Open() {
  tagged("AquaAboutBox.Copyright.Open", [this] { copyright->setText(copyrightText()); });
}

void winAboutBox::homePage_Open() {
  tagged("AquaAboutBox.HomePage.Open", [this] {
    // Both statics are read when the window is built, so a change to them shows only in a window
    // created afterwards.
    homePage->setText(homePageText);
    homePage->URL = homePageAddress;
    // The address serves as the link text when no text is set. This has to come before the next
    // check, which removes the link altogether when there is no address.
    if (homePage->text().isEmpty()) homePage->setText(homePage->URL);
    if (homePage->URL.isEmpty()) hideControl(homePage);
  });
}

void winAboutBox::stReleaseDate_Open() {
  tagged("AquaAboutBox.ReleaseDate.Open",
         [this] { stReleaseDate->setText("Release Date: " + ProductInfo::kReleaseDates); });
}

// The test below uses isHidden because isVisible would be false for every control while the window
// is still being built.
void winAboutBox::hideControl(QWidget* control) {
  tagged("AquaAboutBox.HideControl", [this, control] {
    // A control already hidden by this leaves everything where it is.
    if (control->isHidden()) return;
    const qsizetype k = controls_.indexOf(control);
    // An unlisted control, or the last in the list, stays as it is: there is no next control to
    // measure the gap from.
    if (k < 0 || k + 1 >= controls_.size()) return;
    // The gap runs from top to top, so it includes the space between the two. For the description
    // it is 200 - 149 = 51, and the credits move to 149.
    const int shift = controls_[k + 1]->y() - control->y();
    control->hide();
    for (qsizetype i = k; i < controls_.size(); ++i)
      controls_[i]->move(controls_[i]->x(), controls_[i]->y() - shift);
    // The window loses the same amount, so the margin at the bottom stays as it was; a gap of 51
    // turns 400 into 349.
    setFixedHeight(height() - shift);
  });
}

void winAboutBox::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  // Deletion after a close is deferred, so current_ must be dropped here or instance() could
  // return a window about to vanish. The comparison keeps a closing window from dropping a newer
  // one.
  if (e->isAccepted() && current_ == this) current_ = nullptr;
}

void winAboutBox::done(int result) {
  // Escape ends a dialog through here without a close event. Dropping current_ before the base
  // call lets code that reacts to the finished signal ask for a new window.
  if (current_ == this) current_ = nullptr;
  QDialog::done(result);
}

void winAboutBox::install() {
  // The window is built when the hook is called, not when it is installed.
  AppWindows::hooks().showAboutBox = [] { UiServices::instance().showWindow(instance(), true); };
}
