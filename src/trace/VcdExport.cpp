#include "trace/VcdExport.h"

#include "link/BoardModel.h"
#include "records/RecordFileWriter.h"
#include "records/RecordMask.h"
#include "signals/SignalList.h"
#include "trace/CVantorDoc.h"
#include "trace/ListingValue.h"
#include "trace/SampleTimes.h"
#include "trace/TraceViewSource.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace trace {

namespace {

// A variable of the dump and how its value is read from a sample.
struct Variable {
    enum class Kind { Wire, Vector, Text, Code };
    Kind kind = Kind::Wire;
    const signals::SignalDef* signal = nullptr;
    std::vector<int> bits; // sample bits, least significant first (Wire: one)
    std::string reference;
    std::string code;
    std::string last; // the value last written
    // The record bits the value is made from: a sample that changes none of them changes nothing.
    records::RecordMask reads;
};

bool Bit(const std::uint8_t* record, int bit) {
    return bit >= 0 && bit < 144 && ((record[bit / 8] >> (bit % 8)) & 1) != 0;
}

// Reference names carry no blanks; a bus keeps its range as a separate word, as viewers expect.
std::string Reference(const std::string& text, int width) {
    std::string name;
    name.reserve(text.size() + 12);
    for (char c : text)
        name.push_back(c == ' ' || c == '\t' || c < 33 ? '_' : c);
    if (name.empty())
        name.push_back('_');
    if (width <= 1)
        return name;
    const std::size_t open = name.rfind('[');
    if (open != std::string::npos && open > 0 && name.back() == ']' &&
        name.find(':', open) != std::string::npos) {
        name.insert(open, 1, ' ');
        return name;
    }
    name.append(" [").append(std::to_string(width - 1)).append(":0]");
    return name;
}

std::vector<Variable> VariablesOf(const signals::SignalList& list, const ListingContext& context,
                                  bool codes) {
    std::vector<Variable> vars;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const signals::SignalDef& s = list[i];
        if (s.EffectiveHeight() <= 0)
            continue;
        Variable v;
        v.signal = &s;
        if (s.IsDecoded()) {
            v.kind = codes ? Variable::Kind::Code : Variable::Kind::Text;
            v.reference = Reference(s.grouped ? s.groupName : s.name, codes ? 16 : 1);
        } else if (s.IsStart()) {
            v.kind = Variable::Kind::Vector;
            v.bits = GroupMemberBits(list, s);
            v.reference = Reference(s.groupName, static_cast<int>(v.bits.size()));
        } else if (s.dataIndex >= 0) {
            v.bits = {s.dataIndex};
            v.reference = Reference(s.name, 1);
        } else {
            continue; // a blank line
        }
        if (v.kind == Variable::Kind::Vector && v.bits.empty())
            continue;
        v.reads = records::RecordMask::Of(v.bits);
        if (s.IsDecoded()) {
            const CellBits cell = ListingCellBits(context, s);
            v.reads = cell.bits;
            if (!cell.fromRecords || cell.perSample)
                v.reads.words = {~0ull, ~0ull, ~0ull};
            if (codes)
                v.reads |= cell.members;
        }
        v.code = VcdExport::IdentifierCode(vars.size());
        vars.push_back(std::move(v));
    }
    return vars;
}

// The value change text of `v` for the sample `index` (record `record`), without the identifier.
void ValueOf(const Variable& v, const ListingContext& context, const std::uint8_t* record, std::int32_t index,
             std::string& out) {
    out.clear();
    switch (v.kind) {
    case Variable::Kind::Wire:
        out += Bit(record, v.bits[0]) ? '1' : '0';
        return;
    case Variable::Kind::Vector: {
        out += 'b';
        // The most significant bit first; leading zeros are dropped as the format allows.
        std::size_t top = v.bits.size();
        while (top > 1 && !Bit(record, v.bits[top - 1]))
            --top;
        for (std::size_t k = top; k-- > 0;)
            out += Bit(record, v.bits[k]) ? '1' : '0';
        out += ' ';
        return;
    }
    case Variable::Kind::Text: {
        // The text the waveform's label shows; values end at a blank, so blanks become underscores.
        const std::string name = ListingValueText(context, *v.signal, index);
        out += 's';
        std::size_t begin = name.find_first_not_of(' ');
        if (begin == std::string::npos)
            out += "-";
        else
            for (std::size_t k = begin, end = name.find_last_not_of(' ') + 1; k < end; ++k)
                out += name[k] == ' ' || name[k] < 33 ? '_' : name[k];
        out += ' ';
        return;
    }
    case Variable::Kind::Code: {
        const unsigned code = v.signal->DecodedCode(static_cast<std::uint32_t>(index));
        out += 'b';
        int top = 16;
        while (top > 1 && !((code >> (top - 1)) & 1))
            --top;
        for (int k = top; k-- > 0;)
            out += ((code >> k) & 1) ? '1' : '0';
        out += ' ';
        return;
    }
    }
}

void AppendNumber(std::string& out, std::int64_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

std::string BoardLine(const TraceViewSource& source) {
    const analyzer::BoardCapabilities& board = source.Document().Context().board;
    return "board " + analyzer::ModelName(board.ModelId()) + ", bus " +
           analyzer::BusModeName(board.BusMode());
}

// The declarations: where the dump comes from and where its trigger lies, the time unit and the
// variables.
std::string HeaderText(const TraceViewSource& source, const VcdExport::Options& options,
                       const std::vector<Variable>& vars, std::int64_t first, std::int64_t last,
                       const SampleTimes* times) {
    const bool picoseconds = source.IsPowerZoom();
    const std::int32_t trigger = source.Marker(CVantorDoc::kTriggerMarker);
    std::string text;
    if (!options.date.empty())
        text.append("$date\n    ").append(options.date).append("\n$end\n");
    text.append("$version\n    ").append(options.generator).append("\n$end\n");
    const std::string& name = options.traceName.empty() ? source.Document().Title() : options.traceName;
    text.append("$comment\n    ").append(BoardLine(source)).append(", trace ");
    text.append(name.empty() ? std::string("untitled") : name);
    text.append(picoseconds ? " (power zoom)\n" : "\n");
    if (!times)
        text.append("    the trace has no time stamps: one time unit per sample\n");
    if (trigger >= 0 && first <= last) {
        // Before the first sample written the trigger's time is negative.
        const auto from = static_cast<std::int32_t>(first);
        const std::int64_t t = !times           ? trigger - first
                               : trigger < from ? -static_cast<std::int64_t>(times->Between(trigger, from))
                                                : static_cast<std::int64_t>(times->Between(from, trigger));
        text.append("    trigger (sample 0) at time ");
        AppendNumber(text, t);
        text.append(picoseconds ? " ps\n" : " ns\n");
    }
    text.append("    first sample written: ");
    AppendNumber(text, first + source.FirstSampleNumber());
    text.append("\n$end\n");
    text.append(picoseconds ? "$timescale 1ps $end\n" : "$timescale 1ns $end\n");
    text.append("$scope module quillon $end\n");
    for (const Variable& v : vars) {
        switch (v.kind) {
        case Variable::Kind::Wire:
            text.append("$var wire 1 ");
            break;
        case Variable::Kind::Vector:
            text.append("$var wire ");
            AppendNumber(text, static_cast<std::int64_t>(v.bits.size()));
            text.push_back(' ');
            break;
        case Variable::Kind::Text:
            text.append("$var string 1 ");
            break;
        case Variable::Kind::Code:
            text.append("$var wire 16 ");
            break;
        }
        text.append(v.code).append(" ").append(v.reference).append(" $end\n");
    }
    text.append("$upscope $end\n$enddefinitions $end\n");
    return text;
}

} // namespace

std::string VcdExport::IdentifierCode(std::size_t index) {
    constexpr std::size_t kSymbols = 94; // '!' .. '~'
    std::string code;
    do {
        code += static_cast<char>('!' + index % kSymbols);
        index /= kSymbols;
    } while (index-- > 0);
    return code;
}

bool VcdExport::Write(const TraceViewSource& source, const std::filesystem::path& path,
                      platform::MessageSink& messages, const Options& options,
                      const ExportProgress& progress) {
    const signals::SignalList& list = source.List();

    // The samples to write, as indexes, inside the trace.
    const std::int64_t offset = source.FirstSampleNumber();
    const std::int64_t count = source.SampleCount();
    const std::int64_t first = options.from == kAll ? 0 : std::max<std::int64_t>(0, options.from - offset);
    const std::int64_t last =
        options.to == kAll ? count - 1 : std::min<std::int64_t>(count - 1, options.to - offset);

    const ListingContext context = source.MakeListingContext();
    std::vector<Variable> vars = VariablesOf(list, context, options.decodedAsCodes);
    const SampleTimes* times = context.times;
    // The first sample written is time 0; the trigger's place on that axis goes in the header.
    auto timeOf = [&](std::int64_t index) -> std::int64_t {
        if (!times)
            return index - first;
        const std::uint64_t t =
            times->Between(static_cast<std::int32_t>(first), static_cast<std::int32_t>(index));
        return static_cast<std::int64_t>(std::min<std::uint64_t>(t, std::uint64_t{1} << 62));
    };

    records::RecordFileWriter writer;
    if (!writer.Create(path, messages))
        return false;
    constexpr std::size_t kChunkBytes = 1 << 18;
    std::string text = HeaderText(source, options, vars, first, last, times);
    text.reserve(kChunkBytes + 4096);

    std::int64_t total = 0;
    const std::int32_t firstLine = first <= last ? source.LineOfSample(static_cast<std::int32_t>(first)) : 0;
    const std::int32_t lineCount = source.LineCount();
    if (first <= last)
        total = source.LinesAreSamples() ? last - first + 1 : -1;
    std::int64_t done = 0;
    std::int64_t previousTime = -1;
    std::int64_t writtenTime = -1;
    std::string value;
    const std::uint8_t* previous = nullptr;
    for (std::int32_t line = firstLine; first <= last && line < lineCount && !writer.Failed(); ++line) {
        const std::int32_t index = source.SampleOfLine(line);
        if (index < first)
            continue;
        if (index > last)
            break;
        const std::uint8_t* record = source.Sample(index);
        if (!record)
            continue;
        std::int64_t t = timeOf(index);
        if (t <= previousTime)
            t = previousTime + 1;
        // Samples go to the file in large chunks rather than one call each.
        if (text.size() >= kChunkBytes) {
            writer.WriteText(text);
            text.clear();
        }
        const std::size_t rowStart = text.size();
        text += '#';
        AppendNumber(text, t);
        text += '\n';
        const bool firstDump = previousTime < 0;
        if (firstDump)
            text += "$dumpvars\n";
        const std::size_t header = text.size();
        const records::RecordMask changed = previous ? records::RecordMask::Diff(previous, record)
                                                     : records::RecordMask{{~0ull, ~0ull, ~0ull}};
        previous = record;
        for (Variable& v : vars) {
            if (!firstDump && !changed.Meets(v.reads))
                continue;
            ValueOf(v, context, record, index, value);
            if (!firstDump && value == v.last)
                continue;
            text += value;
            text += v.code;
            text += '\n';
            v.last = value;
        }
        if (firstDump)
            text += "$end\n";
        previousTime = t;
        // A sample that changes nothing needs no time either.
        if (firstDump || text.size() > header)
            writtenTime = t;
        else
            text.resize(rowStart);
        ++done;
        if (!progress.Tick(done, total < 0 ? source.LineCount() : total)) {
            writer.Abandon();
            return false;
        }
    }
    // The dump ends at the last sample's time, though it changed nothing.
    if (previousTime > writtenTime) {
        text.push_back('#');
        AppendNumber(text, previousTime);
        text += '\n';
    }
    writer.WriteText(text);
    if (!writer.Failed() && !progress.Finish(done)) {
        writer.Abandon();
        return false;
    }
    return writer.Commit();
}

} // namespace trace
