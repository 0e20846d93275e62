#include "trace/CsvExport.h"
#include "trace/JoinedLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& cells, char separator, bool csv) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            line += separator;
        if (csv)
            trace::CsvExport::AppendField(line, cells[c]);
        else
            line += cells[c];
    }
    return line;
}

// Row after row, the kept line equals the cells joined afresh, whichever cells change and whether
// their widths grow, shrink, empty or stay; cells not flagged keep the text they had.
TEST(JoinedLineTest, EveryRowEqualsTheCellsJoinedAfresh) {
    const std::vector<std::vector<std::string>> rows = {
        {"0", "Mem Wr", "00000000 80001000", "15ns", "1"},  {"1", "", "         788FA12F", "15ns", "0"},
        {"2", "", "         788FA12F", "115ns", "0"},       {"3", "I/O Rd", "", "5ns", "1"},
        {"-10", "a,b", "say \"x\"", " lead", "1"},          {"10", "", "", "", ""},
        {"11", "Cfg Wr", "00000000 00000004", "16ns", "1"},
    };
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "listing");
        trace::JoinedLine::Encode encode;
        if (csv)
            encode = [](std::string& out, std::string_view cell) {
                trace::CsvExport::AppendField(out, cell);
            };
        trace::JoinedLine line(csv ? ',' : '\t', encode);
        std::vector<std::string> previous;
        for (const auto& cells : rows) {
            std::vector<std::size_t> changed;
            for (std::size_t c = 0; c < cells.size(); ++c)
                if (previous.empty() || cells[c] != previous[c])
                    changed.push_back(c);
            EXPECT_EQ(line.Update(cells, changed), Joined(cells, csv ? ',' : '\t', csv));
            previous = cells;
        }
    }
}

} // namespace
