#pragma once

#include <QString>

// One anatomical object as the Universal table describes it.
class oneAnaObjRecord {
 public:
  QString ao48;
  QString ao24;
  QString ao16;
  QString ao08;
  QString ao02;
  QString aoDesc;
  qint64 aoTableNum = 0;  // category number; 0 when no object is loaded
  qint64 aoUp = 0;
  qint64 aoDn = 0;
  qint64 aoForLan = 0;  // linked foreign-language words
  qint64 aoHisPer = 0;  // linked historical persons
  qint64 aoRecordID = 0;
  QString aoTableName;
  QString aoEnglish;
  QString aoEnglishPreferOnly;
  QString aoEnglishAll;
  QString aoLatin;
  QString aoLatinPreferOnly;
  QString aoLatinAll;
  qint64 aoRarity = 0;
  QString aoSpa48;
  QString aoSpa24;
  QString aoSpanish;
  QString aoSpanishAll;
  QString aoJap48;
  QString aoJapaneseAll;
  QString aoJapanese;
  QString aoFrench;
  QString aoFre24;
  QString aoFre48;
  QString aoFrenchAll;

  // The retired reader of the legacy per-category tables.
  void fillUp(qint64 tableNumber, qint64 recordID);
  // Resets every field to empty text and 0.
  void emptyAll();
  // Fills the record from the Universal row whose uID is id. A fill that fails leaves the
  // record empty, never half one object and half another.
  void fillUp_Univ(qint64 id);

  bool operator==(const oneAnaObjRecord&) const = default;
};
