#pragma once

#include "exerciser/TargetSetup.h"

#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
}

namespace exerciser {

// The target file (.tgt): the header, the window's space and length, the target memory range, the
// address modifier on the VME family, the data size and the data type and value. The bus start address,
// wait states, response, command, enable box and data file name are not stored.
class TargetFile {
public:
    static bool Write(const TargetSetup& setup, const analyzer::BoardCapabilities& board,
                      const std::string& path, platform::MessageSink& messages);
    // A wrong type or version shows its message and leaves `setup` unchanged.
    static bool Read(const std::string& path, const analyzer::BoardCapabilities& board, TargetSetup& setup,
                     platform::MessageSink& messages);
    static bool Read(records::RecordFileReader& reader, const analyzer::BoardCapabilities& board,
                     TargetSetup& setup, platform::MessageSink& messages);
};

} // namespace exerciser
