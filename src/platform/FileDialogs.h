#pragma once

#include <QList>
#include <QString>

#include "platform/FolderItem.h"

// What a file or folder chooser is asked to show.
struct FileDialogRequest {
  bool chooseFolder = false;
  QString startFolder;    // native path of the initial folder
  QString prompt;         // shown inside the dialog
  QString filter;         // name filter of a file chooser ("Name (*.a *.b)")
  QString title;          // window title; empty leaves the dialog's own
  QString acceptCaption;  // caption of the action button; empty leaves the dialog's own
};

// The one door to the modal file and folder choosers, so tests never block on a dialog.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Shows the chooser modally; returns the chosen item, or nil when the user cancels.
  virtual FolderItem choose(const FileDialogRequest& request) = 0;

  static FileDialogs& instance();
  // Replaces the choosers (nullptr restores the real ones). The caller keeps ownership.
  static void setInstance(FileDialogs* dialogs);
};

class QtFileDialogs : public FileDialogs {
 public:
  FolderItem choose(const FileDialogRequest& request) override;
};

// Test choosers: remember each request and answer with `answer` (nil by default).
class RecordingFileDialogs : public FileDialogs {
 public:
  FolderItem choose(const FileDialogRequest& request) override {
    requests.append(request);
    return answer;
  }
  QList<FileDialogRequest> requests;
  FolderItem answer;
};
