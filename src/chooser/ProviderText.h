#pragma once

#include <QString>

// The text of the provider and institution information of a series.
namespace ProviderText {

// CR is the single character of code 13 that joins the parts.
inline const QString CR = QStringLiteral("\r");

// The person part from last name, first name and biography.
QString personPart(const QString& last, const QString& first, const QString& bio);
// The institution part from its name and description.
QString institutionPart(const QString& name, const QString& description);
// Both parts, two empty lines between them when both are there.
QString compose(const QString& last, const QString& first, const QString& bio, const QString& name,
                const QString& description);

struct Found {
  QString last, first, bio, name, description;
};
// Reads the provider person and the institution of the series with that id from the anatomy
// database, ids bound as integers; a missing row gives empty texts.
Found lookUp(qint64 seriesID);

}  // namespace ProviderText
