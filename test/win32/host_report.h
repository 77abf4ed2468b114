// The report that a copy of the test program, started under a host's name,
// writes about how it sees itself and where it would look for the SDK.
#ifndef TOVRIX_TEST_WIN32_HOST_REPORT_H_
#define TOVRIX_TEST_WIN32_HOST_REPORT_H_

#include <string>

// The argument that makes the program write the report instead of testing.
constexpr char kReportHostArgument[] = "--report-host";

// Writes the report to standard output; returns the exit code.
int WriteHostReport();

// The report's last line, for a search folder or for none.
std::string SearchFolderLine(const std::string& searchFolder);
std::string NoSearchFolderLine();

// The whole report of a program at `executablePath` whose folder choice
// writes `trace` (empty or whole lines) and ends in `searchFolder`.
std::string ExpectedHostReport(const std::string& executablePath,
                               bool scriptHost, const std::string& trace,
                               const std::string& searchFolder);

#endif  // TOVRIX_TEST_WIN32_HOST_REPORT_H_
