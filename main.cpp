#include "app/App.h"
#include "chooser/winChooseAna.h"

int main(int argc, char** argv) {
  // The file types are registered before the application object exists.
  if (!App::InitFileTypes()) return 1;
  App app(argc, argv);
  winChooseAna::install();
  return app.run();
}
