#pragma once

#include "app/SerialTestChannel.h"

namespace analyzer {
class AnalyzerLink;
}

namespace app {

// The Serial Test channel over the analyzer link: raw writes through the link's transport and the
// unread bytes of its receive ring.
class LinkSerialTestChannel : public SerialTestChannel {
public:
    explicit LinkSerialTestChannel(analyzer::AnalyzerLink& link) : link(link) {}

    bool Write(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> TakeReceived() override;

private:
    analyzer::AnalyzerLink& link;
};

} // namespace app
