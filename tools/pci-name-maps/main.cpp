// pci-name-maps: writes the name maps the configuration windows read, PCIVendors.txt (vendor IDs) and
// PCIClass.txt (base classes), from the system's PCI ID database. The build runs it, so that no copy
// of the database lives in the source tree.
//
// usage: pci-name-maps PCI_IDS OUTPUT_FOLDER

#include "config/PciIdDatabase.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes beside the target and renames, so a failed run leaves no half-written map.
template <class Map> bool WriteMap(const std::filesystem::path& path, const Map& names, const char* format) {
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        char id[16];
        for (const auto& [key, name] : names) {
            std::snprintf(id, sizeof id, format, static_cast<unsigned>(key));
            out << id << ' ' << name << '\n';
        }
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pci-name-maps PCI_IDS OUTPUT_FOLDER\n");
        return 2;
    }
    config::PciIdDatabase database;
    std::string error;
    if (!database.Load(argv[1], error)) {
        std::fprintf(stderr, "pci-name-maps: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!WriteMap(folder / "PCIVendors.txt", database.VendorNames(), "%04x") ||
        !WriteMap(folder / "PCIClass.txt", database.ClassNames(), "%02x")) {
        std::fprintf(stderr, "pci-name-maps: cannot write the maps into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
