// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ostream>

// Runs the registered benchmarks with their report on nReport (BenchOpen's copy of the real
// output): a table when it goes to a file, the console's colours when to a terminal.
inline void BenchRunReported(int nReport, std::ostream& report)
{
    benchmark::ConsoleReporter reporter(isatty(nReport) ? benchmark::ConsoleReporter::OO_Defaults
                                                        : benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    report.flush();
}
