#include "trace/TraceWizard.h"

#include "link/BoardCapabilities.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "signals/CatalogTypes.h"
#include "signals/SignalList.h"
#include "trace/TraceSetup.h"

#include <algorithm>
#include <cctype>

namespace trace {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

enum class Field { None, Single, Range };

Field KindOf(const WizardValue& value) {
    return value.range ? Field::Range : value.single ? Field::Single : Field::None;
}

// ---- The events ------------------------------------------------------------------------------------

// The `nth` decoded signal of the list whose entry `matches`, as the entry of its first member.
template <class Match>
const signals::DecodedSignal* FindDecoded(const signals::SignalList& list, Match matches, int nth = 0) {
    for (const auto& signal : list) {
        const signals::DecodedSignal* entry = signal->Decoded();
        if (!entry || (signal->grouped && !signal->IsStart()) || !matches(*entry))
            continue;
        if (nth-- == 0)
            return entry;
    }
    return nullptr;
}

const signals::DecodedSignal* Named(const signals::SignalList& list, const char* name, int nth = 0) {
    return FindDecoded(
        list, [name](const signals::DecodedSignal& e) { return e.name == name; }, nth);
}

const signals::DecodedSignal* CommandSignal(const signals::SignalList& list) {
    if (const auto* command = Named(list, "COMMAND"))
        return command;
    return FindDecoded(
        list, [](const signals::DecodedSignal& e) { return e.decodeKind == signals::DecodeKind::Command; });
}

// Every member of the list on a sample bit that the pattern uses takes the pattern's value for it in
// event `event`: 0 or 1 cared for, don't care not.
void SetPattern(signals::SignalList& list, const signals::DecodedSignal* entry, int index, int event) {
    if (!entry || index < 0 || index >= static_cast<int>(entry->patterns.size()))
        return;
    const signals::DecodePattern& pattern = entry->patterns[static_cast<std::size_t>(index)];
    const auto e = static_cast<std::uint32_t>(event);
    for (auto& signal : list) {
        const int bit = signal->dataIndex;
        if (bit < 0 || bit >= records::kSampleBits)
            continue;
        const std::uint8_t value = pattern.bits[static_cast<std::size_t>(bit)];
        if (value == signals::kNotInPattern)
            continue;
        signal->SetDataBit(e, value == signals::kBitOne);
        signal->SetMaskBit(e, value != signals::kDontCare);
    }
}

void SetPatternNamed(signals::SignalList& list, const signals::DecodedSignal* entry, const char* name,
                     int event) {
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->patterns.size(); ++i)
        if (entry->patterns[i].name == name)
            return SetPattern(list, entry, static_cast<int>(i), event);
}

// Bits firstBit .. firstBit+bits-1 of the AD group take bits 0.. of the value and its care mask.
void SetAd(signals::SignalList& list, int event, std::uint64_t value, std::uint64_t mask, int firstBit = 0,
           int bits = 64) {
    const auto e = static_cast<std::uint32_t>(event);
    for (auto& signal : list) {
        if (signal->baseName != "AD" || signal->bitIndex < firstBit || signal->bitIndex >= firstBit + bits)
            continue;
        const int k = signal->bitIndex - firstBit;
        signal->SetDataBit(e, ((value >> k) & 1) != 0);
        signal->SetMaskBit(e, ((mask >> k) & 1) != 0);
    }
}

// One PCI event: the command, the address or data phase, the comparator and (when given) the value.
void PciEvent(signals::SignalList& list, int event, int cycleCode, bool all, const char* phase,
              const char* compare, const std::uint64_t* value, const std::uint64_t* mask) {
    SetPattern(list, CommandSignal(list), cycleCode, event);
    const bool address = std::string(phase) == "Address";
    SetPatternNamed(list, Named(list, "ADR/DATA"), address && all ? "Both" : phase, event);
    SetPatternNamed(list, Named(list, "ADR/ATR/DATA"), address && all ? "All" : phase, event);
    SetPatternNamed(list, Named(list, "=<>"), compare, event);
    if (value)
        SetAd(list, event, *value, *mask);
}

void PciEvents(signals::SignalList& list, const WizardAnswer& answer, const WizardValue& address,
               const WizardValue& data, int base) {
    const int code = WizardCycleCode(answer, false);
    const bool all = answer.cycle == WizardCycle::All;
    switch (KindOf(address)) {
    case Field::None:
        if (!data.Given())
            PciEvent(list, base, code, all, "Address", "Any", nullptr, nullptr);
        break;
    case Field::Single:
        PciEvent(list, base, code, false, "Address", "=", &address.lowValue, &address.lowMask);
        break;
    case Field::Range:
        PciEvent(list, base, code, false, "Address", ">", &address.lowValue, &address.lowMask);
        PciEvent(list, base + 1, code, false, "Address", "<", &address.highValue, &address.highMask);
        break;
    }
    switch (KindOf(data)) {
    case Field::None:
        break;
    case Field::Single:
        PciEvent(list, base + 2, code, false, "Data", "=", &data.lowValue, &data.lowMask);
        break;
    case Field::Range:
        PciEvent(list, base + 2, code, false, "Data", ">", &data.lowValue, &data.lowMask);
        PciEvent(list, base + 3, code, false, "Data", "<", &data.highValue, &data.highMask);
        break;
    }
}

// The VME events: E1 (and E2 when either field is a range) of the trigger, E3 (and E4) of the store.
// The first "=<>" compares the address in AD[31:0], the second the data in AD[63:32].
void VmeEvents(signals::SignalList& list, const WizardAnswer& answer, const WizardValue& address,
               const WizardValue& data, int base) {
    const signals::DecodedSignal* command = CommandSignal(list);
    const signals::DecodedSignal* addressCompare = Named(list, "=<>", 0);
    const signals::DecodedSignal* dataCompare = Named(list, "=<>", 1);
    // The command pattern is taken by the direction's name: boards whose catalog orders its patterns
    // otherwise (Kestrel has no Interrupt) get the direction asked for, or nothing.
    static constexpr const char* kDirections[] = {"Read", "Write", "Interrupt", "All"};
    const int code = std::clamp(WizardCycleCode(answer, true), 0, 3);
    const char* direction = kDirections[code];
    const bool twoEvents = address.range || data.range;
    for (int n = 0; n < (twoEvents ? 2 : 1); ++n) {
        const int event = base + n;
        SetPatternNamed(list, command, direction, event);
        if (!address.Given() && !data.Given()) {
            SetPatternNamed(list, addressCompare, "Any", event);
            SetPatternNamed(list, dataCompare, "Any", event);
        }
        if (address.single) {
            SetPatternNamed(list, addressCompare, "=", event);
            SetAd(list, event, address.lowValue, address.lowMask, 0, 32);
        } else if (address.range) {
            SetPatternNamed(list, addressCompare, n == 0 ? ">" : "<", event);
            SetAd(list, event, n == 0 ? address.lowValue : address.highValue,
                  n == 0 ? address.lowMask : address.highMask, 0, 32);
        }
        if (data.single) {
            SetPatternNamed(list, dataCompare, "=", event);
            SetAd(list, event, data.lowValue, data.lowMask, 32, 32);
        } else if (data.range) {
            SetPatternNamed(list, dataCompare, n == 0 ? ">" : "<", event);
            SetAd(list, event, n == 0 ? data.lowValue : data.highValue, n == 0 ? data.lowMask : data.highMask,
                  32, 32);
        }
    }
}

// ---- The program -----------------------------------------------------------------------------------

std::string Events(int first, bool pair) {
    std::string text = "E";
    text += static_cast<char>('0' + first);
    if (pair) {
        text += ".E";
        text += static_cast<char>('0' + first + 1);
    }
    return text;
}

std::string Either(const std::string& a, const std::string& b) {
    std::string text = a;
    text += '+';
    text += b;
    return text;
}

// The PCI Store condition over E5..E8.
std::string PciStore(const WizardValue& address, const WizardValue& data) {
    const std::string a = Events(5, address.range);
    const std::string d = Events(7, data.range);
    if (!data.Given())
        return a;
    if (!address.Given())
        return d;
    // A single address with a data range names the data first.
    if (address.single && data.range)
        return Either(d, a);
    return Either(a, d);
}

// Returns the number of levels the program uses.
int PciTrigger(TraceSetup& setup, const WizardValue& address, const WizardValue& data) {
    TraceLevel& l1 = setup.Level(0);
    if (!address.Given() || !data.Given()) {
        l1.ifCondition = ParseExpression(data.Given() && !address.Given() ? Events(3, data.range)
                                                                          : Events(1, address.range));
        return 1;
    }
    l1.ifCondition = ParseExpression(Events(1, address.range));
    l1.thenGoto = 1;
    l1.thenTrigger = 0;
    TraceLevel& l2 = setup.Level(1);
    l2.ifCondition = ParseExpression(Events(3, data.range));
    l2.thenGoto = 1;
    l2.thenTrigger = 1;
    l2.elseGoto = 1;
    l2.elseTrigger = 0;
    return 2;
}

} // namespace

bool ParseHexPattern(const std::string& text, std::uint64_t& value, std::uint64_t& mask) {
    const std::string digits = Trim(text);
    if (digits.size() > 16)
        return false;
    value = 0;
    mask = ~std::uint64_t{0};
    int shift = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, shift += 4) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*it)));
        const std::uint64_t nibble = std::uint64_t{0xF} << shift;
        if (c == 'x') {
            mask &= ~nibble;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
            value |= static_cast<std::uint64_t>(v) << shift;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<WizardValue> ParseWizardValue(const std::string& text, platform::MessageSink& messages) {
    const std::string field = Lower(Trim(text));
    WizardValue result;
    if (field.empty())
        return result;
    bool ok = true;
    if (const auto to = field.find("to"); to != std::string::npos) {
        result.range = true;
        ok = ParseHexPattern(field.substr(0, to), result.lowValue, result.lowMask) &&
             ParseHexPattern(field.substr(to + 2), result.highValue, result.highMask);
    } else {
        result.single = true;
        ok = ParseHexPattern(field, result.lowValue, result.lowMask);
    }
    if (!ok) {
        messages.Show(platform::Format("Invalid value string '%s'.", text.c_str()));
        return std::nullopt;
    }
    return result;
}

WizardAnswers DefaultWizardAnswers(const analyzer::BoardCapabilities& board) {
    WizardAnswers answers;
    if (board.IsVmeFamily()) {
        answers.trigger.cycle = answers.store.cycle = WizardCycle::Memory;
        answers.trigger.direction = answers.store.direction = kVmeAll;
    }
    return answers;
}

int WizardCycleCode(const WizardAnswer& answer, bool vme) {
    if (vme)
        return answer.direction;
    // Read, Write, Both of each cycle.
    static constexpr int kMemory[] = {7, 8, 6};
    static constexpr int kIo[] = {4, 5, 3};
    static constexpr int kConfiguration[] = {10, 11, 9};
    const auto direction = static_cast<std::size_t>(std::clamp(answer.direction, 0, 2));
    switch (answer.cycle) {
    case WizardCycle::Memory:
        return kMemory[direction];
    case WizardCycle::Io:
        return kIo[direction];
    case WizardCycle::Configuration:
        return kConfiguration[direction];
    case WizardCycle::All:
        break;
    }
    return 0;
}

bool BuildWizardSetup(TraceSetup& setup, const WizardAnswers& answers,
                      const signals::SignalCatalogs& catalogs, const analyzer::BoardCapabilities& board,
                      platform::MessageSink& messages) {
    const auto triggerAddress = ParseWizardValue(answers.trigger.address, messages);
    if (!triggerAddress)
        return false;
    const auto triggerData = ParseWizardValue(answers.trigger.data, messages);
    if (!triggerData)
        return false;
    const auto storeAddress = ParseWizardValue(answers.store.address, messages);
    if (!storeAddress)
        return false;
    const auto storeData = ParseWizardValue(answers.store.data, messages);
    if (!storeData)
        return false;

    setup.Reset(catalogs, board);
    signals::SignalList& events = setup.Events();
    // The reset level L1 already reads Then Goto L1 with Trigger, Else Goto L1.
    TraceLevel& l1 = setup.Level(0);
    int levels = 1;
    std::string store;
    if (board.IsVmeFamily()) {
        l1.ifCondition = ParseExpression(Events(1, triggerAddress->range || triggerData->range));
        store = Events(3, storeAddress->range || storeData->range);
        VmeEvents(events, answers.trigger, *triggerAddress, *triggerData, 0);
        VmeEvents(events, answers.store, *storeAddress, *storeData, 2);
    } else {
        levels = PciTrigger(setup, *triggerAddress, *triggerData);
        store = PciStore(*storeAddress, *storeData);
        PciEvents(events, answers.trigger, *triggerAddress, *triggerData, 0);
        PciEvents(events, answers.store, *storeAddress, *storeData, 4);
    }
    for (int level = 0; level < levels; ++level)
        setup.Level(level).storeCondition = ParseExpression(store);
    return true;
}

} // namespace trace
