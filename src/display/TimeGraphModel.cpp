#include "display/TimeGraphModel.h"

#include <algorithm>

namespace display {

void TimeGraphModel::ResetItems() {
    firstShown = nextToFetch = lastCount = 0;
    shownCount = 0;
    enabled.fill(false);
    colors.fill(0);
    styles.fill(0);
    for (auto& column : values)
        column.fill(0);
}

void TimeGraphModel::EnableItem(int item) {
    if (item >= 0 && item < kItems)
        enabled[item] = true;
}

void TimeGraphModel::SetItemColor(int item, std::uint32_t colorRef) {
    if (item >= 0 && item < kItems)
        colors[item] = colorRef;
}

void TimeGraphModel::SetItemStyle(int item, int penStyle) {
    if (item >= 0 && item < kItems)
        styles[item] = penStyle;
}

std::int32_t TimeGraphModel::Value(int item, int column) const {
    return std::min(values[item][column], scale.Max());
}

TimeGraphModel::TickResult TimeGraphModel::Tick(const ReadingSource& source) {
    TickResult result;
    while (nextToFetch >= firstShown && nextToFetch - firstShown < kColumns &&
           source.HasReading(nextToFetch)) {
        const int column = static_cast<int>(nextToFetch - firstShown);
        for (int i = 0; i < kItems; ++i)
            if (enabled[i])
                values[i][column] = source.GetReading(i, nextToFetch);
        shownCount = column + 1;
        result.redraw = true;
        ++nextToFetch;
        if (nextToFetch - firstShown >= kColumns) {
            // The page is full: a new, empty one begins at the left.
            firstShown = nextToFetch;
            shownCount = 0;
            result.countChanged = true;
        }
    }
    const std::int64_t count = source.ResultCount();
    if (count != lastCount) {
        lastCount = count;
        result.countChanged = true;
    }
    return result;
}

bool TimeGraphModel::Scroll(ScrollCode code, std::int64_t position, const ReadingSource& source) {
    const std::int64_t n = source.ResultCount();
    switch (code) {
    case ScrollCode::LineLeft:
    case ScrollCode::PageLeft:
        firstShown = std::max<std::int64_t>(0, firstShown - kColumns);
        break;
    case ScrollCode::LineRight:
    case ScrollCode::PageRight:
        if (firstShown < n - 1)
            firstShown += kColumns;
        if (firstShown >= n)
            firstShown = std::max<std::int64_t>(0, n - 1);
        break;
    case ScrollCode::ThumbPosition:
    case ScrollCode::ThumbTrack:
        firstShown = std::max<std::int64_t>(0, position);
        if (firstShown >= n)
            firstShown = std::max<std::int64_t>(0, n - 1);
        break;
    case ScrollCode::Other:
        return false;
    }
    Reload(source);
    return true;
}

void TimeGraphModel::Reload(const ReadingSource& source) {
    shownCount = kColumns;
    for (int j = 0; j < kColumns; ++j) {
        if (!source.HasReading(firstShown + j)) {
            shownCount = j;
            break;
        }
        for (int i = 0; i < kItems; ++i)
            if (enabled[i])
                values[i][j] = source.GetReading(i, firstShown + j);
    }
    // Scrolled past the readings the timer has appended: it goes on from the page shown, which holds
    // every reading up to now, rather than write outside the page.
    if (nextToFetch < firstShown)
        nextToFetch = firstShown;
}

} // namespace display
