#include "platform/system/MekReports.h"

#include <cstdio>
#include <cstdlib>

namespace {

thread_local MekReportRecord record;

void Record(int& counter, const char* text, std::source_location where) {
  if (record.Count() == 0) {
    record.firstText = text;
    record.firstPlace = where;
  }
  ++counter;
}

}  // namespace

void MekRIXnull(std::source_location where) { Record(record.nullPointers, "null pointer", where); }

void MekSysCheckFailure(const char* text, std::source_location where) { Record(record.checkFailures, text, where); }

void MekToleranceError(std::source_location where) { Record(record.toleranceErrors, "tolerance error", where); }

void MekFatalError(const char* text, std::source_location where) {
  std::fprintf(stderr, "%s (%s:%u)\n", text, where.file_name(), static_cast<unsigned>(where.line()));
  std::abort();
}

const MekReportRecord& MekGetReports() { return record; }

void MekClearReports() { record = {}; }
