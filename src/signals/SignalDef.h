#pragma once

#include "signals/GroupView.h"
#include "signals/SampleCoverage.h"
#include "signals/SignalDecoder.h"
#include "signals/SignalTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace signals {

class SignalUpdate;

// One entry of a signal list: a sample bit shown on its own, or one member of a group shown as a bus.
// Only a group's Start member carries the group's name, packed value, radix, colour and decoding.
//
// Data comes in two forms. Signals of pattern lists own their bits (one bit per sample in 32-bit words),
// since the user edits them. Signals of Waveform and State lists are views: they read their bit from the
// sample records, for the samples that have been extracted into them, so a list of a 64-bit bus over
// millions of samples costs no copy; their group values and decoded names are likewise computed where
// they are read. Writing a bit into a view turns it into owned bits first.
class SignalDef {
public:
    SignalDef() = default;
    SignalDef(const SignalDef& other);
    SignalDef& operator=(const SignalDef& other);
    SignalDef(SignalDef&&) = default;
    SignalDef& operator=(SignalDef&&) = default;

    std::string name;            // "PAR", "AD[5]"
    std::string baseName;        // the bus signal of this bit ("AD"); key of the colour files
    std::string groupName;       // on the Start member: "AD[63:0]", "COMMAND"
    std::int32_t bitIndex = -1;  // bit within the bus signal; -1 for a one-bit bus signal
    std::int32_t dataIndex = -1; // sample bit feeding this signal; -1 for none (a blank line)
    std::int32_t height = 20;
    std::int32_t width = 30;
    std::uint32_t color = 0; // 0x00BBGGRR
    bool selected = false;
    bool showValue = false;
    bool grouped = false;
    std::int32_t groupAttribute = 0; // GroupAttribute bits
    std::int32_t groupBitCount = 0;  // on the Start member: number of members
    std::int32_t radix = kHex;
    bool hidden = false;
    bool permanent = false;
    bool bitReverse = false;

    bool IsStart() const { return grouped && (groupAttribute & kGroupStart) != 0; }
    bool IsEnd() const { return grouped && (groupAttribute & kGroupEnd) != 0; }
    // Members after the Start and hidden signals take no row and no column.
    std::int32_t EffectiveHeight() const { return (grouped && !IsStart()) || hidden ? 0 : height; }
    std::int32_t EffectiveWidth() const { return (grouped && !IsStart()) || hidden ? 0 : width; }

    // Data: one bit per sample.
    std::uint32_t NumSamples() const { return numSamples; }
    bool HasData() const { return dataPresent; }
    bool IsView() const { return dataPresent && viewMode; }
    bool DataBit(std::uint32_t i) const;
    void SetDataBit(std::uint32_t i, bool on);
    // The Data words, ceil(NumSamples/32) of them, sample i in bit (i mod 32) of word (i div 32).
    std::vector<std::uint32_t> DataWords() const;

    // Mask (pattern lists): 1 = the pattern bit is significant.
    bool HasMask() const { return maskPresent; }
    bool MaskBit(std::uint32_t i) const;
    void SetMaskBit(std::uint32_t i, bool on);
    // Gives the signal a Mask of ceil(NumSamples/32) zero words (all don't care).
    void CreateMask();
    void ReleaseMask();

    // The packed group value (Start member): bit j = member j's Data bit.
    bool HasGroupData() const { return groupPresent; }
    int GroupBytes() const { return (groupBitCount + 7) / 8; }
    // Writes GroupBytes() bytes for sample i; zeros when there is no group data or i is out of range.
    void GroupValue(std::uint32_t i, std::uint8_t* out) const;
    bool HasGroupMask() const { return groupMaskPresent; }
    void GroupMaskValue(std::uint32_t i, std::uint8_t* out) const;

    // Decoding (Start member or a single decoded signal).
    bool IsDecoded() const { return decoder != nullptr; }
    const DecodedSignal* Decoded() const { return decoder ? &decoder->Entry() : nullptr; }
    const DecoderPtr& Decoder() const { return decoder; }
    // The name of the pattern that sample i matched; null when none did.
    const std::string* DecodedValue(std::uint32_t i) const;
    // Index+1 of that pattern in the entry; 0 for none.
    std::uint16_t DecodedCode(std::uint32_t i) const;

    // Bytes this signal holds per sample beyond the samples themselves (for memory accounting).
    std::size_t HeapBytes() const;

private:
    friend class SignalUpdate;

    bool GateOpen(std::uint32_t i) const; // sample i has been extracted into this view
    void Materialize();                   // view bits into owned words

    std::uint32_t numSamples = 0;
    bool dataPresent = false;
    bool viewMode = false;   // data is read from the samples through `coverage`
    bool preferView = false; // created for a display list: a resize goes back to a view
    std::vector<std::uint32_t> data;
    CoveragePtr coverage;
    bool maskPresent = false;
    std::vector<std::uint32_t> mask;

    bool groupPresent = false;
    GroupViewPtr groupView;    // view form of the group value
    GroupViewPtr retiredView;  // the one it replaced, kept alive for a reader on another thread
    CoveragePtr groupCoverage; // samples packed into the view form since the group was sized
    std::vector<std::uint8_t> groupData;
    bool groupMaskPresent = false;
    std::vector<std::uint8_t> groupMask;

    DecoderPtr decoder;
    bool lazyDecode = false;    // names are computed from the group value when read
    CoveragePtr decodeCoverage; // samples decoded since the signal was sized
    std::int32_t decodeKind = 0;
    bool creationValid = false;     // samples not yet extracted still hold the creation result
    std::uint16_t creationCode = 0; // ... which is this one
    std::vector<std::uint16_t> codes;
};

} // namespace signals
