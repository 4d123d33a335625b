#pragma once

// Historical persons and foreign words tied to objects (by their preferred English term), and
// the invented persons and institutions that provided the pictures.
namespace DemoPeople {

struct HistoricalPerson {
  const char* last;
  const char* first;
  const char* born;
  const char* died;
  const char* bio;         // may be empty
  const char* objects[3];  // preferred English terms; unused places are null
};

struct ForeignWord {
  const char* language;
  const char* word;
  const char* english;
  const char* note;  // may be empty
  const char* objects[2];
};

struct Provider {
  const char* last;
  const char* first;
  const char* bio;
};

struct Institution {
  const char* name;
  const char* bio;
};

extern const HistoricalPerson kPersons[];
extern const int kPersonCount;
extern const ForeignWord kWords[];
extern const int kWordCount;
extern const Provider kProviders[];
extern const int kProviderCount;
extern const Institution kInstitutions[];
extern const int kInstitutionCount;

}  // namespace DemoPeople
