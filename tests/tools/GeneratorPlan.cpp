#include "GeneratorPlan.h"

#include "LabelColour.h"
#include "Plan.h"
#include "Renderer.h"

namespace GeneratorPlan {

QRect titleLine(const QString& seriesFolder) {
  static const DemoAtlas::AtlasPlan plan = DemoAtlas::plan();
  for (const DemoAtlas::SeriesPlan& s : plan.series)
    if (s.folder == seriesFolder) return DemoAtlas::titleLine(s);
  return {};
}

QList<PaneGeometry::Room> labelRooms(QSize picture) { return DemoAtlas::labelRooms(picture); }

QPointF labelPlace(const QString& picturePath, const DotDataFile::DtxtRecord& label,
                   const QList<DotDataFile::DotRecord>& dots) {
  DemoAtlas::LabelPlace place;
  QString error;
  if (!DemoAtlas::placeLabel(picturePath, label, {}, dots, false, &place, &error)) return {-1, -1};
  return {place.relativeX, place.relativeY};
}

}  // namespace GeneratorPlan
