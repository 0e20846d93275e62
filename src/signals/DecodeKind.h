#pragma once

#include <cstdint>

namespace signals {

// How the views show the value of a decoded catalog entry. The numbers are those of the stored decode
// tables; the listing's bus-cycle rules, the waveform and the pattern panes all switch on them.
enum class DecodeKind : std::int32_t {
    Name = 0,         // the matching pattern's name (VIGILOR, ADR/DATA, =<>, ANOMALY)
    Data = 1,         // PCI data: in data phases only, disabled byte lanes blanked
    Address = 2,      // PCI address: in address phases only
    Command = 3,      // the pattern's name, in address phases only on PCI
    TimeStamp = 4,    // the sample's time stamp
    Delta = 5,        // the marker graphic instead of text
    Sample = 6,       // the sample number
    Tag = 7,          // PCI-X tag; 7 .. 11 show in attribute and split-completion phases only
    BusNumber = 8,    // PCI-X bus number
    DeviceNumber = 9, // PCI-X device and function numbers
    ByteCount = 10,   // PCI-X byte count
    Attribute = 11,   // PCI-X attribute
    Value = 12,       // the value, always
    VmeData = 13,     // VME data
    VmeAddress = 14,  // VME address, leading digits the address modifier leaves unused blanked
    VsbData = 15,     // VSB data
    VsbAddress = 16,  // VSB address
    Accum = 17,       // the time from the trigger sample
};

// The PCI-X attribute-phase kinds (tag, bus, device and function numbers, byte count, attribute).
inline bool IsAttributePhaseKind(DecodeKind kind) {
    return kind >= DecodeKind::Tag && kind <= DecodeKind::Attribute;
}

// Kinds whose value is a number rather than a pattern's name: a pattern cell edits them as bits.
inline bool IsNumericKind(DecodeKind kind) {
    return kind >= DecodeKind::Tag && kind <= DecodeKind::VsbAddress;
}

} // namespace signals
