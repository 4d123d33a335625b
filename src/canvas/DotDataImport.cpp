#include "canvas/DotDataImport.h"

#include <QFile>
#include <QFileInfo>

#include "canvas/AnaCanvas.h"
#include "canvas/AnaCanvasHost.h"
#include "canvas/DotDataFile.h"
#include "common/GeneralMethods.h"
#include "platform/UiServices.h"

namespace DotDataImport {

namespace {
void message(const QString& text) { UiServices::instance().messageBox(text); }
}  // namespace

bool getDotDtxtDataFromXML_File(AnaCanvas& pane, const QString& filePath) {
  using namespace DotDataFile;
  const QFileInfo info(filePath);
  if (filePath.isEmpty() || !info.exists() || !info.isFile()) {
    message(kMsgNilItem);
    return false;
  }
  if (info.size() > kMaxBytes) {
    message(kMsgTooLarge);
    return false;
  }
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    message(kMsgUnreadable);
    return false;
  }
  // The limit bounds the read too, should the file grow after the size check.
  const QByteArray bytes = file.read(kMaxBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    message(kMsgUnreadable);
    return false;
  }
  const QString folderName = QFileInfo(pane.acFolderItem).fileName();
  const ReadResult result = read(bytes, folderName, static_cast<int>(pane.aPictInfo.size()));
  if (result.status != ReadStatus::Ok) {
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
    for (const DtxtRecord& t : p.labels) {
      // The colour reader tells the user of a colour it cannot read and gives black.
      const QColor color = GeneralMethods::rcColorFromString(t.colorText);
      scratch.appendDtxtWithThesePropertiesTo_aDtxtPI(t.widthTxt, t.heightTxt, t.fontTxt, color,
                                                      t.content, t.relativeX, t.relativeY,
                                                      pane.width(), pane.height());
    }
    staged.append({scratch.aDotPI, scratch.aDtxtPI});
  }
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
  pane.showPicture_indexPriPict();
  return true;
}

}  // namespace DotDataImport
