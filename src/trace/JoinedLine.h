#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// One line of a listing made of cells and separators, kept from row to row: only the cells made again
// are encoded (CSV quoting, or taken as they are) and written over their old place, the rest of the
// line moving along when a width changed. Most rows of a long trace make a few cells again, so a line
// costs little more than the copy of its bytes.
class JoinedLine {
public:
    using Encode = std::function<void(std::string& out, std::string_view cell)>;

    explicit JoinedLine(char separator, Encode encode = {})
        : separator(separator), encode(std::move(encode)) {}

    // The line of `cells`, where `changed` holds the indexes, in order, of those made again since the
    // last call (the first call takes them all).
    const std::string& Update(const std::vector<std::string>& cells, const std::vector<std::size_t>& changed);

private:
    void EncodeInto(std::string& field, const std::string& cell) const;
    void Join();

    char separator;
    Encode encode;
    std::vector<std::string> fields; // each cell as it stands in the line
    std::vector<std::size_t> starts; // where each field starts in the line
    std::string line;
    std::string scratch;
};

} // namespace trace
