/*
 * Writes text files and prepares the names and folders they need. TextToFile settles the name,
 * turns the folder text into a path, creates its folders and only then writes; StringToFileItem
 * skips those steps because it is given the folder. Both end in writeTextFile, which signals
 * failure by an exception that the public function catches and reports. Callers therefore see no
 * RuntimeException, only a false, nil or empty result where there is one.
 */
#include "common/FileTools.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "common/ErrorHandling.h"
#include "common/RtrnDateString.h"
#include "common/RtrnString.h"
#include "platform/SpecialFolders.h"
#include "platform/UiServices.h"

namespace {
Location where(const QString& member) { return Location::module("FileTools", member); }

// The path lies in the folder or is the folder itself.
bool isUnder(const QString& path, const QString& folder, Qt::CaseSensitivity cs) {
  // Adding "/" to the root would give "//", which ordinary paths do not start with, so the root
  // needs its own test.
  if (folder == "/") return path.startsWith('/');
  // The added "/" keeps "/home/user2" from counting as part of "/home/user".
  return path.compare(folder, cs) == 0 || path.startsWith(folder + "/", cs);
}

// "Desktop/x" or "Desktop/x/": one "/", or two with the second as the last character.
bool atMostOneLevelFurther(const QString& text) {
  const qsizetype slashes = text.count('/');
  return slashes == 1 || (slashes == 2 && text.endsWith('/'));
}

// Reads a folder text of TextToFile: named folders in words, or a path.
QString folderFromText(QString text) {
  // mid(8) drops the eight characters of "Desktop/". A deeper text such as "Desktop/a/b" fails the
  // level test and ends up below as a path under the home folder.
  if (text.startsWith("Desktop/", Qt::CaseInsensitive) && atMostOneLevelFurther(text))
    text = FileTools::PathFolderEndSlash(SpecialFolders::desktop()) + text.mid(8);
  if (text.startsWith("Documents/", Qt::CaseInsensitive) && atMostOneLevelFurther(text))
    text = FileTools::PathFolderEndSlash(SpecialFolders::documents()) + text.mid(10);
  if (text.compare("Desktop", Qt::CaseInsensitive) == 0) return SpecialFolders::desktop();
  if (text.compare("Documents", Qt::CaseInsensitive) == 0) return SpecialFolders::documents();
  // An empty text must never mean the root folder, and a bare relative text lies under
  // the home folder, where CreateAllFoldersInPath makes its folders.
  if (text.isEmpty()) return SpecialFolders::desktop();
  if (!text.startsWith('/')) return SpecialFolders::home() + "/" + text;
  return text;
}

// Creates (or replaces) the text file atomically; a failure raises an input/output failure.
void writeTextFile(const FolderItem& file, const QString& content) {
  QSaveFile out(file.nativePath());
  // Cleared so that a number left by some earlier failure is not reported; if the failure sets
  // none, EIO stands in.
  errno = 0;
  if (!out.open(QIODevice::WriteOnly))
    throw IOException("Cannot create " + file.nativePath() + ": " + out.errorString(),
                      errno ? errno : EIO);
  const QByteArray bytes = content.toUtf8();
  // On a short write commit is not reached, and QSaveFile then drops its temporary file and leaves
  // an existing file as it was. The sizes compared are UTF-8 bytes, not characters.
  if (out.write(bytes) != bytes.size() || !out.commit())
    throw IOException("Cannot write " + file.nativePath() + ": " + out.errorString(),
                      errno ? errno : EIO);
}

void cannotCreate(const QString& name, const QString& method) {
  UiServices::instance().beep();
  UiServices::instance().messageBox("Somehow unable to create the " + name +
                                    " file. Method: " + method);
}
}  // namespace

void FileTools::TextToFile(const QString& content, const QString& fileName, const QString& folder,
                           int stampStyle) {
  try {
    // A style outside 1 to 13 means no stamp and is not an error.
    QString stamp = (stampStyle >= 1 && stampStyle <= 13)
                        ? RtrnDateString::rsAlphaDateTime(stampStyle)
                        : QString();
    QString name = fileName;
    QString folderText = folder;
    // Without a file name, the folder text is read as the path of the whole file and the stamp is
    // dropped. Unless it ends in ".txt", in lower case, the text goes to "SavedFile" on the
    // Desktop.
    if (name.isEmpty()) {
      stamp.clear();
      const QString viable = rsViablePath(folderText);
      if (viable.endsWith(".txt", Qt::CaseSensitive)) {
        folderText = RtrnString::rsParentFolderPath(viable);
        name = RtrnString::rsOnlyFileName(viable);
      } else {
        folderText = "Desktop";
        name = "SavedFile";
      }
    }
    folderText = PathFolderEndSlash(folderFromText(folderText));
    // The folders must exist before the write, since QSaveFile does not create them.
    CreateAllFoldersInPath(folderText);

    QString full = stamp + name;
    // Tested with the stamp in front and before the name is corrected: "notes" becomes
    // "notes.txt", "notes.md" stays.
    if (!rbHasExtension(full)) full += ".txt";
    full = RtrnString::rsCorrectFileName(full, 45);

    const FolderItem file = FolderItem(folderText).child(full);
    if (!file) {
      cannotCreate(full, "TextToFile");
      return;
    }
    writeTextFile(file, content);
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("TextToFile"));
  }
}

bool FileTools::StringToFileItem(const QString& content, const QString& fileName,
                                 const FolderItem& folder) {
  try {
    QString name = fileName;
    if (!rbHasExtension(name)) name += ".txt";
    // Raised inside the try block so that a nil folder, such as a failed CreateFolderOnDesktop
    // returns, is reported below and gives false.
    if (folder.isNil()) throw NilObjectException("The folder is nil");
    const FolderItem file = folder.child(name);
    if (!file) {
      cannotCreate(name, "StringToFileItem");
      return false;
    }
    writeTextFile(file, content);
    return true;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("StringToFileItem"));
    return false;
  }
}

FolderItem FileTools::CreateFolderOnDesktop(const QString& name) {
  try {
    const FolderItem folder = FolderItem(SpecialFolders::desktop()).child(name);
    if (!folder) {
      UiServices::instance().messageBox("Problem with FileTools CreateFolderOnDesktop");
      return {};
    }
    if (folder.exists()) return folder;
    errno = 0;
    if (!folder.createAsFolder())
      throw IOException("Cannot create the folder " + folder.nativePath(), errno ? errno : EIO);
    return folder;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, where("CreateFolderOnDesktop"));
    return {};
  }
}

void FileTools::CreateAllFoldersInPath(const QString& path) {
  try {
    const QString home = SpecialFolders::home();
    QString target = path;
    // A path outside the home folder is moved beneath it: with home "/home/u", "/data/x" becomes
    // "/home/u/data/x".
    if (!isUnder(path, home, Qt::CaseSensitive))
      target = home + (path.startsWith('/') ? "" : "/") + path;
    // Works for a home folder at any depth; a folder that cannot be made is passed over
    // and shows when the file is written.
    QDir().mkpath(QDir::cleanPath(target));
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("CreateAllFoldersInPath"));
  }
}

// With home "/home/u", "Notes//a:b.txt" first becomes "Notes/a_b.txt", then gets a leading "/" and
// the home folder in front: "/home/u/Notes/a_b.txt". A failure gives an empty text.
QString FileTools::rsViablePath(const QString& path) {
  try {
    QString s = path;
    s.replace("//", "/");
    s.replace("/.", "/_");
    s.replace(":", "_");
    if (s.compare("Desktop", Qt::CaseInsensitive) == 0) return SpecialFolders::desktop();
    if (s.compare("Documents", Qt::CaseInsensitive) == 0) return SpecialFolders::documents();
    if (!path.startsWith('/')) s.prepend('/');
    const QString home = SpecialFolders::home();
    if (!isUnder(s, home, Qt::CaseInsensitive)) s.prepend(home == "/" ? QString() : home);
    return s;
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("rsViablePath"));
    return {};
  }
}

// An empty path gives "/", which is why TextToFile first runs folderFromText, where an empty text
// becomes the Desktop.
QString FileTools::PathFolderEndSlash(const QString& path) {
  try {
    return path.endsWith('/') ? path : path + "/";
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("PathFolderEndSlash"));
    return {};
  }
}

bool FileTools::rbHasExtension(const QString& proposedName) {
  try {
    // Counted in code points, so a character that takes two QChars counts once.
    if (proposedName.toUcs4().size() > 255) {
      UiServices::instance().messageBox(
          "rbHasExtension passed a proposed file name that is too long");
      return false;
    }
    if (proposedName.contains('/') || proposedName.contains('\n')) {
      UiServices::instance().messageBox(
          "rbHasExtension passed a proposed file name that is not appropriate");
      return false;
    }
    // The two to four characters may be of any kind, even a point: "a.md" and "a.b.c" match, "a.c"
    // and "a.xhtml" do not.
    static const QRegularExpression extension(QStringLiteral("\\..{2,4}$"));
    return extension.match(proposedName).hasMatch();
  } catch (RuntimeException& e) {
    ErrorHandling::OopsCatch(e, where("rbHasExtension"));
    return false;
  }
}

QString FileTools::ErrorText(int errorNumber) {
  // The text is copied into a QString at once, because a later strerror call may overwrite its
  // buffer.
  return QString::fromLocal8Bit(std::strerror(errorNumber));
}
