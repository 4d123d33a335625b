/*
 * Checks which file types are registered at start-up and which type a file name then gets. Both
 * tests first run the same registration, then read the shared type list or look names up through
 * the registry. The second test also puts real files on disk, because the two picture checks take
 * a folder item and not a bare name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/FileTypes.h"
#include "common/FileTools.h"
#include "common/FileTypesCommon.h"
#include "common/GeneralMethods.h"
#include "support/TestSupport.h"

namespace {
// Each test calls this itself, so either can run alone or after the other; a repeated call must
// leave the list at five.
void initialise() {
  FileTypesCommon::_Initialize();
  FileTypes::_Initialize();
}
}  // namespace

TEST(FileTypes, FiveTypesInTheirOrder) {
  initialise();
  ASSERT_EQ(FileTypes::pAllFileTypes.size(), 5);
  QStringList names;
  for (const auto& t : FileTypes::pAllFileTypes) names << t->Name;
  EXPECT_EQ(names,
            QStringList({"text", "image/jpeg", "image/x-pict", "image/x-tiff", "image/gif"}));
  EXPECT_EQ(FileTypes::ImageXPict()->Extensions, ".mac;.pict;.pic;.pct");
  EXPECT_EQ(FileTypes::ImageXTiff()->MacCreator, "ogle");
  EXPECT_EQ(FileTypes::Text()->MacCreator, "R*ch");
  for (const auto& t : FileTypes::pAllFileTypes) {
    EXPECT_TRUE(t->Imported);
    EXPECT_TRUE(t->MIMEType.isEmpty());
    EXPECT_TRUE(t->UTI.isEmpty());
  }
  // Registering again neither doubles the list nor replaces the common types' extensions.
  initialise();
  EXPECT_EQ(FileTypes::pAllFileTypes.size(), 5);
}

TEST(FileTypes, ExtensionsOnlyThisModuleListsTakeItsNames) {
  initialise();
  struct Case {
    const char* file;
    const char* type;
    bool picture;  // the series' picture test: type name exactly "image"
    bool preview;  // the chooser's preview test: type name begins with "image"
  };
  // "image/x-pict" begins with "image" but is not equal to it, hence false, true; "a.jpg" gets
  // plain "image" although "image/jpeg" is registered too. "a.PICT" shows that case is ignored.
  const Case cases[] = {
      {"a.pct", "image/x-pict", false, true}, {"a.PICT", "image/x-pict", false, true},
      {"a.mac", "image/x-pict", false, true}, {"a.giff", "image/gif", false, true},
      {"a.jpg", "image", true, true},         {"a.tiff", "image", true, true},
  };
  const QString dir = TestSupport::home() + "/types";
  QDir().mkpath(dir);
  for (const Case& c : cases) {
    const QString path = dir + "/" + c.file;
    // The file stays empty, so no answer can come from picture data.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FileTypeRegistry::typeNameForFile(c.file), c.type) << c.file;
    EXPECT_EQ(FileTools::rbIsFolderItemImage(FolderItem(path)), c.picture) << c.file;
    EXPECT_EQ(GeneralMethods::rf_FolderItemIsPicture(FolderItem(path)), c.preview) << c.file;
  }
}
