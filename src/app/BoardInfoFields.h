#pragma once

#include <string>

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The Board Info dialog's five fields. In demo mode only the model is filled.
struct BoardInfoFields {
    std::string model;
    std::string serialNumber;
    std::string bufferSize;
    std::string firmwareVersion;
    std::string hardwareVersion;

    static BoardInfoFields Of(const analyzer::AnalyzerLink& link);
};

} // namespace app
