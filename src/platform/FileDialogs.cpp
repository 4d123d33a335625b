/*
 * Turns a request into a modal Qt chooser and its answer into a FolderItem. Callers go through
 * instance(), which hands out the replacement while one is set and otherwise one shared Qt
 * chooser.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {
FileDialogs* current = nullptr;
}  // namespace

FileDialogs& FileDialogs::instance() {
  static QtFileDialogs real;
  return current ? *current : real;
}

void FileDialogs::setInstance(FileDialogs* dialogs) { current = dialogs; }

FolderItem QtFileDialogs::choose(const FileDialogRequest& request) {
  // The toolkit's own dialog behaves the same on every desktop and shows the prompt.
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!request.startFolder.isEmpty()) dialog.setDirectory(request.startFolder);
  if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
  if (!request.acceptCaption.isEmpty())
    dialog.setLabelText(QFileDialog::Accept, request.acceptCaption);
  // A folder chooser shows folders only and ignores the request's name filter.
  if (request.chooseFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.filter.isEmpty()) dialog.setNameFilter(request.filter);
  }
  if (!request.prompt.isEmpty()) {
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      auto* label = new QLabel(request.prompt, &dialog);
      label->setTextFormat(Qt::PlainText);
      // Rows count from 0, so rowCount() is the first free row: with 4 rows the prompt goes into
      // row 4, below the rest and across all columns.
      grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? FolderItem() : FolderItem(chosen.first());
}
