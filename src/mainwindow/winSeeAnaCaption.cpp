// The picture's caption and headings in the main window.
//
// Each area remembers the picture it was filled for. After a change of picture an edited area
// is stored in that picture before it is emptied, so an edit never reaches another picture.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/AppWindows.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "common/ShownText.h"
#include "database/SpecificMethods.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
// The values tell commitArea which text of a record to write; fieldOf takes any value other than
// Head1 and Head2 as the caption.
enum Field { Head1, Head2, Caption };
// The caption area's height while the pointer is not in it.
constexpr int kCaptionRestHeight = 50;

QString& fieldOf(PictInfo& p, int field) {
  return field == Head1 ? p.pictHead1 : field == Head2 ? p.pictHead2 : p.pictCaption;
}

// The record of a picture of the pane; OutOfBoundsException for an index outside the series.
PictInfo& recordAt(AnaCanvas& pane, int index) {
  if (index < 0 || index >= pane.aPictInfo.size() || !pane.aPictInfo.at(index))
    throw OutOfBoundsException(QStringLiteral("No picture %1 in the series.").arg(index));
  return *pane.aPictInfo[index];
}

// Runs a handler's body and turns a RuntimeException into a message box with the given text. Other
// exception types pass through, and whatever the body changed before it threw stays changed.
void messageOnFailure(const char* text, const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox(QString::fromLatin1(text));
  }
}
}  // namespace

// setPlainText emits textChanged just as typing does. The flag is up around it so that
// bindAreaOnTyping can tell text put in by code from an edit by the user.
void winSeeAna::setAreaText(QPlainTextEdit* area, const QString& text) {
  fillingAreas_ = true;
  ShownText::wrapFor(area, text);
  area->setPlainText(text);
  fillingAreas_ = false;
}

// The first edit in an unbound area ties it to the picture shown at that moment. An area already
// bound keeps its picture, and with no picture shown the index -1 leaves it unbound.
void winSeeAna::bindAreaOnTyping(int& picture) {
  if (!fillingAreas_ && picture < 0) picture = myAnatomyCanvas->indexPictInfo;
}

// Writes the area's text to the picture it is bound to and ends the binding. The binding is
// cleared first, so a second call stores nothing until the area is bound again. An index that no
// longer fits, say 7 in a series of 5, is dropped silently.
void winSeeAna::commitArea(QPlainTextEdit* area, int& picture, int field) {
  const int bound = picture;
  picture = -1;
  // The picture may still be the shown one: a step or a new series commits before it changes.
  if (bound < 0 || bound >= myAnatomyCanvas->aPictInfo.size() ||
      !myAnatomyCanvas->aPictInfo.at(bound))
    return;
  fieldOf(*myAnatomyCanvas->aPictInfo[bound], field) = area->toPlainText();
}

void winSeeAna::commitCaptionAndHeadings() {
  commitArea(efHead1, head1Picture_, Head1);
  commitArea(efHead2, head2Picture_, Head2);
  commitArea(efCaption, captionPicture_, Caption);
}

// ---------------------------------------------------------------- headings

void winSeeAna::efHead1_MouseEnter() {
  messageOnFailure("Exception: winSeeAna efHead1 MouseEnter", [this] {
    const int index = myAnatomyCanvas->indexPictInfo;
    if (index == -1) return;
    // Only an empty area is filled, so text already standing in it is not overwritten and its
    // binding stays as it was.
    if (efHead1->toPlainText().isEmpty()) {
      setAreaText(efHead1, recordAt(*myAnatomyCanvas, index).pictHead1);
      head1Picture_ = index;
    }
  });
}

void winSeeAna::efHead2_MouseEnter() {
  messageOnFailure("Exception: winSeeAna efHead2 MouseEnter", [this] {
    const int index = myAnatomyCanvas->indexPictInfo;
    if (index == -1) return;
    if (efHead2->toPlainText().isEmpty()) {
      setAreaText(efHead2, recordAt(*myAnatomyCanvas, index).pictHead2);
      head2Picture_ = index;
    }
  });
}

void winSeeAna::efHead1_MouseExit() {
  messageOnFailure("Exception: winSeeAna efHead1 MouseExit", [this] {
    const int index = myAnatomyCanvas->indexPictInfo;
    // An area bound to another picture, or to none, must not write into the shown one. After the
    // store the binding stays, so a later commit writes the area's text again.
    if (index == -1 || head1Picture_ != index) return;
    const QString text = efHead1->toPlainText();
    recordAt(*myAnatomyCanvas, index).pictHead1 = text;
    // headOne is kept in step with the record because displayAnatomyObject48 shows it as the name
    // when no anatomy object is chosen.
    headOne = text;
    stChosenDotAnaEng->setText(text);
  });
}

void winSeeAna::efHead2_MouseExit() {
  messageOnFailure("Exception: winSeeAna efHead2 MouseExit", [this] {
    const int index = myAnatomyCanvas->indexPictInfo;
    if (index == -1 || head2Picture_ != index) return;
    const QString text = efHead2->toPlainText();
    recordAt(*myAnatomyCanvas, index).pictHead2 = text;
    headTwo = text;
    stChosenDotAnaLat->setText(text);
  });
}

void winSeeAna::cbShowHead_Action() {
  messageOnFailure("Exception: winSeeAna cbShowHead Action", [this] {
    if (cbShowHead->isChecked()) {
      efHead1->setVisible(true);
      efHead2->setVisible(true);
      // The texts come from headOne and headTwo, not from the record. Binding both areas to the
      // shown index lets the exit handlers and the next commit store them there.
      setAreaText(efHead1, headOne);
      setAreaText(efHead2, headTwo);
      head1Picture_ = head2Picture_ = myAnatomyCanvas->indexPictInfo;
    } else {
      efHead1->setVisible(false);
      efHead2->setVisible(false);
    }
  });
}

void winSeeAna::headsAfterPictureChange() {
  messageOnFailure("Exception: winSeeAna headsAfterPictureChange", [this] {
    // commitArea goes by the index bound to the area, not by indexPictInfo, which may already
    // point to the new picture. It has to read the area before setAreaText empties it.
    commitArea(efHead1, head1Picture_, Head1);
    setAreaText(efHead1, {});
    commitArea(efHead2, head2Picture_, Head2);
    setAreaText(efHead2, {});
  });
}

// ---------------------------------------------------------------- caption

void winSeeAna::efCaption_MouseEnter() {
  messageOnFailure("Exception: winSeeAna efCaption MouseEnter", [this] {
    const int index = myAnatomyCanvas->indexPictInfo;
    if (index == -1) return;
    if (efCaption->toPlainText().isEmpty()) {
      setAreaText(efCaption, recordAt(*myAnatomyCanvas, index).pictCaption);
      captionPicture_ = index;
    }
    // A caption of 51 characters or more opens the area to a height of 400, while one of 50 leaves
    // the height alone. The text is set again after the resize.
    if (efCaption->toPlainText().size() > 50) {
      efCaption->resize(efCaption->width(), 400);
      setAreaText(efCaption, recordAt(*myAnatomyCanvas, index).pictCaption);
      captionPicture_ = index;
    }
  });
}

void winSeeAna::efCaption_MouseExit() {
  // The height goes back before the checks below, so the area shrinks even when there is nothing
  // to store.
  efCaption->resize(efCaption->width(), kCaptionRestHeight);
  const int index = myAnatomyCanvas->indexPictInfo;
  if (index == -1 || captionPicture_ != index) return;
  recordAt(*myAnatomyCanvas, index).pictCaption = efCaption->toPlainText();
}

void winSeeAna::efCaption_LostFocus() {}

// The rectangle uses the resting height even while the area is opened to 400, so it does not grow
// with the pointer's visit. It is empty when the area does not exist or is hidden.
QRect winSeeAna::keptClear() const {
  if (!efCaption || !efCaption->isVisibleTo(content_)) return {};
  return QRect(efCaption->pos(), QSize(efCaption->width(), kCaptionRestHeight));
}

void winSeeAna::captionAfterPictureChange() {
  // The commit comes before the caption is read below: if the bound picture is still the shown
  // one, the information window and cnvInfo then go by the edited text.
  commitArea(efCaption, captionPicture_, Caption);
  setAreaText(efCaption, {});
  const int index = myAnatomyCanvas->indexPictInfo;
  if (index == -1) return;
  const QString caption = recordAt(*myAnatomyCanvas, index).pictCaption;
  const AppWindows& h = AppWindows::hooks();
  if (SpecificMethods::informationWindowExists() && h.refreshInformCaption)
    h.refreshInformCaption(caption);
  cnvInfo->setVisible(!caption.isEmpty());
}

void winSeeAna::showCaption() {
  try {
    const int index = myAnatomyCanvas->indexPictInfo;
    QString text;
    // With no picture shown, the window is still asked for, with an empty text.
    if (index != -1) text = recordAt(*myAnatomyCanvas, index).pictCaption;
    const AppWindows& h = AppWindows::hooks();
    if (h.showInformText) h.showInformText("Caption", text, true, true);
  } catch (const RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winSeeAna showCaption", true);
  }
}
