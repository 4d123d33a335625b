#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include "canvas/DotDataFile.h"
#include "canvas/PaneGeometry.h"

// What the demo atlas generator itself says of the pictures it draws, for the tests that check
// them (kept apart: the generator's namespace shares the name of the tests' fixture).
namespace GeneratorPlan {
// Where the generator draws a series' title into the top left of its pictures, in picture
// pixels; empty where it draws none (and for a folder it never made).
QRect titleLine(const QString& seriesFolder);
// The rooms the generator places labels for: the main window at its design size with the margin
// names off and on, and a window showing the picture at its own size.
QList<PaneGeometry::Room> labelRooms(QSize picture);
// Where the generator places a label (its relative position) on a picture with these dots.
QPointF labelPlace(const QString& picturePath, const DotDataFile::DtxtRecord& label,
                   const QList<DotDataFile::DotRecord>& dots);
// What shows where on a picture of the series as the generator draws it, from the generator's own
// drawing calls: per pixel, in its low 24 bits, the uID of the object whose own paint shows there,
// 0 where none's does (the ground, tissue drawn for context, a ring's hollow: a bone's marrow, a
// lumen); a null image for a picture it never made. Where the picture adds its shapes up, as a
// radiograph does, each object drawn shows through those drawn after it: given one, the map names
// it wherever its own paint is drawn.
QImage objectMap(const QString& seriesFolder, const QString& pictureName, qint64 through = 0);
// The objects the generator lays out on a picture of the series, whether it draws them there or
// not; none for a picture it never made.
QList<qint64> objectsOn(const QString& seriesFolder, const QString& pictureName);
}  // namespace GeneratorPlan
