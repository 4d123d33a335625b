#include "DemoDotData.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "LabelColour.h"
#include "Renderer.h"
#include "canvas/DotDataFile.h"
#include "canvas/SeriesOrder.h"

namespace DemoAtlas {

int dotDiameter(const QRectF& bounds, const QSize& picture) {
  static const int kLadder[] = {7, 9, 11, 15, 19, 23, 29, 37};
  const double share = std::min(bounds.width(), bounds.height()) /
                       std::max(1, std::min(picture.width(), picture.height()));
  return kLadder[std::clamp(int(share * 40), 0, 7)];
}

namespace {

// Four decimals, as the file keeps them.
double fraction(double v) { return std::round(std::clamp(v, 0.0, 1.0) * 1e4) / 1e4; }

}  // namespace

bool writeDotData(const SeriesPlan& s, const QString& folder, QString* error) {
  const QString path = QDir(folder).filePath(DotDataFile::fileNameFor(s.folder));
  // The file is an item of the folder's listing itself: it is there when the item numbers
  // are taken.
  {
    QFile placeholder(path);
    if (!placeholder.open(QIODevice::WriteOnly)) {
      *error = path + ": " + placeholder.errorString();
      return false;
    }
  }
  const SeriesOrder::Listing listing = SeriesOrder::order(folder);
  QHash<QString, const PicturePlan*> byName;
  for (const PicturePlan& p : s.pictures) byName.insert(p.fileName, &p);

  DotDataFile::Document doc;
  doc.folderName = s.folder;
  qint64 nextId = 0;
  const int count = int(listing.pictures.size());
  for (int i = 0; i < count; ++i) {
    const SeriesOrder::Entry& entry = listing.pictures[i];
    DotDataFile::PictureRecord rec;
    rec.pictName = entry.name;
    rec.pictItemNum = entry.itemNum;
    rec.pictCaption = QStringLiteral("%1, picture %2 of %3").arg(s.title).arg(i + 1).arg(count);
    if (i % 2 == 0) rec.pictHead1 = s.title;
    if (i % 5 == 1) rec.pictHead2 = QStringLiteral("Section %1").arg(i + 1);
    const PicturePlan* plan = byName.value(entry.name);
    // Every fourth picture is left without dots.
    if (plan && i % 4 != 3) {
      for (const Structure& st : plan->structures) {
        if (st.objectId <= 0 || st.category < 7 || st.category > 18) continue;
        if (rec.dots.size() == 24) break;
        DotDataFile::DotRecord d;
        d.diaDot = dotDiameter(st.bounds, s.size);
        d.center = d.diaDot / 2 + 1;
        d.idDot = ++nextId;
        d.recordID = st.objectId;
        d.table = st.category;
        d.relativeX = fraction(st.centre.x() / s.size.width());
        d.relativeY = fraction(st.centre.y() / s.size.height());
        rec.dots.append(d);
      }
    }
    if (i % 3 == 0) {
      // Placed on the picture as the viewer shows it, clear of the texts drawn into it, of its
      // dots and of their leader lines.
      const QList<QRect> texts = plan ? cornerTexts(s, *plan) : QList<QRect>();
      const QString number = QStringLiteral("Picture %1").arg(i + 1);
      DotDataFile::DtxtRecord t;
      LabelPlace place;
      // The title names the first picture where the pane leaves room for it, else its number.
      for (const QString& content : i == 0 ? QStringList{s.title, number} : QStringList{number}) {
        t.content = content;
        t.widthTxt = std::min(400, 9 * int(t.content.size()) + 20);
        t.heightTxt = 20;
        t.fontTxt = QStringLiteral("System");
        if (!placeLabel(entry.path, t, texts, rec.dots, i % 2 == 1, &place, error)) return false;
        if (place.clear) break;
      }
      t.relativeX = place.relativeX;
      t.relativeY = place.relativeY;
      t.colorTxt = place.colour;
      rec.labels.append(t);
    }
    doc.pictures.append(rec);
  }
  // A fixed date: the generator makes the same atlas on every run.
  const QDateTime created(QDate(2024, 1, 15), QTime(9, 30, 0));
  QString detail;
  if (DotDataFile::saveFile(path, doc, created, &detail) != DotDataFile::SaveStatus::Ok) {
    *error = path + ": " + detail;
    return false;
  }
  return true;
}

}  // namespace DemoAtlas
