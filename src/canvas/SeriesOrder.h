#pragma once

#include <QFileInfo>
#include <QString>
#include <QVector>

// The pictures of a series folder in display-name order: the one listing rule that every user
// of the order (the pane, the thumbnail maker, the dot-data file) shares.
namespace SeriesOrder {

struct Entry {
  int itemNum = 0;  // position in the folder's listing, from 1; every listed item counts
  QString name;     // display name: the file name with its extension
  QString path;     // absolute path at ordering time; pictures are reopened by it
};

struct Listing {
  bool folderExists = false;
  int totItem = 0;          // items the folder lists, pictures or not
  QVector<Entry> pictures;  // by display name, in the order of Int1Str1Array::SortStr1
};

// A picture: an existing file (links followed) whose extension, in any letter case, is one of
// the common image type's (FileTypesCommon::CommonImageExtensionList).
bool isPicture(const QFileInfo& item);

// The folder's items in listing order: hidden items left out, sorted by name (code points),
// so item numbers are the same every time the folder is unchanged.
QFileInfoList listItems(const QString& folder);

// Lists and orders the pictures of a folder; a missing folder gives an empty listing.
Listing order(const QString& folder);

// True when the path is a folder holding at least one picture directly.
bool containsPicture(const QString& folder);

}  // namespace SeriesOrder
