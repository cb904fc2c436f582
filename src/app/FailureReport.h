#pragma once

#include <functional>
#include <iosfwd>

// Runs the program body and turns whatever escapes it into a report on `err` and an exit code: 2 for a
// refused command line or input script, 1 for any other failure. Each report is printed once, and those
// of unforeseen exceptions fit on one line.
int runReportingFailures(const std::function<int()>& body, std::ostream& err);
