// The terminology sheet: the synonym and full-list rules, the names by interface language, and
// the sheet itself.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "info/TermRules.h"
#include "info/winTerAna.h"
#include "support/TestSupport.h"

namespace {
// The text behind the first semicolon is kept as it stands, after "Synonym: ". "A; B; C" leaves "
// B; C" with its blank, hence two blanks in the result, while "A;B" gives one. "A;" leaves nothing
// but still gets the label; without a semicolon the result is empty.
TEST(TermRules, SynonymRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"A; B; C", "Synonym:  B; C"}, {"A;B", "Synonym: B"}, {"A;", "Synonym: "}, {"A", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(TermRules::synonymRule(in), out) << in;
}

TEST(TermRules, FullListRule) {
  const QString pad70 = QString(66, 'x');  // with "A/B" and one more it is 70
  EXPECT_EQ(TermRules::fullListRule("A/B"), "A/B");
  // Without a slash there is no list to show and the result is empty.
  EXPECT_EQ(TermRules::fullListRule("A, B"), "");
  EXPECT_EQ(TermRules::fullListRule(pad70 + "A/B0"), pad70 + "A/B0");        // 70 characters
  EXPECT_EQ(TermRules::fullListRule(pad70 + "A/B/C"), pad70 + "A / B / C");  // 71
  // A tilde stands for a slash that must stay tight: in this text of 71 characters the real slash
  // gets blanks and the tilde becomes a bare "/".
  EXPECT_EQ(TermRules::fullListRule(pad70 + "A~B/C"), pad70 + "A/B / C");
}

// The gaps matter to the tests: there is no French name, the Spanish name has no synonym, and the
// Japanese full list equals the Japanese name.
oneAnaObjRecord names() {
  oneAnaObjRecord r;
  r.aoEnglishPreferOnly = "Auditory tube";
  r.aoEnglish = "Auditory tube; Eustachian tube";
  r.aoEnglishAll = "Auditory tube/Eustachian tube/Pharyngotympanic tube";
  r.aoLatinPreferOnly = "Tuba auditiva";
  r.aoLatin = "Tuba auditiva; Tuba auditoria";
  r.aoLatinAll = "Tuba auditiva/Tuba auditoria";
  r.aoSpanish = "Trompa auditiva";
  r.aoSpanishAll = "Trompa auditiva/Trompa de Eustaquio";
  r.aoJapanese = QString::fromUtf8("耳管");
  r.aoJapaneseAll = QString::fromUtf8("耳管");
  return r;
}

TEST(TermRules, UpperHalfByLanguage) {
  const oneAnaObjRecord r = names();
  // The second argument is the interface language; these tests use 0 for English, 1 for Spanish, 2
  // for Japanese and 3 for French.
  const TermRules::Texts en = TermRules::compute(r, 0);
  EXPECT_EQ(en.engPO, "Auditory tube");
  EXPECT_EQ(en.engSyn, "Synonym:  Eustachian tube");
  EXPECT_EQ(en.engFull, r.aoEnglishAll);
  const TermRules::Texts es = TermRules::compute(r, 1);
  EXPECT_EQ(es.engPO, "Trompa auditiva");
  EXPECT_EQ(es.engSyn, "");
  EXPECT_EQ(es.engFull, r.aoSpanishAll);
  // No French name: the English texts with their synonym line.
  const TermRules::Texts fr = TermRules::compute(r, 3);
  EXPECT_EQ(fr.engPO, en.engPO);
  EXPECT_EQ(fr.engSyn, en.engSyn);
  // A Japanese full list equal to the name is blank.
  const TermRules::Texts ja = TermRules::compute(r, 2);
  EXPECT_EQ(ja.engPO, r.aoJapanese);
  EXPECT_EQ(ja.engFull, "");
  // For an unknown language upperSet stays false, which tells the caller that there are no upper
  // texts to use.
  EXPECT_FALSE(TermRules::compute(r, 7).upperSet);
  // The Latin half does not depend on the language, not even on the unknown 9.
  for (qint64 language : {0, 1, 2, 3, 9}) {
    const TermRules::Texts t = TermRules::compute(r, language);
    EXPECT_EQ(t.latPO, "Tuba auditiva");
    EXPECT_EQ(t.latSyn, "Synonym:  Tuba auditoria");
    EXPECT_EQ(t.latFull, r.aoLatinAll);
  }
}

// The sheet takes its names from the record and its language from recentMemory, so a test changes
// either one before the sheet is created.
class TerAnaTest : public testing::Test {
 protected:
  void SetUp() override {
    App::instance()->recentMemory = std::make_shared<ReadWriteMemory>();
    record = names();
    AppWindows::hooks().chosenObjectRecord = [this] { return record; };
    AppWindows::hooks().rsLanguageAppropriate48 = [] { return QString("Tube && canal"); };
    winTerAna::install();
  }
  // The sheet is deleted while its hooks and recentMemory still exist. The hooks are cleared next,
  // as one of them holds this fixture's address.
  void TearDown() override {
    if (winTerAna::exists()) delete winTerAna::instance();
    AppWindows::hooks().chosenObjectRecord = nullptr;
    AppWindows::hooks().rsLanguageAppropriate48 = nullptr;
    App::instance()->recentMemory.reset();
  }
  oneAnaObjRecord record;
};

TEST_F(TerAnaTest, TheSheetShowsTheNamesAndClosesWithDone) {
  AppWindows::hooks().showTerAna();
  ASSERT_TRUE(winTerAna::exists());
  winTerAna* s = winTerAna::instance();
  EXPECT_EQ(s->windowTitle(), "Terminologia Anatomica: Tube && canal");
  EXPECT_EQ(s->stEngPO->text(), "Auditory tube");
  EXPECT_EQ(s->stLatSyn->text(), "Synonym:  Tuba auditoria");
  EXPECT_EQ(s->pos(), QPoint(20, 150));
  EXPECT_EQ(s->stEngPO->font().pixelSize(), 13);
  // Done destroys the sheet, so s must not be used after this call.
  s->pbOK_Action();
  EXPECT_FALSE(winTerAna::exists());
}

// Characters outside the Basic Multilingual Plane count once each, as any other.
TEST_F(TerAnaTest, FullListsAreMeasuredInCharacters) {
  const QString pad = QString::fromUtf8("\xF0\x9D\x94\xB8").repeated(66);     // 132 UTF-16 units
  // Counted in UTF-16 units the first text would be 132 + 4 = 136 long and would wrongly get
  // blanks around its slash.
  const std::pair<QString, QString> cases[] = {{pad + "A/B0", pad + "A/B0"},  // 70 characters
                                               {pad + "A/B/C", pad + "A / B / C"}};  // 71
  for (const auto& [stored, shown] : cases) {
    record.aoEnglishAll = stored;
    record.aoLatinAll = stored;
    AppWindows::hooks().showTerAna();
    ASSERT_TRUE(winTerAna::exists());
    winTerAna* s = winTerAna::instance();
    EXPECT_EQ(s->stEngFull->text(), shown);
    EXPECT_EQ(s->stLatFull->text(), shown);
    // Closing the sheet makes the next case build a new one from the changed record.
    s->pbOK_Action();
  }
}

TEST_F(TerAnaTest, JapaneseDrawsTheUpperNamesLarger) {
  App::instance()->recentMemory->languageChosen = 2;
  // With no Japanese name the English one is shown, yet the size still follows the chosen
  // language: 16 pixels for the name and the full list, 13 for the synonym line.
  record.aoJapanese.clear();
  winTerAna* s = winTerAna::instance();
  EXPECT_EQ(s->stEngPO->text(), "Auditory tube");
  EXPECT_EQ(s->stEngPO->font().pixelSize(), 16);
  EXPECT_EQ(s->stEngFull->font().pixelSize(), 16);
  EXPECT_EQ(s->stEngSyn->font().pixelSize(), 13);
}

TEST_F(TerAnaTest, AnUnknownLanguageLeavesTheDesignTexts) {
  App::instance()->recentMemory->languageChosen = 9;
  winTerAna* s = winTerAna::instance();
  // The upper label keeps its placeholder from the design, while the Latin one below is filled as
  // usual.
  EXPECT_EQ(s->stEngPO->text(), "EngPreferOnly");
  EXPECT_EQ(s->stLatPO->text(), "Tuba auditiva");
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
}
}  // namespace
