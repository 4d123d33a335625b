#include "app/App.h"
#include "chooser/winChooseAna.h"
#include "help/Help.h"
#include "info/winAboutBox.h"
#include "info/winInform.h"
#include "info/winTerAna.h"

int main(int argc, char** argv) {
  // The file types are registered before the application object exists.
  if (!App::InitFileTypes()) return 1;
  App app(argc, argv);
  // The windows offer themselves to the rest of the system.
  winInform::install();
  winTerAna::install();
  winAboutBox::install();
  Help::install();
  winChooseAna::install();
  return app.run();
}
