// The picture's caption and headings in the main window.
#include "MainWindowFixture.h"

namespace {
class MainWindowCaption : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    fakeSeries(3);
    informs.clear();
    AppWindows::hooks().showInformText = [this](const QString& title, const QString& text,
                                                bool /*clearRecordIDs*/, bool modal) {
      informs.append({title, text, modal});
    };
  }
  // The series side's change of picture, as far as the caption and headings see it.
  void changePicture(int index) {
    w->myAnatomyCanvas->indexPictInfo = index;
    w->headOne = record(index).pictHead1;
    w->headTwo = record(index).pictHead2;
    w->captionAfterPictureChange();
    w->headsAfterPictureChange();
  }
  struct Inform {
    QString title, text;
    bool modal;
  };
  QList<Inform> informs;
};
}  // namespace

TEST_F(MainWindowCaption, ACaptionOver50CharactersOpensTheAreaTall) {
  const QString fifty(50, QChar('c'));
  record(0).pictCaption = fifty;
  w->efCaption_MouseEnter();
  EXPECT_EQ(w->efCaption->toPlainText(), fifty);
  EXPECT_EQ(w->efCaption->height(), 50);
  w->efCaption_MouseExit();
  w->efCaption->clear();
  record(0).pictCaption = fifty + "d";
  w->efCaption_MouseEnter();
  EXPECT_EQ(w->efCaption->height(), 400);
  EXPECT_EQ(w->efCaption->toPlainText(), fifty + "d");
  EXPECT_EQ(w->efCaption->width(), 155);
  // Leaving brings the resting height back and stores the text.
  w->efCaption->setPlainText("Edited");
  w->efCaption_MouseExit();
  EXPECT_EQ(w->efCaption->height(), 50);
  EXPECT_EQ(record(0).pictCaption, "Edited");
}

TEST_F(MainWindowCaption, HeadingsFillOnEnteringAndStoreOnLeaving) {
  record(0).pictHead1 = "First";
  w->efHead1_MouseEnter();
  EXPECT_EQ(w->efHead1->toPlainText(), "First");
  w->efHead1->setPlainText("Changed");
  w->efHead1_MouseEnter();  // an area that holds text is not refilled
  EXPECT_EQ(w->efHead1->toPlainText(), "Changed");
  w->efHead1_MouseExit();
  EXPECT_EQ(record(0).pictHead1, "Changed");
  EXPECT_EQ(w->headOne, "Changed");
  EXPECT_EQ(w->stChosenDotAnaEng->text(), "Changed");
  // Emptied: an empty heading is stored too.
  w->efHead2_MouseEnter();
  w->efHead2->clear();
  w->efHead2_MouseExit();
  EXPECT_EQ(record(0).pictHead2, "");
  EXPECT_EQ(w->stChosenDotAnaLat->text(), "");
}

TEST_F(MainWindowCaption, APictureChangeStoresAnEditInItsOwnPicture) {
  record(0).pictHead1 = "Zero one";
  record(0).pictCaption = "Zero caption";
  record(1).pictHead1 = "One one";
  record(1).pictCaption = "One caption";
  // The pointer rests in the areas while the picture changes under it.
  w->efHead1_MouseEnter();
  w->efCaption_MouseEnter();
  w->efHead1->setPlainText("Zero edited");
  w->efCaption->setPlainText("Zero caption edited");
  changePicture(1);
  EXPECT_TRUE(w->efHead1->toPlainText().isEmpty());
  EXPECT_TRUE(w->efCaption->toPlainText().isEmpty());
  w->efHead1_MouseExit();
  w->efCaption_MouseExit();
  EXPECT_EQ(record(0).pictHead1, "Zero edited");
  EXPECT_EQ(record(0).pictCaption, "Zero caption edited");
  EXPECT_EQ(record(1).pictHead1, "One one");
  EXPECT_EQ(record(1).pictCaption, "One caption");
  // Entering afterwards shows the new picture's texts.
  w->efHead1_MouseEnter();
  EXPECT_EQ(w->efHead1->toPlainText(), "One one");
}

TEST_F(MainWindowCaption, TheInformationSpotFollowsTheCaption) {
  record(1).pictCaption = " ";
  changePicture(1);
  EXPECT_FALSE(w->cnvInfo->isHidden());
  changePicture(2);
  EXPECT_TRUE(w->cnvInfo->isHidden());
}

TEST_F(MainWindowCaption, ShowHeadFillsBothAreasFromTheWindowsCopies) {
  w->headOne = "H1";
  w->headTwo = "H2";
  w->efHead1->setPlainText("old");
  w->cbShowHead->setChecked(true);
  w->cbShowHead_Action();
  EXPECT_FALSE(w->efHead1->isHidden());
  EXPECT_EQ(w->efHead1->toPlainText(), "H1");
  EXPECT_EQ(w->efHead2->toPlainText(), "H2");
  w->cbShowHead->setChecked(false);
  w->cbShowHead_Action();
  EXPECT_TRUE(w->efHead1->isHidden());
  EXPECT_TRUE(w->efHead2->isHidden());
}

TEST_F(MainWindowCaption, WithoutASeriesNothingIsStored) {
  w->myAnatomyCanvas->indexPictInfo = -1;
  w->efHead1->setPlainText("typed");
  w->efHead1_MouseExit();
  EXPECT_TRUE(w->headOne.isEmpty());
  w->efCaption->resize(155, 400);
  w->efCaption_MouseExit();
  EXPECT_EQ(w->efCaption->height(), 50);
  w->showCaption();
  ASSERT_EQ(informs.size(), 1);
  EXPECT_EQ(informs[0].title, "Caption");
  EXPECT_TRUE(informs[0].text.isNull());  // the window keeps its text
  EXPECT_TRUE(informs[0].modal);
}

TEST_F(MainWindowCaption, AChangeOfPictureOpensNoInformationWindow) {
  QList<std::pair<QString, QString>> replaced;
  AppWindows::hooks().refreshInformCaption = [&](const QString& x) {
    replaced.append({"Caption", x});
  };
  // Only an open information window takes the new caption; none is open here.
  record(1).pictCaption = "Second";
  changePicture(1);
  EXPECT_TRUE(replaced.isEmpty());
}
