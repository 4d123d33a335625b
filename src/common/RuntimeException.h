/*
 * Defines a base exception carrying a message and a number, and a family of types that differ only
 * in class name. Because they derive from it directly, a catch of RuntimeException& takes them
 * all, and the virtual className() still tells which one was thrown. what() puts that name before
 * the message, as in "NilObjectException: The array is nil".
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The run-time exception family: every failure the system catches and reports is one of these.
class RuntimeException : public std::exception {
 public:
  explicit RuntimeException(QString message = {}, qint64 errorNumber = 0)
      : message_(std::move(message)), errorNumber_(errorNumber) {}
  ~RuntimeException() override = default;

  // The full class name, as reflection would give it.
  virtual QString className() const { return QStringLiteral("RuntimeException"); }
  qint64 errorNumber() const { return errorNumber_; }
  const QString& message() const { return message_; }
  void setMessage(const QString& message) { message_ = message; }
  void setErrorNumber(qint64 number) { errorNumber_ = number; }
  const char* what() const noexcept override;

 private:
  QString message_;
  qint64 errorNumber_ = 0;
  // Mutable because what() is const yet must store its text; the pointer it returned holds until
  // what() is called again or the exception is destroyed.
  mutable QByteArray what_;
};

// Each use makes one subclass that inherits the base constructors, and #Name turns the type's name
// into its className() text, so the two cannot drift apart.
#define DIVEVAZUD_EXCEPTION(Name)                                        \
  class Name : public RuntimeException {                                 \
   public:                                                               \
    using RuntimeException::RuntimeException;                            \
    QString className() const override { return QStringLiteral(#Name); } \
  };

DIVEVAZUD_EXCEPTION(NilObjectException)
DIVEVAZUD_EXCEPTION(OutOfBoundsException)
DIVEVAZUD_EXCEPTION(IOException)
DIVEVAZUD_EXCEPTION(TypeMismatchException)
DIVEVAZUD_EXCEPTION(InvalidArgumentException)
DIVEVAZUD_EXCEPTION(UnsupportedFormatException)
DIVEVAZUD_EXCEPTION(KeyNotFoundException)
DIVEVAZUD_EXCEPTION(XmlException)
DIVEVAZUD_EXCEPTION(DatabaseException)
DIVEVAZUD_EXCEPTION(UnsupportedOperationException)
DIVEVAZUD_EXCEPTION(IllegalCastException)

#undef DIVEVAZUD_EXCEPTION
