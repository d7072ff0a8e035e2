/*
 * Keeps the current reporter and the lines already reported in one record behind a mutex. A report
 * looks its line up there, notes it if new and calls the reporter once the lock is gone.
 */
#include "core/object/FaultReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Reports {
  std::mutex mutex;
  FaultReporter reporter = nullptr;
  std::vector<const char*> reported;
};

// Built at the first call, so a report made during static initialisation finds it ready.
Reports& TheReports() {
  static Reports reports;
  return reports;
}

void ToStandardError(const char* line) { std::fprintf(stderr, "%s\n", line); }

}  // namespace

void SetFaultReporter(FaultReporter reporter) {
  Reports& reports = TheReports();
  std::lock_guard<std::mutex> lock(reports.mutex);
  reports.reporter = reporter;
  reports.reported.clear();
}

void ReportFaultOnce(const char* line) {
  Reports& reports = TheReports();
  FaultReporter reporter = nullptr;
  {
    std::lock_guard<std::mutex> lock(reports.mutex);
    auto& reported = reports.reported;
    // Compares the text, since equal literals in different source files may have different
    // addresses.
    auto same = [line](const char* seen) { return std::strcmp(seen, line) == 0; };
    if (std::find_if(reported.begin(), reported.end(), same) != reported.end()) return;
    reported.push_back(line);
    reporter = reports.reporter != nullptr ? reports.reporter : &ToStandardError;
  }
  // Outside the lock: a reporter that itself runs into a fault must not deadlock.
  reporter(line);
}
