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
inline const QString kDeliveryNotMoved = QStringLiteral(
    "The atlas delivered beside the application was not taken in, as moving it failed: %1.");
inline const QString kDeliveryRefusedEarlier = QStringLiteral(
    "The atlas delivered beside the application was not taken in at an earlier start, as %1. It "
    "stays beside the application, and later starts leave it there until it is delivered anew.");
inline const QString kDeliveryStays = QStringLiteral(" It stays beside the application.");
inline const QString kPrivateNamed = QStringLiteral(
    " lies under the name the viewer gives what it removes, left by a removal cut off at an "
    "earlier start, so the delivery may lack what that removal took. It stays beside the "
    "application; deliver the atlas anew to have it taken in.");
inline const QString kInUseStays = QStringLiteral(" The atlas in use stays as it is.");
inline const QString kLeftBeside = QStringLiteral(
    "Later starts leave what stays beside the application alone, as its database is now the one "
    "in use.");
inline const QString kCannotWriteBeside = QStringLiteral(
    "The atlas delivered beside the application, %1, lies where it cannot be removed (%2), so it "
    "stays there as delivered, and its copy is now the atlas in use. Later starts leave both "
    "alone until the delivery changes.");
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
}  // namespace DeliveryTexts
