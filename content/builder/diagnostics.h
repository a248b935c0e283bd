// Messages about the sources, each tied to a place in a file.
#pragma once

#include <string>
#include <vector>

namespace content {

struct SourceLocation {
  std::string file;
  int line = 1;
  int column = 1;
};

enum class Severity { Error, Warning };

struct Diagnostic {
  SourceLocation where;
  Severity severity = Severity::Error;
  std::string message;
};

// "file:line:column: message", or "file:line:column: warning: message".
std::string FormatDiagnostic(const Diagnostic& diagnostic);

class DiagnosticLog {
 public:
  void error(SourceLocation where, std::string message);
  void warning(SourceLocation where, std::string message);
  bool hasErrors() const;
  const std::vector<Diagnostic>& all() const { return diagnostics_; }

 private:
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace content
