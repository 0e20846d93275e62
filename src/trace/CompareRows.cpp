#include "trace/CompareRows.h"

#include "platform/Format.h"

#include <algorithm>

namespace trace {

namespace {

std::string KindText(CompareStep::Kind kind) {
    switch (kind) {
    case CompareStep::Kind::Changed:
        return std::string("changed");
    case CompareStep::Kind::Removed:
        return std::string("removed");
    case CompareStep::Kind::Added:
        return std::string("added");
    case CompareStep::Kind::Equal:
        break;
    }
    return std::string("equal");
}

} // namespace

std::string AddressText(const BusTransaction& t) {
    std::string text = platform::Format("%08llX", static_cast<unsigned long long>(t.address));
    if (t.addressModifier >= 0)
        text += platform::Format(" AM %02X", t.addressModifier);
    if (t.attribute != 0)
        text += platform::Format(" attr %08X", t.attribute);
    return text;
}

std::string DataText(const BusTransaction& t) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(t.data.size(), 8);
    for (std::size_t k = 0; k < shown; ++k)
        text += platform::Format(k ? " %08llX" : "%08llX", static_cast<unsigned long long>(t.data[k].data));
    if (t.data.size() > shown)
        text += platform::Format(" (+%d)", static_cast<int>(t.data.size() - shown));
    return text;
}

CompareRows::CompareRows(const std::vector<BusTransaction>& a, const std::vector<BusTransaction>& b,
                         std::int32_t firstSampleNumberA, std::int32_t firstSampleNumberB)
    : a(a), b(b), firstA(firstSampleNumberA), firstB(firstSampleNumberB) {}

const char* CompareRows::ColumnTitle(int column) {
    static constexpr const char* kTitles[] = {"",        "Sample A", "Sample B", "Command",
                                              "Address", "Data",     "End"};
    return column >= 0 && column < kColumns ? kTitles[column] : "";
}

std::int32_t CompareRows::SampleA(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(a.size())
               ? a[static_cast<std::size_t>(index)].firstSample
               : -1;
}

std::int32_t CompareRows::SampleB(std::int32_t index) const {
    return index >= 0 && index < static_cast<std::int32_t>(b.size())
               ? b[static_cast<std::size_t>(index)].firstSample
               : -1;
}

CompareRows::Row CompareRows::Fields(const BusTransaction* x, const BusTransaction* y) const {
    Row row;
    auto set = [&row, x, y](int column, std::string (*text)(const BusTransaction&)) {
        const std::string tx = x ? text(*x) : std::string();
        const std::string ty = y ? text(*y) : std::string();
        Cell& cell = row[static_cast<std::size_t>(column)];
        if (x && y && tx != ty) {
            cell.text = tx;
            cell.text += "  \u2192  ";
            cell.text += ty;
            cell.differs = true;
        } else {
            cell.text = x ? tx : ty;
        }
    };
    set(kCommand, [](const BusTransaction& t) {
        return t.command.empty() ? platform::Format("%X", t.commandCode) : t.command;
    });
    set(kAddress, AddressText);
    set(kData, DataText);
    set(kEnd, [](const BusTransaction& t) { return std::string(TransactionEndText(t.end)); });
    if (x && y && x->data != y->data && DataText(*x) == DataText(*y))
        row[kData].differs = true; // byte enables, or data beyond the phases shown
    if (x)
        row[kSampleA].text = platform::Format("%d", x->firstSample + firstA);
    if (y)
        row[kSampleB].text = platform::Format("%d", y->firstSample + firstB);
    return row;
}

CompareRows::Row CompareRows::StepRow(const CompareStep& step) const {
    auto at = [](const std::vector<BusTransaction>& list, std::int32_t i) -> const BusTransaction* {
        return i >= 0 && i < static_cast<std::int32_t>(list.size()) ? &list[static_cast<std::size_t>(i)]
                                                                    : nullptr;
    };
    Row row;
    switch (step.kind) {
    case CompareStep::Kind::Equal:
        row[kKind].text = KindText(step.kind);
        row[kCommand].text = platform::Format("%d equal", step.count);
        if (const BusTransaction* first = at(a, step.a))
            row[kSampleA].text = platform::Format("%d", first->firstSample + firstA);
        if (const BusTransaction* first = at(b, step.b))
            row[kSampleB].text = platform::Format("%d", first->firstSample + firstB);
        return row;
    case CompareStep::Kind::Changed:
        row = Fields(at(a, step.a), at(b, step.b));
        row[kKind].text = KindText(step.kind);
        if (step.fields & kFieldTiming) {
            row[kEnd].differs = true;
            const BusTransaction *x = at(a, step.a), *y = at(b, step.b);
            if (x && y)
                row[kEnd].text +=
                    platform::Format(" (%llu \u2192 %llu ns long, %llu \u2192 %llu ns after the one before)",
                                     static_cast<unsigned long long>(x->duration),
                                     static_cast<unsigned long long>(y->duration),
                                     static_cast<unsigned long long>(x->sincePrevious),
                                     static_cast<unsigned long long>(y->sincePrevious));
        }
        return row;
    case CompareStep::Kind::Removed:
        row = Fields(at(a, step.a), nullptr);
        row[kKind].text = KindText(step.kind);
        return row;
    case CompareStep::Kind::Added:
        row = Fields(nullptr, at(b, step.b));
        row[kKind].text = KindText(step.kind);
        return row;
    }
    return row;
}

CompareRows::Row CompareRows::EqualPairRow(const CompareStep& step, std::int32_t k) const {
    const auto i = static_cast<std::size_t>(step.a + k), j = static_cast<std::size_t>(step.b + k);
    if (i >= a.size() || j >= b.size())
        return {};
    return Fields(&a[i], &b[j]);
}

} // namespace trace
