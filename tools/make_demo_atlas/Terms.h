#pragma once

#include <QList>
#include <QString>

// The anatomical terms of the demo atlas, one table per category. Terms are real anatomy;
// the body extents use the atlas's scale: 0 (crown) to 120 (sole) down the body, 130 (shoulder)
// to 190 (finger tips) down the arm.
namespace DemoTerms {

struct Term {
  const char* english;      // the preferred English term
  const char* englishMore;  // further English terms, "/" between them, or ""
  const char* latin;        // the preferred Latin term
  const char* latinMore;    // further Latin terms, "/" between them, or ""
  const char* spanish;      // "" where the atlas has no Spanish name
  const char* japanese;
  const char* french;
  int rarity;  // 1 common, 2 rare, 3 bizarre
  int up;
  int dn;
  const char* desc;
};

struct Category {
  int number;  // 7..18
  const Term* terms;
  int count;
};

// Category tables, each in its own source file.
Category muscles();       // 7
Category tendons();       // 8
Category fasciae();       // 9
Category bones();         // 10
Category joints();        // 11
Category nerves();        // 12
Category arteries();      // 13
Category veins();         // 14
Category ducts();         // 15
Category solidOrgans();   // 16
Category cavityOrgans();  // 17
Category spaces();        // 18

// All twelve, in category order.
QList<Category> allCategories();

// An object's id: its category times 100 plus its place in the table, from 1, so ids stay
// stable while tables only grow at their ends.
inline int objectId(int category, int index) { return category * 100 + index + 1; }

}  // namespace DemoTerms
