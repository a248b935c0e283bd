/*
 * Keeps errors and warnings in the order they are reported and formats each as text for display;
 * warnings alone leave hasErrors false.
 */
#include "diagnostics.h"

#include <algorithm>

namespace content {

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  std::string text = diagnostic.where.file + ":" + std::to_string(diagnostic.where.line) + ":" +
                     std::to_string(diagnostic.where.column) + ": ";
  if (diagnostic.severity == Severity::Warning) text += "warning: ";
  return text + diagnostic.message;
}

void DiagnosticLog::error(SourceLocation where, std::string message) {
  diagnostics_.push_back({std::move(where), Severity::Error, std::move(message)});
}

void DiagnosticLog::warning(SourceLocation where, std::string message) {
  diagnostics_.push_back({std::move(where), Severity::Warning, std::move(message)});
}

// Searches the log afresh on each call. ReadPageFile compares the answers before and after its own
// work to see whether it added the first error.
bool DiagnosticLog::hasErrors() const {
  return std::any_of(diagnostics_.begin(), diagnostics_.end(),
                     [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

}  // namespace content
