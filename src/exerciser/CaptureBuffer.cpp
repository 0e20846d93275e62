#include "exerciser/CaptureBuffer.h"

#include <algorithm>

namespace exerciser {

void CaptureBuffer::Start() {
    bytes.assign(kCapacity, 0);
    length = 0;
}

bool CaptureBuffer::Append(const std::uint8_t* data, std::uint32_t count) {
    if (bytes.empty() || count > kCapacity - length)
        return false;
    std::copy_n(data, count, bytes.begin() + length);
    length += count;
    return true;
}

} // namespace exerciser
