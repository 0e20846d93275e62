#pragma once

#include <string>
#include <vector>

namespace cli {

// quillon-cli scan: walks the bus with the configuration scan and prints every function found, one
// line each as `lspci -nn` does; -v adds the decoded command and status registers, --json prints the
// same as a JSON array. Names come from the system's PCI ID database (--pci-ids another copy).
int RunScan(std::vector<std::string> args);

} // namespace cli
