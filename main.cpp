#include "InstallWindows.h"
#include "app/App.h"

int main(int argc, char** argv) {
  // The file types are registered before the application object exists.
  if (!App::InitFileTypes()) return 1;
  App app(argc, argv);
  installWindows();
  return app.run();
}
