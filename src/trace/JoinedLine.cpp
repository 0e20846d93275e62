#include "trace/JoinedLine.h"

#include <algorithm>

namespace trace {

void JoinedLine::EncodeInto(std::string& field, const std::string& cell) const {
    if (!encode) {
        field.assign(cell);
        return;
    }
    field.clear();
    encode(field, cell);
}

void JoinedLine::Join() {
    std::size_t size = fields.size();
    for (const std::string& field : fields)
        size += field.size();
    line.clear();
    line.reserve(size);
    starts.resize(fields.size());
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0)
            line += separator;
        starts[c] = line.size();
        line += fields[c];
    }
}

const std::string& JoinedLine::Update(const std::vector<std::string>& cells,
                                      const std::vector<std::size_t>& changed) {
    if (fields.size() != cells.size()) {
        fields.resize(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c)
            EncodeInto(fields[c], cells[c]);
        Join();
        return line;
    }
    for (const std::size_t c : changed) {
        EncodeInto(scratch, cells[c]);
        std::swap(scratch, fields[c]);
        const std::string& field = fields[c];
        if (field.size() == scratch.size()) {
            std::copy(field.begin(), field.end(), line.begin() + static_cast<std::ptrdiff_t>(starts[c]));
            continue;
        }
        // Another width: the rest of the line moves along.
        line.replace(starts[c], scratch.size(), field);
        const std::ptrdiff_t shift =
            static_cast<std::ptrdiff_t>(field.size()) - static_cast<std::ptrdiff_t>(scratch.size());
        for (std::size_t k = c + 1; k < starts.size(); ++k)
            starts[k] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(starts[k]) + shift);
    }
    return line;
}

} // namespace trace
