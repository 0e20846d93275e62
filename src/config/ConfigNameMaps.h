#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class DataFolders;
class MessageSink;
} // namespace platform

namespace config {

// One name map: (ID, name) pairs in file order. Duplicates are kept; a lookup finds the first.
class NameMap {
public:
    using Entry = std::pair<std::uint32_t, std::string>;

    // Each line trimmed; the text before the first blank is a hexadecimal ID (a 0x prefix allowed,
    // anything else reads as 0), the rest without its leading white space the name. A line without a
    // blank after trimming is skipped.
    void Read(std::istream& in);
    void ReadText(const std::string& text);
    // The name of the first entry with `id`, or null.
    const std::string* Find(std::uint32_t id) const;
    const std::vector<Entry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};

// The vendor and class name maps of a configuration scan: "PCIVendors.txt" names vendor IDs,
// "PCIClass.txt" names base classes. Both are read anew for each device record.
class ConfigNameMaps {
public:
    static constexpr const char* kVendorFile = "PCIVendors.txt";
    static constexpr const char* kClassFile = "PCIClass.txt";

    // Reads both files from the data folders (the start-up working directory first). A file that is
    // not found shows its warning with the path it was expected at, and its map stays empty.
    void Load(const platform::DataFolders& folders, platform::MessageSink& messages);

    // "Unknown - ID 0x%04x" when the vendor is not in the map.
    std::string VendorName(std::uint16_t vendorId) const;
    // Looked up by the base class (bits 16..23); "Unknown - ID 0x%06x" with the whole code otherwise.
    std::string ClassName(std::uint32_t classCode) const;

    NameMap& Vendors() { return vendors; }
    NameMap& Classes() { return classes; }
    const NameMap& Vendors() const { return vendors; }
    const NameMap& Classes() const { return classes; }

private:
    NameMap vendors;
    NameMap classes;
};

} // namespace config
