#pragma once

#include <QString>
#include <functional>

// Puts a freshly generated demo atlas into the support folder a viewer uses, where the user has
// no atlas yet, through the viewer's own code: its support folder, the lock every viewer takes as
// it moves an atlas in, and its group move with a record, so that a run cut off anywhere is
// settled by the viewer's next start as any move is. Nothing of the demo ever lies beside the
// viewer, and it never replaces anything.
namespace DemoInstall {
// Writes a whole atlas (ZorData.sqlite and Rar_Azodav) into the empty folder given; false with
// why in *error.
using Generate = std::function<bool(const QString& folder, QString* error)>;
// Hears what takes a while before it begins, a line each.
using Progress = std::function<void(const QString& line)>;

// How the folder of a run that is generating begins; what a run cut off left so is removed by
// the next.
inline constexpr const char* kWorkPrefix = ".demo-atlas-";

struct Outcome {
  // The demo atlas is the atlas in use now.
  bool inUse = false;
  // Something failed, not merely stood in the way.
  bool failed = false;
  // What was done, or why no demo atlas was put in: one line.
  QString said;
};

// Generates the demo atlas and puts it in use, for the viewer whose executable lies in
// viewerFolder, where neither the support folder nor the folder beside the viewer holds anything
// of an atlas; looked at again under the support folder's lock once it is generated. The lock is
// not held while it is generated, so a viewer started meanwhile waits for nothing. Two runs at once
// generate it once: the second waits for the first, then finds it in use.
Outcome run(const QString& viewerFolder, const Generate& generate, const Progress& progress = {});

// The command line's form of run for the viewer executable at viewer: each line goes to the
// standard error, as "demo atlas: …". 0 when the demo atlas is in use or was not wanted, 1 when
// putting it in failed.
int command(const QString& viewer, const Generate& generate);
}  // namespace DemoInstall
