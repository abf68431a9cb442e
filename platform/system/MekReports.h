#pragma once

#include <source_location>

// Reports of programming errors. All but the fatal one are recorded and then return to their caller.

// An object is missing where the code needs one.
[[gnu::cold]] void MekRIXnull(std::source_location where = std::source_location::current());

// The same in an operation that has a result: `return ReportNull(false);`.
template <class Result>
Result ReportNull(Result result, std::source_location where = std::source_location::current()) {
  MekRIXnull(where);
  return result;
}

// An expression that should hold does not; the text is "ExpressionCheck:" and the expression.
[[gnu::cold]] void MekSysCheckFailure(const char* text, std::source_location where = std::source_location::current());

// A value was read from an inconsistent tolerance object.
[[gnu::cold]] void MekToleranceError(std::source_location where = std::source_location::current());

// Writes the text ("AssertionFailed:" and the expression) to standard error and stops the process.
[[noreturn]] void MekFatalError(const char* text, std::source_location where = std::source_location::current());

// What the calling thread has reported since it last cleared its record. Sound input reports nothing.
struct MekReportRecord {
  int nullPointers = 0;
  int checkFailures = 0;
  int toleranceErrors = 0;
  const char* firstText = "";
  std::source_location firstPlace;

  int Count() const { return nullPointers + checkFailures + toleranceErrors; }
};

const MekReportRecord& MekGetReports();
void MekClearReports();
