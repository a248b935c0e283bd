/*
 * Defines the exception that carries a refusal in two forms: `what()` gives the full text with its
 * place, while the accessors return line, column and bare message separately.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace modsource {

// A refusal of a source, printed as `file:line[:column]: message`.
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, int column, const std::string& message)
      : std::runtime_error(format(file, line, column, message)), line_(line), column_(column), message_(message) {}

  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  // Static because it runs for the base class, before the members are initialised.
  static std::string format(const std::string& file, int line, int column, const std::string& message) {
    std::string where = file + ":" + std::to_string(line);
    // A column of 0 or less means that none is known, and it is left out of the text.
    if (column > 0) where += ":" + std::to_string(column);
    return where + ": " + message;
  }
  int line_;
  int column_;
  std::string message_;
};

}  // namespace modsource
