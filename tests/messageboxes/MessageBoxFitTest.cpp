// Every message box fits the available area of its screen, title bar and border included, on a
// laptop's small screen at each density a desktop's scaling offers: a text taller than the screen
// scrolls within the box, its buttons lie on the screen, and a path of thousands of characters
// without a space wraps anywhere, so that each of its characters can be read. The boxes are the
// real ones, shown as the viewer shows them and dismissed as a user does. ctest runs the program
// on screens of 1280 x 720 and 960 x 540 layout pixels at 1, 1.5 and 2 screen pixels per layout
// pixel, and of 640 x 360 at 2 (MESSAGE_SCREEN, "1280x720@2" without it). MESSAGE_BOX_SHOTS, where
// set, names a folder for a picture of each box, to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cmath>
#include <functional>

#include "common/ScreenFit.h"
#include "platform/UiServices.h"
#include "support/ScreenFile.h"
#include "support/TestSupport.h"
#include "support/WindowTable.h"

namespace {

// The screen's size in layout pixels and its screen pixels per layout pixel.
struct Screen {
  QSize size;
  QByteArray scale;
};

Screen screenGiven() {
  QByteArray given = qgetenv("MESSAGE_SCREEN");
  if (given.isEmpty()) given = "1280x720@2";
  const QList<QByteArray> parts = given.split('@');
  const QList<QByteArray> sides = parts.value(0).split('x');
  return {QSize(sides.value(0).toInt(), sides.value(1).toInt()), parts.value(1, "1")};
}

[[maybe_unused]] const bool kScreen = useOffscreenScreen(
    static_cast<int>(std::ceil(screenGiven().size.width() * screenGiven().scale.toDouble())),
    static_cast<int>(std::ceil(screenGiven().size.height() * screenGiven().scale.toDouble())),
    screenGiven().scale.constData());

// What the box that was up showed, read as it showed, before the user dismissed it.
struct Seen {
  bool shown = false;
  QRect area;
  // The box's frame where it was put: its corner and the frame the viewer takes the window
  // system to draw around it.
  QRect frame;
  QSize size;
  QList<QRect> buttons;
  QStringList unreadable;
  // A scroll bar of the box shows.
  bool scrolls = false;
  QImage shot;
};

// Each line of the text, as the box lays it out, lies within what the box shows across, and its
// text area scrolls to each line; every character of the text is on a line. What is not so.
QStringList unreadable(QMessageBox* box, const QString& text) {
  QTextEdit* shown = nullptr;
  for (QTextEdit* edit : box->findChildren<QTextEdit*>())
    if (edit->isVisible() && edit->toPlainText() == text) shown = edit;
  if (!shown) return {"no text area of the box shows the text"};
  QStringList faults;
  if (!box->rect().contains(QRect(shown->mapTo(box, QPoint(0, 0)), shown->size())))
    faults << "the text area reaches past the box";
  const QWidget* view = shown->viewport();
  const QTextDocument* document = shown->document();
  const int across = view->width();
  const int scrolled = shown->horizontalScrollBar()->value();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    qsizetype onLines = 0;
    for (int n = 0; n < layout->lineCount(); ++n) {
      const QTextLine line = layout->lineAt(n);
      onLines += line.textLength();
      const qreal left = layout->position().x() + line.x() - scrolled;
      const qreal right = left + line.naturalTextWidth();
      if (left < 0 || right > across + 0.5)
        faults << QString("a line from %1 to %2 in a view %3 wide: %4")
                      .arg(left)
                      .arg(right)
                      .arg(across)
                      .arg(block.text().mid(line.textStart(), 40));
    }
    if (onLines < block.text().size())
      faults << QString("%1 of %2 characters on lines").arg(onLines).arg(block.text().size());
  }
  const QScrollBar* down = shown->verticalScrollBar();
  if (document->size().height() > view->height() + down->maximum() + 1)
    faults << QString("the text is %1 high, of which %2 can be seen")
                  .arg(document->size().height())
                  .arg(view->height() + down->maximum());
  if (down->maximum() > 0 && !down->isVisible()) faults << "the text scrolls without a scroll bar";
  return faults;
}

// Reads the message box once it is up and answers it with its OK button, as a user does.
void readAndAnswer(Seen* seen, const QString& text) {
  QTimer::singleShot(10, [seen, text] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible() || box->testAttribute(Qt::WA_DontShowOnScreen)) continue;
      seen->shown = true;
      seen->area = ScreenFit::availableArea(box);
      seen->frame = QRect(box->pos(), box->size().grownBy(ScreenFit::frameOf(box)));
      seen->size = box->size();
      for (const QScrollBar* bar : box->findChildren<QScrollBar*>())
        seen->scrolls = seen->scrolls || bar->isVisible();
      WindowTable::expectFourBorderLines(box);
      for (QAbstractButton* button : box->buttons())
        seen->buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
      seen->unreadable = unreadable(box, text);
      if (!qEnvironmentVariableIsEmpty("MESSAGE_BOX_SHOTS")) seen->shot = box->grab().toImage();
      box->button(QMessageBox::Ok)->click();
      return;
    }
    readAndAnswer(seen, text);
  });
}

// A message as the viewer words it.
struct Message {
  const char* name;
  QString text;
};

QList<Message> messages() {
  QList<Message> all;
  for (const auto& [name, text] : TestSupport::messagesHardToFit()) all.append({name, text});
  return all << Message{
             "a located atlas",
             "The file /home/user/Downloads/An atlas from the department/ZorData.sqlite was moved "
             "into "
             "the support folder /home/user/.local/share/org.divevazud.DivEvazud, with the "
             "pictures "
             "of /home/user/Downloads/An atlas from the department/Rar_Azodav. The replaced "
             "ZorData.sqlite was kept in /home/user/.local/share/org.divevazud.DivEvazud/Replaced "
             "atlas 2024-05-01 10.30.00, with its pictures. The stray ZorData.sqlite-wal and "
             "ZorData.sqlite-shm were kept there too, as they belong to the replaced database and "
             "not to the new one. Later starts leave the atlas in use alone."};
}

// How a message comes: at start-up, before any window; over the window the user works in; as a
// question in that window.
enum class Asked { AtStartUp, OverAWindow, AsAQuestion };

class MessageBoxFit : public testing::Test {
 protected:
  void SetUp() override { UiServices::setInstance(nullptr); }
  void TearDown() override { UiServices::setInstance(&TestSupport::ui()); }

  // The box the real services show for the message, read while it is up.
  Seen show(const QString& text, Asked asked) {
    Seen seen;
    // The window the user works in, in the lower right part of the screen.
    QWidget window;
    if (asked != Asked::AtStartUp) {
      const QRect area = ScreenFit::availableArea();
      window.setGeometry(QRect(area.center(), area.size() / 2 - QSize(20, 20)));
      window.show();
      window.activateWindow();
      EXPECT_TRUE(TestSupport::spinUntil([&] { return QApplication::activeWindow() == &window; }));
    }
    readAndAnswer(&seen, text);
    if (asked == Asked::AsAQuestion)
      EXPECT_TRUE(UiServices::instance().okCancel(text, &window));
    else
      UiServices::instance().messageBox(text);
    return seen;
  }
};

TEST_F(MessageBoxFit, EveryMessageBoxFitsItsScreenAndItsTextCanBeReadWhole) {
  const Screen screen = screenGiven();
  ASSERT_EQ(ScreenFit::availableArea().size(), screen.size);
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), screen.scale.toDouble());
  const std::pair<const char*, Asked> ways[] = {{"at start-up", Asked::AtStartUp},
                                                {"over a window", Asked::OverAWindow},
                                                {"as a question", Asked::AsAQuestion}};
  for (const Message& m : messages()) {
    for (const auto& [how, asked] : ways) {
      SCOPED_TRACE(std::string(m.name) + ", " + how);
      const Seen seen = show(m.text, asked);
      ASSERT_TRUE(seen.shown);
      EXPECT_TRUE(seen.area.contains(seen.frame))
          << "frame " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x"
          << seen.frame.height() << " beyond " << seen.area.width() << "x" << seen.area.height();
      for (const QRect& button : seen.buttons)
        EXPECT_TRUE(seen.area.contains(button) && seen.frame.contains(button))
            << "a button at " << button.x() << "," << button.y() << " beyond the screen";
      EXPECT_TRUE(seen.unreadable.isEmpty()) << seen.unreadable.join("\n").toStdString();
      if (!seen.shot.isNull())
        seen.shot.save(qgetenv("MESSAGE_BOX_SHOTS") + "/" +
                       QString("%1 %2.png").arg(m.name, how).replace(' ', '-'));
    }
  }
}

// A message the screen has room for keeps the box QMessageBox gives it there, its text as
// QMessageBox wraps it, without a scroll bar: a short one stays a small box.
TEST_F(MessageBoxFit, AMessageTheScreenHasRoomForKeepsItsUsualBox) {
  for (const Message& m : messages()) {
    if (QString(m.name) != "short" && QString(m.name) != "a located atlas") continue;
    SCOPED_TRACE(m.name);
    QMessageBox usual;
    usual.setText(m.text);
    usual.setTextFormat(Qt::PlainText);
    usual.setAttribute(Qt::WA_DontShowOnScreen);
    usual.show();
    const QSize usualSize = usual.size();
    usual.hide();
    const Seen seen = show(m.text, Asked::AtStartUp);
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.scrolls);
    EXPECT_EQ(seen.size.width(), usualSize.width());
    EXPECT_NEAR(seen.size.height(), usualSize.height(), 2);
  }
}

}  // namespace
