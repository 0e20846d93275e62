// Feeds arbitrary bytes to the name map reader and to the PCI ID database reader, then looks names up
// as the Configuration Space window does: nothing may crash, and a lookup always gives a name.
#include "config/ConfigDeviceRecord.h"
#include "config/ConfigNameMaps.h"
#include "config/PciIdDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    config::ConfigDeviceRecord record;
    record.Maps().Vendors().ReadText(text);
    record.Maps().Classes().ReadText(text);
    config::ConfigDeviceRecord::Raw raw{};
    for (std::size_t i = 0; i < raw.size() && i < size; ++i)
        raw[i] = data[i];
    record.Set(raw);
    if (record.VendorName().empty() && !record.Maps().Vendors().Find(record.VendorId()))
        std::abort();
    config::PciIdDatabase database;
    database.ReadText(text);
    const std::string line = config::LspciLine(record, database);
    if (line.size() < 7)
        std::abort();
    return 0;
}
