// Runs the platform tests, or writes the host report when started as a copy
// under a host's name.
#include <gtest/gtest.h>

#include <cstring>

#include "host_report.h"
#include "scratch_files.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kReportHostArgument) == 0) {
    return WriteHostReport();
  }
  RememberScratchRoot();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
