#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli export FILE.tra (--vcd OUT.vcd | --csv OUT.csv)... [--from N] [--to M] [--model NAME]
// [--bus MODE] [--decoded names|codes] [--power-zoom]: writes the trace's waveform as a Value Change
// Dump and its state listing as CSV, without a window. Returns the exit code.
int RunExport(const std::vector<std::string>& args);

} // namespace cli
