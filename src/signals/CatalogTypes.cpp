#include "signals/CatalogTypes.h"

#include "records/SampleRecord.h"

namespace signals {

std::vector<int> DecodedSignal::MemberBits() const {
    // Every pattern of an entry uses the same sample bits, so the first one tells them.
    std::vector<int> bits;
    if (patterns.empty())
        return bits;
    const DecodePattern& first = patterns.front();
    for (int bit = 0; bit < records::kSampleBits; ++bit) {
        if (first.bits[static_cast<std::size_t>(bit)] != kNotInPattern)
            bits.push_back(bit);
    }
    return bits;
}

} // namespace signals
