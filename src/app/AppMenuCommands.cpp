/*
 * Answers application-level menu items by passing them to the hooks that windows install in
 * AppWindows, so no window class is needed here. ApplicationAddMenuHandlers enters the functions
 * in MenuHandlers under their item names. The functions keep no state of their own; they work
 * through the hook table and the App object. The quit, About and language commands catch
 * RuntimeException themselves and report it with their menu location.
 */
#include "app/AppMenuCommands.h"

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "common/ErrorHandling.h"
#include "platform/UiServices.h"

namespace {
// Calling an empty std::function throws std::bad_function_call, so the test turns a command whose
// window is absent into a no-op.
void call(const std::function<void()>& hook) {
  if (hook) hook();
}
}  // namespace

bool AppMenuCommands::mbInfoClose_Action() {
  call(AppWindows::hooks().closeInform);
  return false;
}

bool AppMenuCommands::mbChooseAnaClose_Action() {
  call(AppWindows::hooks().closeChooseAna);
  return false;
}

bool AppMenuCommands::SelectImages_Action() {
  call(AppWindows::hooks().openNewImageSeries);
  return false;
}

bool AppMenuCommands::ViewFullWindow_Action() {
  call(AppWindows::hooks().showDeityPalette);
  return false;
}

bool AppMenuCommands::ViewNormalWindow_Action() {
  call(AppWindows::hooks().closeDeity);
  return false;
}

bool AppMenuCommands::FileQuit_Action() {
  try {
    const AppWindows& windows = AppWindows::hooks();
    // The thumbnail thread gets one wait; the quit goes on whether or not it has ended.
    if (windows.thumbRunning && windows.thumbRunning() && windows.endThumbnails)
      windows.endThumbnails(kQuitWaitSeconds);
    // Nothing decodes on after the quit: a picture still on its way is no longer wanted.
    if (windows.endPictureDecodes) windows.endPictureDecodes();
    // Background work is ended above before the settings are saved. A missing application object
    // goes to the catch below, after those waits have already run.
    App* app = App::instance();
    if (!app) throw NilObjectException("There is no application object.");
    // A quit during start-up comes before the settings memory exists: nothing to save then.
    if (app->recentMemory) app->recentMemory->saveMemory();
    // Both paths return false, so a save that throws RuntimeException is reported but does not
    // stop the item's own quit action.
    return false;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("App", "FileQuit"));
    return false;
  }
}

bool AppMenuCommands::HelpAbout_Action() {
  try {
    const AppWindows& windows = AppWindows::hooks();
    // Unlike the window-closing commands, an empty hook counts as an error here: it is reported
    // below and the command returns false.
    if (!windows.showAboutBox) throw NilObjectException("The About window is not available.");
    windows.showAboutBox();
    return true;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("App", "HelpAbout"));
    return false;
  }
}

bool AppMenuCommands::LangEnglish_Action() {
  try {
    // Changes no language; it just shows a message, and the true result keeps the item's own
    // action from following.
    UiServices::instance().messageBox(
        "Accessing LangEnglish from the App rather than the winSeeAna window.");
    return true;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("App", "LangEnglish"));
    return false;
  }
}

bool AppMenuCommands::LangSpanish_Action() {
  try {
    UiServices::instance().messageBox(
        "Accessing LangSpanish from the App rather than the winSeeAna window.");
    return true;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("App", "LangSpanish"));
    return false;
  }
}

void AppMenuCommands::ApplicationAddMenuHandlers() {
  // Checked before the first registration, so a failure leaves no handler half-installed. Nothing
  // here catches the exception; it reaches the caller.
  if (!App::instance()) throw NilObjectException("There is no application object.");
  MenuHandlers::registerAppHandler("mbInfoClose", &mbInfoClose_Action);
  MenuHandlers::registerAppHandler("mbChooseAnaClose", &mbChooseAnaClose_Action);
  MenuHandlers::registerAppHandler("SelectImages", &SelectImages_Action);
  MenuHandlers::registerAppHandler("ViewFullWindow", &ViewFullWindow_Action);
  MenuHandlers::registerAppHandler("ViewNormalWindow", &ViewNormalWindow_Action);
  MenuHandlers::registerAppHandler("FileQuit", &FileQuit_Action);
  MenuHandlers::registerAppHandler("HelpAbout", &HelpAbout_Action);
  MenuHandlers::registerAppHandler("LangEnglish", &LangEnglish_Action);
  MenuHandlers::registerAppHandler("LangSpanish", &LangSpanish_Action);
}
