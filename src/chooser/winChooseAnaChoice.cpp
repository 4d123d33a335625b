// The chooser's chosen row: its description, provider labels and preview, and opening it.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/BuiltInPictures.h"
#include "app/ReadWriteMemory.h"
#include "canvas/SeriesOrder.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/LineControl.h"
#include "chooser/LinkLabel.h"
#include "chooser/PreviewLayout.h"
#include "chooser/ProviderText.h"
#include "chooser/SeriesListBox.h"
#include "chooser/SeriesRows.h"
#include "chooser/winChooseAna.h"
#include "common/ErrorHandling.h"
#include "common/ShownText.h"
#include "database/SQL_Strings.h"
#include "platform/ScreenPixels.h"
#include "platform/UiServices.h"
#include "tables/Str1Int1Array.h"

namespace {
// Keeps the right side of the chooser in step with the row chosen in lbFolder, and opens that
// row's series in the main window. A change of row fills in the description and provider labels,
// then looks for a picture in the series folder and asks preview_ to decode it. The result comes
// back later through previewReady. previewPath_ ties these steps together: it holds the path of
// the picture wanted now, and is empty while the built-in picture stands in. Double-clicks and
// clicks on the preview go through pbViewFolder, so its enabled state governs them too.
const QString kWindow = QStringLiteral("winChooseAna");
const QString kItalicsMessage = QStringLiteral(
    "Entries that are in italics refer to folders that exist on the DivEvazud website, but this "
    "folder of images is not in the Rar_Azodav folder on your hard drive.");
const QString kNoFolderMessage =
    QStringLiteral("Did not find the folder containing the images: winChooseAna|pbViewFolder");

// Returns an empty string when there is no App, no support folder is set, or Rar_Azodav is not a
// directory. Callers test for empty before they build a path from it.
QString imageFolder() {
  App* app = App::instance();
  if (!app || app->appSupportFolder.isEmpty()) return {};
  const QString folder = QDir(app->appSupportFolder).filePath("Rar_Azodav");
  return QFileInfo(folder).isDir() ? folder : QString();
}
}  // namespace

// Turns the chosen row's folder name into a full path, or an empty string if any check fails. The
// callers treat empty as "nothing to show or open", so a new check can be added here without
// changing them.
QString winChooseAna::chosenSeriesFolder() const {
  const int row = lbFolder->listIndex();
  if (row < 0) return {};
  const QString name = lbFolder->cell(row, SeriesRows::kFolder);
  const QString images = imageFolder();
  // The name comes from a list cell and is joined to a path below, so it must pass as a plain
  // folder name first. The listing test that follows also matters on a volume that ignores case,
  // where a path with "chest" would find a folder named "Chest".
  if (images.isEmpty() || !SeriesRows::isPlainFolderName(name)) return {};
  // Only an entry the image folder lists under exactly that name.
  if (!QDir(images)
           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
           .contains(name))
    return {};
  const QString folder = QDir(images).filePath(name);
  return QFileInfo(folder).isDir() ? folder : QString();
}

// With no row chosen, the texts are emptied and the View button is disabled, which also turns off
// double-clicks and clicks on the preview. With a row, the description is queried by the row's ID,
// while provider and institution come straight from the row's cells.
void winChooseAna::lbFolder_Change() {
  try {
    const int row = lbFolder->listIndex();
    if (row < 0) {
      pbViewFolder->setEnabled(false);
      efFolderDesc->setPlainText({});
      showDefaultPreviewPicture();
      stProvider->setText({});
      stInstitution->setText({});
      stProvider->hide();
      stInstitution->hide();
      return;
    }
    if (AppWindows::hooks().closeInform) AppWindows::hooks().closeInform();
    // Both labels are shown again first because an earlier row may have hidden them. Further down,
    // one whose cell is empty is hidden again.
    stProvider->show();
    stInstitution->show();
    pbViewFolder->setEnabled(true);
    ShownText::show(efFolderDesc,
                    SQL_Strings::rsStrFieldQueryOtherStrField(
                        "FolderInfo", "fdDesc", "fdID", lbFolder->cell(row, SeriesRows::kID)));
    const QString provider = lbFolder->cell(row, SeriesRows::kProvider);
    const QString institution = lbFolder->cell(row, SeriesRows::kInstitution);
    if (!provider.isEmpty())
      ShownText::show(stProvider, "Source: " + provider);
    else
      stProvider->hide();
    if (!institution.isEmpty())
      ShownText::show(stInstitution, "Institution: " + institution);
    else
      stInstitution->hide();
    showPreviewPicture();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "lbFolder", "Change"));
  }
}

// Lays out the description and the preview for the present window width; the compact layout keeps
// its own places. It also gives the canvas back its full box after a fitted picture has shrunk it,
// which previewBox relies on.
void winChooseAna::determineSizePosition() {
  try {
    if (compact_) return;
    cnvPreview->move(PreviewLayout::kPreviewLeft, PreviewLayout::kPreviewTop);
    const PreviewLayout::Widths w = PreviewLayout::forWindowWidth(content_->width());
    efFolderDesc->setGeometry(w.descriptionLeft, efFolderDesc->y(), w.descriptionWidth,
                              efFolderDesc->height());
    // Read back after the description has been placed, because the preview's size follows from it.
    // With the description's left at 800 the width is 800 - 292 = 508; at 1000 it would be 708 and
    // is held to 600. A description with top 500 and height 300 gives a height of 320.
    const QRect d = efFolderDesc->geometry();
    cnvPreview->resize(std::min(600, d.left() - 292), d.top() + d.height() - 480);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna determineSizePosition", true);
  }
}

// Outside the compact layout this is the canvas's current size, so it is the full box only just
// after determineSizePosition. Once a picture has been fitted, the canvas is as small as that
// picture.
QSize winChooseAna::previewBox() const {
  if (compact_) return PreviewLayout::kDesignBox;
  return cnvPreview->size();
}

// Fits a picture of w by h into the box at the preview's corner. In the compact layout the result
// is moved to the top of the description; an empty rectangle is returned as it is, and
// fitPreviewFromKept takes it as a failure.
QRect winChooseAna::previewPlace(QSize box, int w, int h) const {
  QRect r = PreviewLayout::fit(PreviewLayout::kPreviewLeft, PreviewLayout::kPreviewTop, box.width(),
                               box.height(), w, h);
  if (compact_ && !r.isEmpty()) r.moveTop(efFolderDesc->y());
  return r;
}

void winChooseAna::showPreviewPicture() {
  try {
    showPreview(true);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna showPreviewPicture", true);
  }
}

// A change of row reads the series folder anew and may tell the user why nothing shows; a
// resize only fits the picture already read to the new box, silently.
void winChooseAna::showPreview(bool rowChanged) {
  // Has to run before previewBox is read below, since the last picture shown may have left the
  // canvas smaller than its box.
  determineSizePosition();
  const int row = lbFolder->listIndex();
  if (row < 0) {
    showDefaultPreviewPicture();
    return;
  }
  // A value of -1 in the kOnDisk cell marks a series whose images are not on this disk. The
  // message appears on a change of row alone, or resizing the window would raise it again and
  // again.
  if (SeriesScore::valInt(lbFolder->cell(row, SeriesRows::kOnDisk)) == -1) {
    if (rowChanged) UiServices::instance().messageBox(kItalicsMessage);
    showDefaultPreviewPicture();
    return;
  }
  // On a resize the kept picture is enough. The folder is read again only when there is no usable
  // one, for instance while the first decode is still running.
  if (!rowChanged && fitPreviewFromKept()) return;
  const QString folder = chosenSeriesFolder();
  if (folder.isEmpty()) {
    showDefaultPreviewPicture();
    return;
  }
  const QFileInfoList items = SeriesOrder::listItems(folder);
  Str1Int1Array pictures;
  // The one-based place in items travels with the file name, so the entry can still be found after
  // sort1 has reordered the rows. A stored value of 3 leads back to items[2], hence the - 1 below.
  for (int i = 0; i < items.size(); ++i)
    if (SeriesOrder::isPicture(items[i])) pictures.append(items[i].fileName(), i + 1);
  const qint64 n = pictures.size();
  if (n == 0) {
    showDefaultPreviewPicture();
    return;
  }
  if (n != 1) pictures.sort1();
  const qint64 u = pictures.get2(PreviewLayout::middleRow(static_cast<int>(n)));
  const QString path = items[static_cast<int>(u) - 1].absoluteFilePath();
  if (!rowChanged && path == previewPath_) return;  // its decode is on its way
  // Set before the request, because previewReady drops a result whose path differs from this one.
  previewPath_ = path;
  preview_->forget();
  // Nothing of another series shows while this one's picture is decoded.
  cnvPreview->setBackdrop({});
  preview_->request(path, previewBox(), cnvPreview->devicePixelRatioF());
}

// Shows the picture preview_ already holds, fitted to the current box. Returns false, leaving the
// canvas alone, if no picture is wanted, the kept one has another path or a null image, or the
// fitted rectangle is empty.
bool winChooseAna::fitPreviewFromKept() {
  const PreviewLoader::Result& kept = preview_->kept();
  if (previewPath_.isEmpty() || kept.path != previewPath_ || kept.image.isNull()) return false;
  const QSize box = previewBox();
  const QRect r = previewPlace(box, kept.stored.width(), kept.stored.height());
  if (r.isEmpty()) return false;
  cnvPreview->setGeometry(r);
  cnvPreview->setBackdropFitted(kept.image);
  // Grown beyond the picture read (in the screen's pixels): read it again at the new size,
  // keeping this one meanwhile.
  const double ratio = cnvPreview->devicePixelRatioF();
  // A fitted size of 300 by 200 at a ratio of 2 needs 600 by 400 pixels. If the kept image is 500
  // wide, it is shown enlarged for now and a sharper one is requested.
  const QSize pixels = ScreenPixels::deviceSize(r.size(), ratio);
  if (pixels.width() > kept.image.width() || pixels.height() > kept.image.height())
    preview_->request(previewPath_, box, ratio);
  return true;
}

// Receives a finished decode. The user may have moved to another row since the request, so a
// result for any path but previewPath_ is ignored without a message.
void winChooseAna::previewReady(const PreviewLoader::Result& result) {
  try {
    if (result.path != previewPath_) return;
    if (result.image.isNull()) {
      previewPath_.clear();
      UiServices::instance().messageBox("Cannot find a preview picture in this folder");
      showDefaultPreviewPicture();
      return;
    }
    // Restores the full box before fitting. The picture shown is the one in preview_->kept(), not
    // the argument, so it appears only if kept carries the same path.
    determineSizePosition();
    fitPreviewFromKept();
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna showPreviewPicture", true);
  }
}

// Clearing the path makes a decode still under way arrive unmatched, so it cannot replace the
// built-in picture later.
void winChooseAna::showDefaultPreviewPicture() {
  previewPath_.clear();
  preview_->forget();
  showBuiltInPicture();
}

void winChooseAna::showBuiltInPicture() {
  const std::shared_ptr<QImage> face = FaceBlueShaped();
  if (!face || face->isNull()) {
    cnvPreview->setBackdrop({});
    return;
  }
  // Uses the size in layout units, not pixels: an image 800 pixels wide with a ratio of 2 counts
  // as 400. It is fitted to the design box whatever the window's size.
  const QSize faceSize = face->deviceIndependentSize().toSize();
  const QRect r = previewPlace(PreviewLayout::kDesignBox, faceSize.width(), faceSize.height());
  cnvPreview->setGeometry(r);
  cnvPreview->setBackdropFitted(*face);
}

void winChooseAna::showProviderInstitutionInfo() {
  const int row = lbFolder->listIndex();
  if (row < 0) return;
  bool ok = false;
  // If the ID cell is not a number, the lookup is skipped and the text is composed from an empty
  // Found, so the window still opens.
  const qint64 id = lbFolder->cell(row, SeriesRows::kID).toLongLong(&ok);
  const ProviderText::Found f = ok ? ProviderText::lookUp(id) : ProviderText::Found();
  QString text = ProviderText::compose(f.last, f.first, f.bio, f.name, f.description);
  text.replace(ProviderText::CR, EOL);
  if (AppWindows::hooks().showInformText)
    AppWindows::hooks().showInformText(lbFolder->cell(row, SeriesRows::kFolder), text, false, true);
}

bool winChooseAna::stProvider_MouseDown() {
  try {
    showProviderInstitutionInfo();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "stProvider", "MouseDown"));
  }
  return false;
}

bool winChooseAna::stInstitution_MouseDown() {
  try {
    showProviderInstitutionInfo();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "stInstitution", "MouseDown"));
  }
  return false;
}

// Checks from the general to the particular, each with its own early return: a row, images on
// disk, the image folder, then the series folder itself. The chooser closes only after the main
// window has accepted the series.
void winChooseAna::pbViewFolder_Action() {
  try {
    const int row = lbFolder->listIndex();
    if (row < 0) return;
    if (SeriesScore::valInt(lbFolder->cell(row, SeriesRows::kOnDisk)) == -1) {
      UiServices::instance().messageBox(kItalicsMessage);
      return;
    }
    const QString name = lbFolder->cell(row, SeriesRows::kFolder);
    if (imageFolder().isEmpty()) {
      UiServices::instance().messageBox(kNoFolderMessage);
      return;
    }
    App* app = App::instance();
    if (app && app->recentMemory)
      app->recentMemory->AddTo_seriesWhen(
          SeriesScore::valInt(lbFolder->cell(row, SeriesRows::kID)));
    if (chosenSeriesFolder().isEmpty()) {
      UiServices::instance().messageBox(kNoFolderMessage);
      return;
    }
    // The main window takes the series folder; without one there is nowhere to show it.
    const auto& open = AppWindows::hooks().openSeriesFolder;
    // If there is no hook or it returns false, the chooser stays open with its row, and
    // AfterSelectImagesFolder is not called.
    if (!open || !open(name)) return;
    if (AppWindows::hooks().closeInform) AppWindows::hooks().closeInform();
    close();
    if (AppWindows::hooks().AfterSelectImagesFolder) AppWindows::hooks().AfterSelectImagesFolder();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "pbViewFolder", "Action"));
  }
}

// Goes through the button's click, so a double-click runs the same checks as the button.
void winChooseAna::lbFolder_DoubleClick() {
  if (pbViewFolder->isEnabled()) pbViewFolder->click();
}

bool winChooseAna::cnvPreview_MouseDown() {
  try {
    if (pbViewFolder->isEnabled()) pbViewFolder->click();
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winChooseAna cnvPreview MouseDown", true);
  }
  return false;
}

// Hidden when the window opens and never shown again; nothing to do.
void winChooseAna::pbManualSelect_Action() {}
