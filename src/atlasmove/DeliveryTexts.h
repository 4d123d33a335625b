#pragma once

#include <QString>

// What start-up tells the user of a delivery beside the application and of what a move left
// there, each text once, so that every message says it in the same words.
namespace DeliveryTexts {
inline const QString kDatabaseWithoutImages = QStringLiteral(
    "ZorData.sqlite is found in the folder with the application, but Rar_Azodav is not. This is "
    "unexpected and needs to be rectified. The application will quit.");
inline const QString kImagesWithoutDatabase = QStringLiteral(
    "Rar_Azodav is found in the folder with the application, but ZorData.sqlite is not. This is "
    "unexpected and needs to be rectified. The application will quit.");

inline const QString kDeliveryRefused =
    QStringLiteral("The atlas delivered beside the application was not taken in: %1");
inline const QString kNothingMoved = QStringLiteral(" Nothing was moved.");
inline const QString kAppFolderTooLong = QStringLiteral(
    "No atlas delivered beside the application can be looked for, as the path of the "
    "application's own folder is too long for the system to give it. Nothing was moved.");
// Where nothing of a delivery is seen beside the application, as the path of one of its items
// (%1) is too long for the system to look it up.
inline const QString kBesideOutOfReach = QStringLiteral(
    "Whether an atlas was delivered beside the application cannot be looked up, as the path %1 "
    "is too long for the system to look it up. Nothing was moved.");
// What the user does about a path too long, told after kAppFolderTooLong and kBesideOutOfReach,
// and after a delivery not taken in as its path is too long.
inline const QString kShorterFolder = QStringLiteral(
    " To have an atlas delivered beside the application taken in, put the application in a "
    "folder of a shorter path.");
inline const QString kDeliveryNotMoved = QStringLiteral(
    "The atlas delivered beside the application was not taken in, as moving it failed: %1.");
inline const QString kDeliveryRefusedEarlier = QStringLiteral(
    "The atlas delivered beside the application was not taken in at an earlier start, as %1. It "
    "stays beside the application, and later starts leave it there until it is delivered anew.");
inline const QString kDeliveryStays = QStringLiteral(" It stays beside the application.");
inline const QString kInUseStays = QStringLiteral(" The atlas in use stays as it is.");
inline const QString kLeftBeside = QStringLiteral(
    "Later starts leave what stays beside the application alone, as its database is now the one "
    "in use.");
inline const QString kCannotWriteBeside = QStringLiteral(
    "The atlas delivered beside the application, %1, lies where it cannot be removed (%2), so it "
    "stays there as delivered, and its copy is now the atlas in use. Later starts leave both "
    "alone until the delivery changes.");
// Told after what settling a cut move did, when the same start then took a delivery in.
inline const QString kThenTakenIn = QStringLiteral(
    " This start then took in the atlas delivered beside the application, which is now the atlas "
    "in use.");
inline const QString kReplacedKept = QStringLiteral(
    "The atlas delivered beside the application replaced the one in use. The replaced one was "
    "kept in %1");
inline const QString kAnotherViewer = QStringLiteral(
    "Another viewer is still moving an atlas into the support folder %1, so this one leaves %2 "
    "alone and goes on with the support folder as it is.");
inline const QString kAtlasBeside = QStringLiteral("the atlas beside the application");
inline const QString kItsLastMove = QStringLiteral("its last move");
inline const QString kRemoveLockEntry = QStringLiteral(
    " Remove it, so that a move into the support folder can be locked against another viewer's "
    "on every kind of disk.");
inline const QString kCutMoveUnlocked = QStringLiteral(
    "The last move into the support folder %1 was cut off, and it cannot be put right now, as the "
    "folder cannot be locked against another move: %2. Nothing was changed; the next start tries "
    "again.");
// A half of a delivery a cut move brought in, kept with what that move left, or not.
inline const QString kHalfKeptWithMove = QStringLiteral(
    "%1 lay beside the application without the rest of its delivery, which the cut move kept in "
    "%2, so it was kept there with it, as %3.");
inline const QString kHalfNotKeptWithMove = QStringLiteral(
    "%1 lay beside the application without the rest of its delivery, which the cut move kept in "
    "%2; it could not be kept there with it (%3), so it stays where it is.");
inline const QString kBesideTheApplication = QStringLiteral(" (beside the application)");

// What stays beside the application of a delivery part of which went, kept in a folder of its
// own (%1) under its names (%2).
inline const QString kRestKept = QStringLiteral(
    "What stays beside the application of the delivery, part of which went, is kept in %1: %2. "
    "It is no whole atlas, and no start takes it for one; keep what you need of it, and remove "
    "the folder by hand.");
// The same of what a removal cut off left there, when no record tells what of it went.
inline const QString kRestKeptUnproven = QStringLiteral(
    "What lay beside the application of a delivery whose removal was cut off at an earlier start "
    "is kept in %1: %2. Part of it may have gone, so no start takes it for a delivery; keep what "
    "you need of it, and remove the folder by hand, or deliver the atlas anew to have it taken "
    "in.");
// Where it could not be kept so: what could not be made or moved (%1), why (%2), and what stays
// under the delivery's names (%3, with %4 "stays" or "stay").
inline const QString kRestNotKept = QStringLiteral(
    "What stays beside the application of the delivery could not be kept in a folder of its own "
    "(%1: %2), so %3 %4 there. It is no whole atlas, so later starts leave it alone; it may be "
    "removed by hand.");

// What a removal cut off at an earlier start left under private names beside the application,
// of a delivery no record tells of any more.
// What went back under its own name, now at %1: one item, or more.
inline const QString kPutBackOne = QStringLiteral(
    "A removal cut off at an earlier start had given %1 the name the viewer gives what it "
    "removes; it is back under its own name now, as no copy proves that it may go.");
inline const QString kPutBackMany = QStringLiteral(
    "A removal cut off at an earlier start had given %1 the names the viewer gives what it "
    "removes; they are back under their own names now, as no copy proves that they may go.");
// What could not, as its name was taken, and where it is kept (%1).
inline const QString kPutBeside = QStringLiteral(
    "What such a removal had left under a private name whose own name is taken is kept as %1.");
// What stays under private names beside the application after the start (%1), with %2 "it
// stays" or "they stay".
inline const QString kPrivateLeft = QStringLiteral(
    "A removal cut off at an earlier start left %1 beside the application under the name the "
    "viewer gives what it removes, and this start did not finish it, so %2 so.");
}  // namespace DeliveryTexts
