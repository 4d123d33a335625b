#pragma once

#include <QString>

// The product's fixed texts shown by the information and About windows.
namespace ProductInfo {
inline const QString kHomePage = QStringLiteral("https://divevazud.org/");
inline const QString kReleaseDates =
    QStringLiteral("April 01, 2022 (Prior - April 15, 2021; September 01, 2012)");
inline const QString kAuthor = QStringLiteral("The DivEvazud authors");
inline const QString kEmailOne = QStringLiteral("authors@divevazud.org");
inline const QString kEmailTwo = QStringLiteral("support@divevazud.org");
inline const QString kHandle = QStringLiteral("@divevazud");
}  // namespace ProductInfo
