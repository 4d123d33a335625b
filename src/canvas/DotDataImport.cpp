#include "canvas/DotDataImport.h"

#include <QFileInfo>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/DotDataFile.h"
#include "common/BoundedInput.h"
#include "platform/UiServices.h"

namespace DotDataImport {

namespace {
void message(const QString& text) { UiServices::instance().messageBox(text); }
}  // namespace

bool getDotDtxtDataFromXML_File(AnaCanvas& pane, const QString& filePath) {
  using namespace DotDataFile;
  if (filePath.isEmpty()) {
    message(kMsgNilItem);
    return false;
  }
  // Until a read succeeds, any file there counts as changed for the next export.
  pane.noteDotDataFile({}, {});
  QByteArray bytes;
  switch (BoundedInput::readRegularFile(filePath, kMaxBytes, &bytes)) {
    case BoundedInput::ReadStatus::Ok:
      break;
    case BoundedInput::ReadStatus::Missing:
    case BoundedInput::ReadStatus::NotRegular:
      message(kMsgNilItem);
      return false;
    case BoundedInput::ReadStatus::TooLarge:
      pane.refusedDotDataFile = filePath;
      message(kMsgTooLarge);
      return false;
    case BoundedInput::ReadStatus::Unreadable:
      pane.refusedDotDataFile = filePath;
      message(kMsgUnreadable);
      return false;
  }
  const QString folderName = QFileInfo(pane.acFolderItem).fileName();
  const ReadResult result = read(bytes, folderName, static_cast<int>(pane.aPictInfo.size()));
  if (result.status != ReadStatus::Ok) {
    // The next export keeps this file aside before it replaces it.
    pane.refusedDotDataFile = filePath;
    message(messageFor(result));
    if (result.status == ReadStatus::CountMismatch && pane.host() &&
        pane.host()->omnipotentTicked())
      message(kMsgDotmender);
    return false;
  }

  // Everything is made before anything of the store changes.
  struct Staged {
    QList<DotPtr> dots;
    QList<DtxtPtr> labels;
  };
  QList<Staged> staged;
  staged.reserve(result.doc.pictures.size());
  for (const PictureRecord& p : result.doc.pictures) {
    PictInfo scratch;
    for (const DotRecord& d : p.dots)
      scratch.appendDotWithThesePropertiesTo_aDotPI(
          d.diaDot, d.relativeX, d.relativeY, pane.width(), pane.height(), d.table, d.recordID);
    // A colour that cannot be read is black, a font name too long the default font (each told
    // once below, not once per label).
    for (const DtxtRecord& t : p.labels)
      scratch.appendDtxtWithThesePropertiesTo_aDtxtPI(t.widthTxt, t.heightTxt, t.fontTxt,
                                                      t.colorTxt, t.content, t.relativeX,
                                                      t.relativeY, pane.width(), pane.height());
    staged.append({scratch.aDotPI, scratch.aDtxtPI});
  }
  if (result.badColors > 0) message(kMsgBadColor);
  if (result.longFontNames > 0) message(kMsgLongFontName);
  for (int n = 0; n < staged.size(); ++n) {
    const PictInfoPtr& rec = pane.aPictInfo.at(n);
    if (!rec) continue;
    const PictureRecord& p = result.doc.pictures.at(n);
    rec->pictCaption = p.pictCaption;
    rec->pictHead1 = p.pictHead1;
    rec->pictHead2 = p.pictHead2;
    rec->aDotPI = staged.at(n).dots;
    rec->aDtxtPI = staged.at(n).labels;
  }
  pane.refusedDotDataFile.clear();
  pane.noteDotDataFile(filePath, bytes);
  pane.showPicture_indexPriPict();
  return true;
}

}  // namespace DotDataImport
