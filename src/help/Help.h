#pragma once

#include <QHash>
#include <QString>

// The built-in help: the topics held in the program, checked and loaded once at start-up, and
// shown one at a time in a new help window.
namespace Help {
// The built-in help text: records "number TAB title TAB page TAB width TAB height", each ended
// by "<#CR>", a line feed between records.
QString HELP_TEXT();
// The help text after cleaning; empty until a cleaning runs to its end.
inline QString sHelpText;
// Topic number to "title TAB page TAB width TAB height".
QHash<qint64, QString>& helpDict();

// What the cleaning of a help text found.
struct Cleaned {
  bool ok = false;
  QString text;     // the normal form, when ok
  QString message;  // the complaint, when not ok
};
// Checks a help text and brings it into normal form (five fields, sizes both 0 or both at
// least 100); the first malformed record ends it.
Cleaned cleanText(const QString& original);

// Cleans the built-in text into sHelpText, reporting a malformed or altered text.
void CleanHelpText();
// Cleans the text and loads its topics into a new dictionary.
void FillDictionaryFromHELP_TEXT();
// The same for a given help text in place of the built-in one.
void FillDictionaryFromText(const QString& text);
// Shows the topic in a new modal help window, or the missing-topic message.
void ShowHelp(qint64 topic);
// Whether a page is shown as HTML.
bool IsHTML(const QString& page);

// Fills the help hooks of AppWindows and the start-up's help dictionary step.
void install();
}  // namespace Help
