#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <string>

namespace config {

// The system's PCI ID database (the pci.ids file lspci reads): vendors with their devices, and classes
// with their subclasses and programming interfaces. It gives the names beyond the two map files: a
// device's own name, and its subclass and interface, spelt as lspci spells them. Subsystem lines and
// anything not understood are skipped, so a damaged file gives fewer names, never an error.
class PciIdDatabase {
public:
    // Where Debian installs the database.
    static constexpr const char* kSystemPath = "/usr/share/misc/pci.ids";

    // False with `error` saying why when the file cannot be read ("PCI ID database %s not found ...").
    bool Load(const std::filesystem::path& path, std::string& error);
    void Read(std::istream& in);
    void ReadText(const std::string& text);
    bool Empty() const { return vendors.empty() && classes.empty(); }

    // Empty where the database has no name.
    std::string Vendor(std::uint16_t vendor) const;
    std::string Device(std::uint16_t vendor, std::uint16_t device) const;
    std::string Class(std::uint8_t base) const;
    std::string Subclass(std::uint8_t base, std::uint8_t sub) const;
    std::string Interface(std::uint8_t base, std::uint8_t sub, std::uint8_t progIf) const;
    // What lspci shows for a class code: the subclass name, else the class name, else
    // "Class %04x" (base and subclass).
    std::string ClassText(std::uint32_t classCode) const;

    std::size_t VendorCount() const { return vendors.size(); }
    std::size_t ClassCount() const { return classes.size(); }
    // Every vendor and base class in ID order, as the map-file generator writes them.
    const std::map<std::uint16_t, std::string>& VendorNames() const { return vendorNames; }
    const std::map<std::uint8_t, std::string>& ClassNames() const { return classNames; }

private:
    struct VendorEntry {
        std::string name;
        std::map<std::uint16_t, std::string> devices;
    };
    struct SubclassEntry {
        std::string name;
        std::map<std::uint8_t, std::string> interfaces;
    };
    struct ClassEntry {
        std::string name;
        std::map<std::uint8_t, SubclassEntry> subclasses;
    };

    std::map<std::uint16_t, VendorEntry> vendors;
    std::map<std::uint8_t, ClassEntry> classes;
    std::map<std::uint16_t, std::string> vendorNames;
    std::map<std::uint8_t, std::string> classNames;
};

} // namespace config
