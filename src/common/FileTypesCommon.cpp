/*
 * Holds three shared file types that _Initialize builds and adds to FileTypeRegistry, and hands
 * them out through plain accessors. The accessors create nothing, so _Initialize has to run before
 * their results are dereferenced.
 */
#include "common/FileTypesCommon.h"

namespace {
std::shared_ptr<FileType> textThing;
std::shared_ptr<FileType> anyThing;
std::shared_ptr<FileType> commonImageExtensions;
}  // namespace

std::shared_ptr<FileType> FileTypesCommon::TextThing() { return textThing; }
std::shared_ptr<FileType> FileTypesCommon::AnyThing() { return anyThing; }
std::shared_ptr<FileType> FileTypesCommon::CommonImageExtensions() { return commonImageExtensions; }

QStringList FileTypesCommon::CommonImageExtensionList() {
  return {".png", ".jfif", ".jpe", ".jpeg", ".jpg", ".tif", ".tiff", ".gif"};
}

void FileTypesCommon::_Initialize() {
  // A second run would put new objects in the three pointers and add them to the registry too,
  // while earlier callers kept the old ones.
  textThing = std::make_shared<FileType>();
  textThing->Name = "text/plain";
  textThing->Extensions =
      ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt";
  textThing->MacType = "TEXT";
  textThing->MacCreator = "????";
  textThing->MIMEType = "";
  textThing->Imported = true;
  textThing->ConformsTo = "public.content";
  textThing->UTI = "public.text";
  FileTypeRegistry::add(textThing);

  anyThing = std::make_shared<FileType>();
  anyThing->Name = "Untitled";
  anyThing->Extensions = "";
  anyThing->MacType = "";
  anyThing->MacCreator = "";
  anyThing->MIMEType = "";
  anyThing->Imported = true;
  anyThing->ConformsTo = "";
  FileTypeRegistry::add(anyThing);

  commonImageExtensions = std::make_shared<FileType>();
  commonImageExtensions->Name = "image";
  // Built from the shared list so the two cannot drift apart; the join gives ".png;.jfif;.jpe" and
  // so on, the same semicolon form as the text type's extensions.
  commonImageExtensions->Extensions = CommonImageExtensionList().join(';');
  commonImageExtensions->MacType = "";
  commonImageExtensions->MacCreator = "";
  commonImageExtensions->MIMEType = "";
  commonImageExtensions->Imported = true;
  commonImageExtensions->ConformsTo = "";
  FileTypeRegistry::add(commonImageExtensions);
}
