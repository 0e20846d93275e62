#include "app/LinkSerialTestChannel.h"

#include "link/AnalyzerLink.h"

namespace app {

namespace {

// The link's raw access (WriteRawBytes, TakeUnreadBytes) is used once the link provides it; until
// then the channel reports that it has none.
template <typename L>
concept HasRawAccess = requires(L& l, const std::uint8_t* p, std::size_t n) {
    { l.WriteRawBytes(p, n) } -> std::convertible_to<bool>;
    { l.TakeUnreadBytes() } -> std::convertible_to<std::vector<std::uint8_t>>;
};

template <typename L> bool WriteRaw(L& link, const std::vector<std::uint8_t>& bytes) {
    if constexpr (HasRawAccess<L>)
        return link.WriteRawBytes(bytes.data(), bytes.size());
    else
        return (void)link, (void)bytes, false;
}

template <typename L> std::vector<std::uint8_t> TakeRaw(L& link) {
    if constexpr (HasRawAccess<L>)
        return link.TakeUnreadBytes();
    else
        return (void)link, std::vector<std::uint8_t>{};
}

} // namespace

bool LinkSerialTestChannel::Write(const std::vector<std::uint8_t>& bytes) {
    return WriteRaw(link, bytes);
}

std::vector<std::uint8_t> LinkSerialTestChannel::TakeReceived() {
    return TakeRaw(link);
}

bool LinkSerialTestChannel::Available() const {
    return HasRawAccess<analyzer::AnalyzerLink>;
}

} // namespace app
