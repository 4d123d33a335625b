#pragma once

#include <QColor>
#include <QString>

// Fixed anatomy knowledge shared across the system: categories, their colours, orientation
// stepping, the legacy table names, two small look-ups and the editing-mode flag.
namespace SpecificMethods {
// The editing ("omnipotent") mode; off when the program starts.
inline bool omnipotent = false;

// Category number 7..18 (19 answers as Muscle, 20 as Bone; others black / empty).
QColor rcTypeNum2Color(qint64 categoryNumber);
QColor rcTypeNum2ColorOpp(qint64 categoryNumber);
QString rsTableNum2Name(qint64 categoryNumber);
// 7..18 for the twelve category names, 0 for any other text.
qint64 rjTypeName2Num(const QString& categoryName);

// The orientation code (1..8) after an adjustment (1 clockwise, 2 anticlockwise,
// 3 left-right mirror, 4 top-bottom mirror) of the picture as shown; 0 for an impossible value.
qint64 Reorient(qint64 originalOrientation, qint64 adjustment);

// Biography of a historical person and note of a foreign word, by the id text of a list row.
QString rsHisPersonBio(const QString& personID);
QString rsForeignNote(const QString& wordID);
// The same by an id already read as an integer, bound as one.
QString rsHisPersonBio(qint64 personID);
QString rsForeignNote(qint64 wordID);

// Names of a legacy per-category table and its columns; numbers outside 7..18 are refused
// with a message and leave the outputs as they were.
void getFieldNamesFromTableNum(qint64 categoryNumber, QString& tableName, QString& idField,
                               QString& field48, QString& field24, QString& field16,
                               QString& field08, QString& field02, QString& upField,
                               QString& dnField, QString& descField);
void get48_24_16FieldNamesFromTableNum(qint64 categoryNumber, QString& tableName, QString& idField,
                                       QString& field48, QString& field24, QString& field16);

// True when an information window is open; never creates one.
bool informationWindowExists();
}  // namespace SpecificMethods
