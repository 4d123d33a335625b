#pragma once

#include "chooser/winChooseAna.h"
#include "help/Help.h"
#include "info/winAboutBox.h"
#include "info/winInform.h"
#include "info/winTerAna.h"
#include "inspector/Inspector.h"
#include "mainwindow/winSeeAna.h"

// Every window offers itself to the rest of the system through the application's hooks; the
// viewer does this before its run, and so does anything that runs the viewer's windows.
inline void installWindows() {
  winSeeAna::install();
  winInform::install();
  winTerAna::install();
  winAboutBox::install();
  Help::install();
  winChooseAna::install();
  Inspector::install();
}
