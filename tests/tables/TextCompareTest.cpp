/*
 * Checks that text comparison ignores letter case, accented letters included, and that equal
 * agrees with compare.
 */
#include <gtest/gtest.h>

#include "tables/TextCompare.h"

TEST(TextCompare, IgnoresLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Apple", "apple", 0},     {"a.png", "B.png", -1}, {"b.png", "A.png", 1},
      {"s01_010", "s01_009", 1}, {"", "a", -1},          {"ÉCOLE", "école", 0},
  };
  for (const Case& c : cases) {
    const int r = TextCompare::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    // Reduces the result to -1, 0 or 1, as the size of a nonzero result carries no meaning.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(TextCompare::equal(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.sign == 0);
  }
}
