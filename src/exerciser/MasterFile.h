#pragma once

#include "exerciser/MasterCommand.h"

#include <string>

namespace platform {
class MessageSink;
}
namespace records {
class RecordFileReader;
}

namespace exerciser {

// The master file (.mst): the header, then one record per field of the command. The attribute records
// are written in PCI-X mode only, the address modifier and bus request level on the VME family only;
// reading takes them back only on such a board, so a file moves between boards without carrying a
// hidden field over.
class MasterFile {
public:
    static bool Write(const MasterCommand& command, const analyzer::BoardCapabilities& board,
                      const std::string& path, platform::MessageSink& messages);
    // On success `command` holds what the file says; a wrong type or version shows its message and
    // leaves `command` unchanged. False also when the file cannot be opened.
    static bool Read(const std::string& path, const analyzer::BoardCapabilities& board,
                     MasterCommand& command, platform::MessageSink& messages);
    // The same from a reader already opened (a file or bytes held in memory).
    static bool Read(records::RecordFileReader& reader, const analyzer::BoardCapabilities& board,
                     MasterCommand& command, platform::MessageSink& messages);
};

} // namespace exerciser
