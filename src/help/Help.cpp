/*
 * Turns a tab-separated help text into a dictionary of topics and opens a window for a requested
 * topic. FillDictionaryFromText parks the raw text in currentText(), CleanHelpText checks it and
 * leaves the normal form in sHelpText, and the dictionary is then built from that. ShowHelp only
 * reads the dictionary, so a fill has to come first. An empty sHelpText after cleaning is the sign
 * that the text was rejected.
 */
#include "help/Help.h"

#include <QFile>
#include <QStringList>

#include "app/App.h"
#include "app/AppWindows.h"
#include "common/ErrorHandling.h"
#include "common/FileTools.h"
#include "common/StringUtils.h"
#include "help/winHelp.h"
#include "help/winHelpSimple.h"
#include "platform/UiServices.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a function at file scope that
// HELP_TEXT can call.
static void initHelpResource() { Q_INIT_RESOURCE(help); }

namespace {
const QString kRecordEnd = QStringLiteral("<#CR>");
const QString kSeparators = QStringLiteral(
    "HELP_TEXT is incorrectly formatted. Some entries not correctly broken up by unit "
    "separators.");
const QString kDigits =
    QStringLiteral("HELP_TEXT is incorrectly formatted. Does not have digits in right place.");
const QString kContent =
    QStringLiteral("HELP_TEXT is incorrectly formatted. No appropriate data for content.");

// split() would turn a mark after the last record into one more, empty record, and cleanText
// rejects a record with fewer than two fields.
QString withoutEndMarks(QString text) {
  while (text.endsWith(kRecordEnd)) text.chop(kRecordEnd.size());
  return text;
}

// Digits only, and few enough to be a number; longer ones would overflow.
bool isNumberField(const QString& field) {
  // The largest value let through, 999999999, still fits the int that cleanText converts the sizes
  // to.
  return StringUtils::IsPosInteger(field) && field.size() <= 9;
}

void dump(const QString& text, const QString& name) {
  FileTools::TextToFile(text, name, "Desktop", 4);
}

// CleanHelpText takes no argument, so the text to clean waits here. Before the first fill it is
// empty, and cleaning it ends in the separator complaint, as its single record has one field.
QString& currentText() {
  static QString text;
  return text;
}
}  // namespace

// Read on the first call and kept; a resource that does not open gives an empty text, which is
// kept as well.
QString Help::HELP_TEXT() {
  static const QString text = [] {
    initHelpResource();
    QFile file(":/help/HelpText.txt");
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
  }();
  return text;
}

QHash<qint64, QString>& Help::helpDict() {
  static QHash<qint64, QString> dict;
  return dict;
}

// Two fields are taken as number and page, three to five in their usual order with missing sizes
// set to 0. So "7 TAB Hello" becomes "7 TAB TAB Hello TAB 0 TAB 0".
Help::Cleaned Help::cleanText(const QString& original) {
  const QStringList records = withoutEndMarks(original.trimmed()).split(kRecordEnd);
  QStringList cleaned;
  for (const QString& record : records) {
    // Trimming also removes trailing tabs, so a record whose last size fields are blank counts as
    // shorter and gets zeros.
    QStringList f = record.trimmed().split('\t');
    if (f.size() < 2 || f.size() > 5) return {false, {}, kSeparators};
    if (f.size() == 2) f = {f[0], QString(), f[1], "0", "0"};
    while (f.size() < 5) f << "0";
    // Text in the title's place without a page is taken as the page; ShowHelp then uses its
    // default title.
    if (f[2].isEmpty() && !f[1].isEmpty()) {
      f[2] = f[1];
      f[1].clear();
    }
    if (!isNumberField(f[0]) || !isNumberField(f[3]) || !isNumberField(f[4]))
      return {false, {}, kDigits};
    // A page made only of digits is refused, which catches a size in the page's place, as in "7
    // TAB Title TAB 400".
    if (f[2].isEmpty() || StringUtils::IsPosInteger(f[2])) return {false, {}, kContent};
    int w = f[3].toInt();
    int h = f[4].toInt();
    // Both sizes 0 means the window is measured from its text, so one given side forces the other.
    // 300 x 0 becomes 300 x 100, and 50 x 0 becomes 100 x 100; w and h change along with the
    // fields because the later tests read them.
    if (w != 0 && h == 0) f[4] = "100", h = 100;
    if (w == 0 && h != 0) f[3] = "100", w = 100;
    if (w != 0 && w < 100) f[3] = "100";
    if (h != 0 && h < 100) f[4] = "100";
    cleaned << (f.join('\t') + '\t').trimmed();
  }
  QString joined;
  for (const QString& r : cleaned) joined += r + kRecordEnd + "\n";
  return {true, joined.trimmed(), {}};
}

void Help::CleanHelpText() {
  try {
    const QString original = currentText();
    const Cleaned result = cleanText(original);
    if (!result.ok) {
      UiServices::instance().messageBox(result.message);
      dump(original, "BadOriginal");
      return;
    }
    sHelpText = result.text;
    // The comparison is exact, so a difference in white space alone also writes both files.
    if (sHelpText != original) {
      dump(sHelpText, "Cleaned");
      dump(original, "Original");
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Help", "CleanHelpText"));
  }
}

void Help::FillDictionaryFromText(const QString& text) {
  try {
    currentText() = text;
    sHelpText.clear();
    CleanHelpText();
    // Emptied before the check below, so a rejected text leaves no topics from an earlier fill.
    helpDict() = {};
    if (sHelpText.isEmpty()) return;
    for (const QString& entry : withoutEndMarks(sHelpText).split(kRecordEnd)) {
      const QString record = entry.trimmed();
      const qsizetype tab = record.indexOf('\t');
      const qint64 key = record.left(tab).toLongLong();
      // Only the end is stripped: a leading tab stands for an empty title, and trimming it would
      // move the page into the title's place.
      QString value = tab < 0 ? QString() : record.mid(tab + 1);
      while (!value.isEmpty() && value.back().isSpace()) value.chop(1);
      // When a number occurs twice, the later record replaces the earlier one.
      helpDict().insert(key, value);
    }
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Help", "FillDictionaryFromHELP_TEXT"));
  }
}

void Help::FillDictionaryFromHELP_TEXT() { FillDictionaryFromText(HELP_TEXT()); }

void Help::ShowHelp(qint64 topic) {
  try {
    if (!helpDict().contains(topic)) {
      UiServices::instance().messageBox("No Dictionary Entry for Key " + QString::number(topic));
      return;
    }
    // The topic number is not part of the value, so the fields start with the title at 0. value()
    // gives an empty string for a missing field, and toInt() then gives 0.
    const QStringList f = helpDict().value(topic).split('\t');
    QString title = f.value(0).trimmed();
    if (title.isEmpty()) title = "Help";
    const QString page = f.value(1).trimmed();
    const int width = f.value(2).toInt();
    const int height = f.value(3).toInt();
    // Neither window is kept in a variable: HelpDialog sets them to delete themselves on closing.
    if (IsHTML(page))
      (new winHelp)->PrepareAndShowWindow(page, title, width, height);
    else
      (new winHelpSimple)->PrepareAndShowWindow(page, title, width, height);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Help", "ShowHelp"));
  }
}

bool Help::IsHTML(const QString& page) {
  try {
    // These are plain substring tests. "<h" covers <h1>, <hr> and <html>, and also sends plain
    // text containing "<h" to the HTML window.
    for (const char* marker : {"<p>", "<i>", "<b>", "<em>", "<body>", "<span>", "<style=", "<h"})
      if (page.contains(QLatin1String(marker), Qt::CaseInsensitive)) return true;
    return false;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::module("Help", "IsHTML"));
    return false;
  }
}

// Only sets the hooks; no help text is read until fillHelpDictionary is called.
void Help::install() {
  App::hooks().fillHelpDictionary = [] { FillDictionaryFromHELP_TEXT(); };
  AppWindows& hooks = AppWindows::hooks();
  hooks.showHelp = [](int topic) { ShowHelp(topic); };
  hooks.showHelpSimple = [](const QString& page, const QString& title, int width, int height) {
    (new winHelpSimple)->PrepareAndShowWindow(page, title, width, height);
  };
}
