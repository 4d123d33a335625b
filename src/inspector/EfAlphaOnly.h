#pragma once

#include <QLineEdit>

// A single-line text field that takes letters only: A to Z, a to z and backspace. Every other
// typed key is swallowed; text pasted in keeps its letters only.
class EfAlphaOnly : public QLineEdit {
  Q_OBJECT

 public:
  explicit EfAlphaOnly(QWidget* parent);

  // Kept with the field; its behaviour does not depend on them.
  qint64 maxChar = 0;
  qint64 lastShowedMessage = 0;

  // True swallows the key: judged by the code of the key's first character.
  static bool Event_KeyDown(const QString& key);
  // Commas, carriage returns and line feeds of the field's text become "~", "\" and "|".
  void RemoveCommaReturn();
  // The reverse rewrite: "~", "\" and "|" become commas, carriage returns and line feeds.
  void RestoreCommaReturn();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
