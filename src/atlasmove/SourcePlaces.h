#pragma once

#include <QString>

#include "atlasmove/ItemIdentity.h"
#include "atlasmove/SupportMoveRecord.h"

// Where the sources of a move lie, for a record read where the viewer may run in other folders
// than it was written in: a copied or moved home, another application folder, or a record of an
// earlier form, which names no folders at all. A source is taken in the folders the viewer runs
// in now only where an item of the move from the same folder is found there; the place the record
// was written with only by a record of this very support folder, and only where an item of the
// move from there still is, or inside the folders the viewer runs in now. Any other source is left
// alone: nothing is put back into it or removed from it, and what cannot go back elsewhere is kept
// visibly.
namespace SourcePlaces {
// Settles the places of the record's sources, reading what items hold once into contents.
void resolve(const QString& folder, SupportMoveRecord::Record& record,
             ItemIdentity::Contents* contents);
// True when path lies in the support folder, the folder holding the application or the home.
bool insideNow(const QString& path);
// Why nothing is put back into or removed from the entry's source, as a clause.
QString aloneClause(const SupportMoveRecord::Entry& e);
}  // namespace SourcePlaces
