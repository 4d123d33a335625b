// Every window moved to a screen of another density and back keeps its size in layout pixels.
#include <QGuiApplication>
#include <QScreen>

#include "support/TwoScreens.h"
#include "support/WindowTable.h"

using WindowTable::WindowsTest;

TEST_F(WindowsTest, EveryWindowKeepsItsSizeOnAScreenOfAnotherDensity) {
  QScreen* plain = screenNamed("plain");
  QScreen* dense = screenNamed("dense");
  ASSERT_TRUE(plain && dense);
  ASSERT_EQ(dense->devicePixelRatio(), 2 * plain->devicePixelRatio());
  eachWindow([&](const WindowTable::Case&, QWidget* window) {
    moveOnto(*window, plain);
    ASSERT_EQ(window->screen(), plain);
    const QSize size = window->size();
    for (QScreen* screen : {dense, plain}) {
      SCOPED_TRACE(("on " + screen->name()).toStdString());
      moveOnto(*window, screen);
      ASSERT_EQ(window->screen(), screen);
      // The window is put back after the screen's own handling of the move.
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(window->size(), size);
      EXPECT_GE(window->width(), window->minimumWidth());
      EXPECT_GE(window->height(), window->minimumHeight());
      WindowTable::expectWithinReach(window);
    }
  });
}
