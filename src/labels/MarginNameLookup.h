#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The margin name of an anatomical object: its short name in the interface language, read
// from the Universal table. The anatomy database is read-only for the whole run, so each
// object's names are read once and kept. What goes wrong (a missing or doubled record, a
// failed read) is gathered for the caller to show after its build, each record's once.
class MarginNameLookup {
 public:
  // The name of record id for language 0 English, 1 Spanish, 2 Japanese, 3 French; empty for
  // any other language. A language's own column falls back to u24, and that to the first 24
  // characters of u48.
  QString getAna24_Univ(qint64 recordID, qint64 language);

  // Messages gathered since the last call, oldest first.
  QStringList takeMessages();
  // Forgets the names read so far (measurements of the first build).
  void forgetNames() { cache_.clear(); }
  // Number of reads of the database so far.
  qint64 reads() const { return reads_; }

 private:
  struct Names {
    QString u48, u24, uSpa24, uJap, uFre24;
  };
  Names namesOf(qint64 recordID);
  void report(qint64 recordID, const QString& message);

  QHash<qint64, Names> cache_;
  QSet<qint64> reported_;
  QStringList pending_;
  qint64 reads_ = 0;
};
