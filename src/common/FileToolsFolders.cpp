#include <QFileInfo>

#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/FileTypesCommon.h"
#include "platform/FileDialogs.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
Location where(const QString& member) { return Location::module("FileTools", member); }

int removeTree(const FolderItem& folder, bool continueOnError) {
  // A link is removed itself, never followed into its target.
  if (folder.isSymLink()) return folder.remove();
  if (!folder.exists()) return 0;

  QList<FolderItem> files;
  QList<FolderItem> folders;
  for (const FolderItem& child : folder.children()) {
    if (child.isSymLink() || !child.isFolder())
      files.append(child);
    else
      folders.append(child);
  }

  int firstError = 0;
  for (const FolderItem& file : files) {
    const int error = file.remove();
    if (error == 0) continue;
    if (!continueOnError) return error;
    if (firstError == 0) firstError = error;
  }
  for (const FolderItem& sub : folders) {
    const int error = removeTree(sub, continueOnError);
    if (error == 0) continue;
    if (!continueOnError) return error;
    if (firstError == 0) firstError = error;
  }
  if (firstError == 0) firstError = folder.remove();
  return firstError;
}
}  // namespace

FolderItem FileTools::FolderItemSelect(const QString& prompt, const QString& typeName,
                                       const FolderItem& startFolder) {
  try {
    FileDialogRequest request;
    request.startFolder = (startFolder && startFolder.exists()) ? startFolder.nativePath()
                                                                : SpecialFolders::documents();
    request.prompt = prompt;
    const auto type = typeName.compare("TextThing", Qt::CaseInsensitive) == 0
                          ? FileTypesCommon::TextThing()
                          : FileTypesCommon::AnyThing();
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

int FileTools::RemoveEntireFolder(const FolderItem& folder, bool continueOnError) {
  try {
    if (folder.isNil()) return 0;
    return removeTree(folder, continueOnError);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("RemoveEntireFolder"));
    // A removal stopped part-way is a failure, never a success.
    return -1;
  }
}

bool FileTools::rfTwoFolderItemEqual(const FolderItem& a, const FolderItem& b) {
  try {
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
    return item.typeName().compare("image", Qt::CaseInsensitive) == 0;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("rbIsFolderItemImage"));
    return false;
  }
}
