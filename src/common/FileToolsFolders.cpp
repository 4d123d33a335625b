/*
 * Lets the user choose a file or folder, turns folder names into the platform's standard folders,
 * and answers yes-or-no questions about items. Both choosers fill a FileDialogRequest and pass it
 * to the shared FileDialogs instance; FolderSelect gets its starting folder from rfiSpecialFolder
 * first. Each method catches RuntimeException itself, hands it to ErrorHandling and returns an
 * empty FolderItem or false, so callers must check the result instead of expecting that exception.
 */
#include <QFileInfo>

#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/FileTypesCommon.h"
#include "platform/FileDialogs.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
Location where(const QString& member) { return Location::module("FileTools", member); }
}  // namespace

FolderItem FileTools::FolderItemSelect(const QString& prompt, const QString& typeName,
                                       const FolderItem& startFolder) {
  try {
    FileDialogRequest request;
    // The nil test comes before exists(), so a nil or missing start folder falls back to the
    // documents folder.
    request.startFolder = (startFolder && startFolder.exists()) ? startFolder.nativePath()
                                                                : SpecialFolders::documents();
    request.prompt = prompt;
    // Only "TextThing", in any letter case, narrows the choice; every other name, a misspelled one
    // included, gets AnyThing without an error.
    const auto type = typeName.compare("TextThing", Qt::CaseInsensitive) == 0
                          ? FileTypesCommon::TextThing()
                          : FileTypesCommon::AnyThing();
    // Both types are null until FileTypesCommon::_Initialize has run, and the next line
    // dereferences the pointer.
    if (!type) throw NilObjectException("The file types are not registered");
    request.filter = type->filter();
    return FileDialogs::instance().choose(request);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("FolderItemSelect"));
    return {};
  }
}

FolderItem FileTools::FolderSelect(const QString& specialFolderName, const QString& prompt) {
  try {
    // An unknown name does not stop the choice: the user first gets the message from
    // rfiSpecialFolder, then the dialog starts at the desktop.
    const FolderItem start = rfiSpecialFolder(specialFolderName);
    FileDialogRequest request;
    request.chooseFolder = true;
    request.startFolder = start.nativePath();
    request.acceptCaption = "Select";
    request.title = "Folder Chooser";
    request.prompt = prompt;
    return FileDialogs::instance().choose(request);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("FolderSelect"));
    return {};
  }
}

FolderItem FileTools::rfiSpecialFolder(const QString& specialFolderName) {
  try {
    // The whole name must match, but letter case does not count: "desktop" finds the desktop,
    // "Desk" does not.
    const auto is = [&](const char* name) {
      return specialFolderName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("ApplicationData")) return FolderItem(SpecialFolders::applicationSupport());
    if (is("Desktop")) return FolderItem(SpecialFolders::desktop());
    if (is("Documents")) return FolderItem(SpecialFolders::documents());
    if (is("Movies")) return FolderItem(SpecialFolders::movies());
    if (is("Music")) return FolderItem(SpecialFolders::music());
    if (is("Pictures")) return FolderItem(SpecialFolders::pictures());
    UiServices::instance().messageBox(
        "rfiSpecialFolder passed an unacceptible SpecialFolder name: " + specialFolderName +
        ". Desktop will be used.");
    return FolderItem(SpecialFolders::desktop());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rfiSpecialFolder"));
    return {};
  }
}

FolderItem FileTools::FolderContainingApp() {
  try {
    return FolderItem(SpecialFolders::executableFolder());
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("FolderContainingApp"));
    return {};
  }
}

bool FileTools::rfTwoFolderItemEqual(const FolderItem& a, const FolderItem& b) {
  try {
    // canonicalFilePath gives an empty string for a missing file, so without this test two
    // different missing items would compare equal. For existing items it resolves links and ".."
    // parts, so a link equals its target.
    if (!a.exists() || !b.exists()) return false;
    // The file system tells letter case apart, so the resolved paths must match exactly.
    return QFileInfo(a.nativePath()).canonicalFilePath() ==
           QFileInfo(b.nativePath()).canonicalFilePath();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rfTwoFolderItemEqual"));
    return false;
  }
}

bool FileTools::rbIsFolderItemImage(const FolderItem& item) {
  try {
    if (!item.exists()) return false;
    // "image" is also the Name that FileTypesCommon::_Initialize gives the common picture type.
    return item.typeName().compare("image", Qt::CaseInsensitive) == 0;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rbIsFolderItemImage"));
    return false;
  }
}
