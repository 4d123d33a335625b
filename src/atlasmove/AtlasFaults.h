#pragma once

#include <QString>
#include <QStringList>

#include "database/DatabaseMethods.h"

// Why a database file or a delivered pair is no atlas to take in, as sentences naming what they
// speak of; the same checks a delivery beside the application, Locate and the opening make.
namespace AtlasFaults {
// Why a delivered or located database file cannot be taken in, as a sentence naming it; empty
// when it can: a regular file (no link) that passes the database check, read whole (SQLite's
// quick check finds nothing damaged), with nothing but regular files among what SQLite keeps
// beside it, so that they can go with it. With Check::Schema, its pages are not all read: the
// check of an atlas already taken in.
QString databaseFault(const QString& path,
                      DatabaseMethods::Check check = DatabaseMethods::Check::Whole);
// The sentence that tells a fault of the database check (a clause) about the file at path.
QString faultSentence(const QString& path, const QString& fault);
// The clause of that check for a path too long for the system to look it up at all.
QString lookUpFault();
// The first of paths the system cannot look up, its path being too long; empty when it looks
// each of them up, there or not.
QString pathTooLongToLookUp(const QStringList& paths);
// The sentence that tells lookUpFault about that path; empty when there is none.
QString tooLongToLookUp(const QStringList& paths);
// Why a delivered pair cannot be taken in; empty when it can: the database passes
// databaseFault, and the image folder is a real folder holding a folder for every series the
// database lists. With Check::InUse, whether the atlas in use is whole: its database an atlas
// SQLite opens, whatever its journal or log holds, and a folder for every series it lists.
QString deliveryFault(const QString& database, const QString& images,
                      DatabaseMethods::Check check = DatabaseMethods::Check::Whole);
}  // namespace AtlasFaults
