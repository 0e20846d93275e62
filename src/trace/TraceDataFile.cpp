#include "trace/TraceDataFile.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"
#include "records/RecordFile.h"
#include "records/RecordFileKind.h"
#include "records/RecordFileReader.h"
#include "records/RecordFileWriter.h"
#include "records/SampleRecord.h"
#include "signals/DefaultSignals.h"
#include "signals/SignalCatalogs.h"
#include "signals/SignalListEditing.h"
#include "signals/SignalRecords.h"
#include "signals/SignalUpdate.h"
#include "trace/CVantorDoc.h"
#include "trace/TraceSetupFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace trace {

namespace {

constexpr int kSampleFields = 19;
// Digits past this value cannot change whether a number fits in 32 bits, so they are not added.
constexpr std::int64_t kNumberLimit = std::int64_t{1} << 40;

// Lines of a file or of bytes in memory, read in large pieces; a line is the text up to LF with the LF
// and a CR before it removed.
class LineSource {
public:
    LineSource(std::FILE* file, std::size_t bufferBytes)
        : file(file), buffer(std::max<std::size_t>(1, bufferBytes)) {}
    explicit LineSource(std::string bytes) : held(std::move(bytes)) {
        data = held.data();
        end = data + held.size();
    }

    // A view of the next line, valid until the next call.
    bool Next(const char*& begin, std::size_t& length) {
        for (;;) {
            const char* lf =
                data == end
                    ? nullptr
                    : static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
            if (lf != nullptr) {
                begin = data;
                length = static_cast<std::size_t>(lf - data);
                data = lf + 1;
                StripCr(begin, length);
                return true;
            }
            if (!Refill()) {
                if (data == end)
                    return false;
                begin = data;
                length = static_cast<std::size_t>(end - data);
                data = end;
                StripCr(begin, length);
                return true;
            }
        }
    }

private:
    static void StripCr(const char* begin, std::size_t& length) {
        if (length > 0 && begin[length - 1] == '\r')
            --length;
    }
    // Moves the unread rest to the front and reads more; false at the end of the input.
    bool Refill() {
        if (file == nullptr)
            return false;
        // Offsets, not pointers: growing the buffer moves it.
        const std::size_t rest = data == nullptr ? 0 : static_cast<std::size_t>(end - data);
        const std::size_t start = data == nullptr ? 0 : static_cast<std::size_t>(data - buffer.data());
        if (rest > 0 && start > 0)
            std::memmove(buffer.data(), buffer.data() + start, rest);
        if (rest == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        char* base = buffer.data();
        const std::size_t got = std::fread(base + rest, 1, buffer.size() - rest, file);
        data = base;
        end = base + rest + got;
        return got > 0;
    }

    std::FILE* file = nullptr;
    std::vector<char> buffer;
    std::string held;
    const char* data = nullptr;
    const char* end = nullptr;
};

// A decimal field as the readers take it: an optional sign and the digits that follow, 0 without any.
// A sample number must fit in 32 bits: one beyond that is no sample number the writer could have
// written, so the field is refused (`valid` false) rather than wrapped or moved to the range's end.
std::int64_t Decimal(const std::string& text, bool& valid) {
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    std::int64_t value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
        if (value <= kNumberLimit)
            value = value * 10 + (text[k] - '0');
    value = negative ? -value : value;
    valid = value >= INT32_MIN && value <= INT32_MAX;
    return value;
}

// A byte field: the decimal value modulo 256, exact however many digits it has.
std::uint8_t ByteField(const std::string& text) {
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    unsigned residue = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
        residue = (residue * 10 + static_cast<unsigned>(text[k] - '0')) % 256;
    return static_cast<std::uint8_t>(negative ? (256 - residue) % 256 : residue);
}

struct ReadState {
    CVantorDoc& doc;
    const signals::SignalCatalogs* catalogs;
    TraceFileContents contents;
    std::string foundType;
    std::string foundVersion;

    enum class Section { None, TraceData, PowerZoomData } section = Section::None;
    signals::SignalList* currentList = nullptr;

    bool traceDataSeen = false;
    bool traceDataOpen = false;
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::uint8_t* samples = nullptr;
    std::int64_t stored = 0; // samples the own buffer holds
    bool powerZoomOpen = false;

    void FinishList() {
        if (currentList != nullptr)
            signals::FinishReadList(*currentList);
        currentList = nullptr;
    }

    void StartList(signals::SignalList& list) {
        FinishList();
        list.Clear();
        currentList = &list;
    }

    void BuildDefault(signals::SignalList& list, signals::ListKind kind) {
        list.Clear();
        if (catalogs != nullptr)
            signals::BuildDefault(list, *catalogs, doc.Context().board, 0, kind);
    }

    void StartTraceData(const std::string& fromText, const std::string& toText) {
        FinishList();
        bool fromValid = false;
        bool toValid = false;
        const std::int64_t from = Decimal(fromText, fromValid);
        const std::int64_t to = Decimal(toText, toValid);
        const std::int64_t count = to - from + 1;
        // Not a trace the analyzer can hold, or numbers no sample can have: the section is skipped.
        if (!fromValid || !toValid || count > TraceDataFile::kMaxSamples)
            return;
        traceDataSeen = traceDataOpen = true;
        contents.traceData = true;
        section = Section::TraceData;
        first = from;
        last = to;
        TraceUpload& own = doc.OwnSamples();
        // The counts on either side of the trigger, chosen so that the buffer holds exactly the samples
        // first .. last even when the range does not contain the trigger.
        int before = 0;
        int after = 0;
        if (count >= 1) {
            if (to < 0)
                before = static_cast<int>(count - 1);
            else if (from > 0)
                after = static_cast<int>(count - 1);
            else {
                before = static_cast<int>(-from);
                after = static_cast<int>(to);
            }
        }
        samples = own.Allocate(before, after, count == 1);
        stored = own.SampleCount();
        own.SetFirstSampleNumber(static_cast<int>(from));
        doc.PrepareAbsent(static_cast<std::uint32_t>(stored));
    }

    void Sample(std::int64_t number, const std::uint8_t* bytes) {
        const std::int64_t index = number - first;
        if (index < 0 || index > last - first || index >= stored || samples == nullptr)
            return;
        std::memcpy(samples + static_cast<std::size_t>(index) * records::kSampleBytes, bytes,
                    records::kSampleBytes);
        doc.ClearAbsent(static_cast<std::uint32_t>(index));
    }

    void EndTraceData() {
        traceDataOpen = false;
        section = Section::None;
        if (!contents.waveformSignals)
            BuildDefault(doc.WaveformList(), signals::ListKind::Waveform);
        if (!contents.stateSignals)
            BuildDefault(doc.StateList(), signals::ListKind::State);
        TraceUpload& own = doc.OwnSamples();
        const auto count = static_cast<std::uint32_t>(stored);
        // Every sample of the file is in place; those it lacks stay absent and are never shown.
        own.MarkLoaded(0, static_cast<int>(count));
        for (signals::SignalList* list : {&doc.WaveformList(), &doc.StateList()}) {
            for (auto& signal : *list)
                signals::Resize(*signal, count);
            if (count > 0)
                signals::UpdateFromSamples(*list, 0, count, samples);
        }
    }

    void StartPowerZoom() {
        FinishList();
        section = Section::PowerZoomData;
        powerZoomOpen = true;
        contents.powerZoomData = true;
        std::memset(doc.FilePowerZoomRecords(), 0,
                    static_cast<std::size_t>(kPowerZoomRecords) * records::kSampleBytes);
    }

    void PowerZoomSample(std::int64_t number, const std::uint8_t* bytes) {
        const std::int64_t index = number + kPowerZoomTrigger;
        if (index < 0 || index >= kPowerZoomRecords)
            return;
        std::memcpy(doc.FilePowerZoomRecords() + static_cast<std::size_t>(index) * records::kSampleBytes,
                    bytes, records::kSampleBytes);
    }

    void EndPowerZoom() {
        powerZoomOpen = false;
        section = Section::None;
        signals::SignalList& list = doc.PowerZoomList();
        if (!contents.powerZoomSignals) {
            BuildDefault(list, signals::ListKind::Waveform);
            for (std::size_t i = 0; i < list.Size(); ++i) {
                if (list[i].name == "CLK" && !list[i].grouped) {
                    signals::Move(list, list[i], list.Size() > 0 ? &list[0] : nullptr);
                    break;
                }
            }
        }
        for (auto& signal : list)
            signals::Resize(*signal, kPowerZoomRecords);
        signals::UpdateFromSamples(list, 0, kPowerZoomRecords, doc.FilePowerZoomRecords());
        doc.UseFilePowerZoom();
    }

    void SampleRecord(const std::vector<std::string>& fields) {
        std::uint8_t bytes[records::kSampleBytes];
        for (int k = 0; k < records::kSampleBytes; ++k)
            bytes[k] = ByteField(fields[static_cast<std::size_t>(k + 1)]);
        bool valid = false;
        const std::int64_t number = Decimal(fields[0], valid);
        if (!valid)
            return;
        if (section == Section::TraceData)
            Sample(number, bytes);
        else
            PowerZoomSample(number, bytes);
    }

    // One record of the file, with the reader it came from for the records that take following lines.
    void Record(const std::vector<std::string>& fields, records::RecordFileReader& reader) {
        const std::string& key = fields[0];
        if (key == "FileType" || key == "Version") {
            if (fields.size() >= 2)
                (key == "FileType" ? foundType : foundVersion) = fields[1];
            return;
        }
        if (section != Section::None && fields.size() >= kSampleFields) {
            SampleRecord(fields);
            return;
        }
        if (key == "Description" && fields.size() >= 2) {
            doc.SetDescriptionText(fields[1]);
        } else if (key == "Trace Setup") {
            FinishList();
            if (catalogs != nullptr)
                TraceSetupFile::ReadSetup(doc.Setup(), reader, *catalogs);
        } else if (key == "Waveform Signals") {
            StartList(doc.WaveformList());
            contents.waveformSignals = true;
            contents.firstWindowKind = 1;
        } else if (key == "State Signals") {
            StartList(doc.StateList());
            contents.stateSignals = true;
            contents.firstWindowKind = 2;
        } else if (key == "Power Zoom Signals") {
            StartList(doc.PowerZoomList());
            contents.powerZoomSignals = true;
        } else if (key == "Signal" && fields.size() >= 2 && fields[1] != "Name") {
            if (currentList != nullptr && catalogs != nullptr)
                signals::ReadSignal(fields, reader, *currentList, *catalogs);
        } else if (key == "End of Wave Signals" || key == "End of State Signals" ||
                   key == "End of Power Zoom Signals") {
            FinishList();
        } else if (key == "Trace Data" && fields.size() >= 3) {
            StartTraceData(fields[1], fields[2]);
        } else if (key == "End of Trace Data") {
            if (traceDataOpen)
                EndTraceData();
        } else if (key == "Power Zoom Data" && fields.size() >= 3) {
            StartPowerZoom();
        } else if (key == "End of Power Zoom Data") {
            if (powerZoomOpen)
                EndPowerZoom();
        }
    }

    // Runs the records of a piece of the file through Record.
    void Records(std::string text) {
        if (text.empty())
            return;
        records::RecordFileReader reader(records::kTraceDataFile);
        reader.OpenBytes(std::move(text));
        std::vector<std::string> fields;
        while (reader.ReadRecord(fields))
            if (!fields.empty())
                Record(fields, reader);
    }
};

// A sample line in the form the writer gives it (a number and byte values joined by single commas,
// nothing else), parsed without splitting it into texts. False for any other line, and for a sample
// number beyond 32 bits, which the general path then refuses.
bool FastSampleLine(const char* p, std::size_t length, std::int64_t& number, std::uint8_t* bytes) {
    const char* end = p + length;
    int field = 0;
    while (p < end && field < kSampleFields) {
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        const char* digits = p;
        std::int64_t value = 0;
        unsigned residue = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (value <= kNumberLimit)
                value = value * 10 + (*p - '0');
            residue = (residue * 10 + static_cast<unsigned>(*p - '0')) % 256;
            ++p;
        }
        if (p == digits)
            return false;
        if (field == 0) {
            number = negative ? -value : value;
            if (number < INT32_MIN || number > INT32_MAX)
                return false;
        } else {
            bytes[field - 1] = static_cast<std::uint8_t>(negative ? (256 - residue) % 256 : residue);
        }
        ++field;
        if (p < end) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    // Fields after the nineteenth are ignored, but they must still be plain numbers to take this path.
    if (field < kSampleFields)
        return false;
    while (p < end) {
        if ((*p < '0' || *p > '9') && *p != ',' && *p != '-')
            return false;
        ++p;
    }
    return true;
}

bool Run(CVantorDoc& doc, LineSource& source, platform::MessageSink& messages, const std::string& path,
         TraceFileContents* contents) {
    ReadState state{doc, doc.Context().catalogs, {}, {}, {}};
    std::string pending;           // raw lines not yet run through the records
    std::vector<std::string> open; // the record being assembled (continuation of a quoted field)
    std::size_t recordStart = 0;   // where that record's text begins in `pending`
    const char* begin = nullptr;
    std::size_t length = 0;
    std::uint8_t bytes[records::kSampleBytes];
    std::int64_t number = 0;

    while (source.Next(begin, length)) {
        // Inside the samples, lines in the writer's own form are taken at once.
        if (state.section == ReadState::Section::TraceData && open.empty() &&
            FastSampleLine(begin, length, number, bytes)) {
            state.Sample(number, bytes);
            continue;
        }
        const std::string line(begin, length);
        if (open.empty())
            recordStart = pending.size();
        pending.append(line);
        pending.append("\r\n");
        if (records::SplitRecordLine(line, open) == 1)
            continue;
        std::vector<std::string> fields;
        fields.swap(open);
        if (fields.empty())
            continue;
        if (fields[0] == "Trace Data" && fields.size() >= 3) {
            // Everything before the samples goes through the records first, then the samples follow.
            pending.resize(recordStart);
            state.Records(std::move(pending));
            pending.clear();
            state.StartTraceData(fields[1], fields[2]);
            continue;
        }
        if (state.section == ReadState::Section::TraceData) {
            // Records among the samples (a sample in another form, the end marker, anything else) are
            // taken where they stand.
            std::string text = pending.substr(recordStart);
            pending.clear();
            if (fields.size() >= kSampleFields || fields[0] == "End of Trace Data") {
                records::RecordFileReader none(records::kTraceDataFile);
                state.Record(fields, none);
            } else {
                state.Records(std::move(text));
            }
        }
    }
    state.Records(std::move(pending));
    state.FinishList();
    if (state.traceDataOpen)
        state.EndTraceData();
    if (state.powerZoomOpen)
        state.EndPowerZoom();
    if (!state.traceDataSeen) {
        if (!state.contents.waveformSignals)
            state.BuildDefault(doc.WaveformList(), signals::ListKind::Waveform);
        if (!state.contents.stateSignals)
            state.BuildDefault(doc.StateList(), signals::ListKind::State);
    }
    if (contents != nullptr)
        *contents = state.contents;

    if (state.foundType != records::kTraceDataFile.typeString) {
        messages.Show(
            platform::Format("Error: File type of '%s' not found.", records::kTraceDataFile.typeString));
        return false;
    }
    if (state.foundVersion != records::kRecordFileVersion) {
        messages.Show(platform::Format("Error: File version of %s not found.", records::kRecordFileVersion));
        return false;
    }
    doc.SetPath(path);
    doc.SetSetupName(doc.Setup().Name());
    doc.TakeOverFileSamples();
    doc.SetDescription(doc.Description());
    return true;
}

} // namespace

bool TraceDataFile::Read(CVantorDoc& doc, const std::filesystem::path& path, platform::MessageSink& messages,
                         TraceFileContents* contents) {
    // Only a regular file is a trace: a pipe or a device would block the open or the reads for ever,
    // or never end (/dev/zero). Opened without blocking so that a pipe cannot hold the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    std::FILE* file = nullptr;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        if (fd >= 0)
            ::close(fd);
        messages.Show(platform::Format("Error opening file %s.", path.string().c_str()));
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    return ReadStream(doc, file, path.string(), messages, contents);
}

bool TraceDataFile::ReadStream(CVantorDoc& doc, std::FILE* file, const std::string& path,
                               platform::MessageSink& messages, TraceFileContents* contents,
                               std::size_t bufferBytes) {
    // A trace as large as the analyzer can hold may still not fit in this machine's memory.
    try {
        LineSource source(file, bufferBytes);
        return Run(doc, source, messages, path, contents);
    } catch (const std::bad_alloc&) {
        messages.Show(platform::Format("Not enough memory to read file %s.", path.c_str()));
        return false;
    }
}

bool TraceDataFile::ReadBytes(CVantorDoc& doc, std::string bytes, platform::MessageSink& messages,
                              TraceFileContents* contents) {
    LineSource source(std::move(bytes));
    return Run(doc, source, messages, "", contents);
}

void TraceDataFile::WriteHead(records::RecordFileWriter& file, const std::string& description,
                              const TraceSetup& setup, const signals::SignalList* waveform,
                              const signals::SignalList* state, const signals::SignalList* powerZoom) {
    file.WriteHeader(records::kTraceDataFile);
    file.WriteRecord({"Description", description});
    file.WriteLine("");
    file.WriteRecord({"Trace Setup"});
    TraceSetupFile::WriteSetup(setup, file);
    const struct {
        const signals::SignalList* list;
        const char* open;
        const char* close;
    } sections[] = {{waveform, "Waveform Signals", "End of Wave Signals"},
                    {state, "State Signals", "End of State Signals"},
                    {powerZoom, "Power Zoom Signals", "End of Power Zoom Signals"}};
    for (const auto& section : sections) {
        if (section.list == nullptr)
            continue;
        file.WriteLine("");
        file.WriteRecord({section.open});
        signals::WriteList(*section.list, file, false);
        file.WriteRecord({section.close});
    }
}

void TraceDataFile::WriteDataHeader(records::RecordFileWriter& file, int first, int last) {
    file.WriteLine("");
    file.WriteLine(platform::Format("%s,%d,%d", records::QuoteField("Trace Data").c_str(), first, last));
}

void TraceDataFile::AppendSampleLine(std::string& out, int number, const std::uint8_t* record) {
    char text[16 + records::kSampleBytes * 4];
    char* p = text;
    std::uint32_t magnitude =
        number < 0 ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    if (number < 0)
        *p++ = '-';
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *p++ = digits[--n];
    for (int k = 0; k < records::kSampleBytes; ++k) {
        const unsigned v = record[k];
        *p++ = ',';
        if (v >= 100)
            *p++ = static_cast<char>('0' + v / 100);
        if (v >= 10)
            *p++ = static_cast<char>('0' + v / 10 % 10);
        *p++ = static_cast<char>('0' + v % 10);
    }
    out.append(text, static_cast<std::size_t>(p - text));
}

void TraceDataFile::WriteDataEnd(records::RecordFileWriter& file) {
    file.WriteRecord({"End of Trace Data"});
}

void TraceDataFile::WritePowerZoom(records::RecordFileWriter& file, const std::uint8_t* records) {
    file.WriteLine("");
    file.WriteLine(platform::Format("%s,%d,%d", records::QuoteField("Power Zoom Data").c_str(),
                                    kPowerZoomTrigger, kPowerZoomTrigger + 1));
    std::string line;
    for (int i = 0; i < kPowerZoomRecords; ++i) {
        line.clear();
        AppendSampleLine(line, i - kPowerZoomTrigger,
                         records + static_cast<std::size_t>(i) * records::kSampleBytes);
        file.WriteLine(line);
    }
    file.WriteRecord({"End of Power Zoom Data"});
}

} // namespace trace
