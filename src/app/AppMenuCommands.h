#pragma once

// The application's menu commands, answered by item name in every bar that has the item.
// Each returns true when it handled the command; false lets the item's own action go on.
namespace AppMenuCommands {
bool mbInfoClose_Action();       // closes the information window
bool mbChooseAnaClose_Action();  // closes the series chooser
bool SelectImages_Action();      // the main window opens a new series
bool ViewFullWindow_Action();    // the main window's full-window view
bool ViewNormalWindow_Action();  // closes the palette, ending the full-window view
bool FileQuit_Action();          // waits for thumbnails, saves the settings memory
bool HelpAbout_Action();         // the About window, modally
bool LangEnglish_Action();
bool LangSpanish_Action();

// The quit sequence's wait for a running thumbnail thread, in seconds.
inline constexpr int kQuitWaitSeconds = 10;

// Registers the nine commands under their item names, in order.
void ApplicationAddMenuHandlers();
}  // namespace AppMenuCommands
