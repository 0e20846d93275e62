#pragma once

#include "display/GraphScale.h"
#include "display/ReadingSource.h"

#include <array>
#include <cstdint>

namespace display {

// What the time graph shows, without drawing: a page of 30 readings per item, which follows new
// readings page by page and can be scrolled back over every stored reading. Values are copied out of
// the store a page at a time, so drawing never walks the store.
class TimeGraphModel {
public:
    static constexpr int kColumns = 30;
    static constexpr int kItems = ReadingSource::kItems;

    enum class ScrollCode { LineLeft, PageLeft, LineRight, PageRight, ThumbPosition, ThumbTrack, Other };

    // What a tick changed.
    struct TickResult {
        bool redraw = false;       // new values were appended (or a new page began)
        bool countChanged = false; // the reading counter and the scroll range follow `LastCount`
    };

    GraphScale scale;

    // Empties the graph: no item, no reading shown, the page at reading 0.
    void ResetItems();
    // Begins following at reading `first` on an empty page (a store that no longer holds its first
    // readings).
    void StartAt(std::int64_t first) { firstShown = nextToFetch = first > 0 ? first : 0; }
    // Ignored for items 8 and above.
    void EnableItem(int item);
    void SetItemColor(int item, std::uint32_t colorRef);
    void SetItemStyle(int item, int penStyle);

    // The timer's work: appends the readings that arrived to the page while the page shown is the one
    // they fall into (a full page makes way for a new, empty one), and follows the store's count.
    TickResult Tick(const ReadingSource& source);
    // A scroll of the bar; `position` is the thumb's for the thumb codes. False when nothing moved.
    bool Scroll(ScrollCode code, std::int64_t position, const ReadingSource& source);

    bool Enabled(int item) const { return item >= 0 && item < kItems && enabled[item]; }
    std::uint32_t Color(int item) const { return colors[item]; }
    int Style(int item) const { return styles[item]; }
    // The value of column j of an item (reading FirstShown() + j), capped at the top of the scale.
    std::int32_t Value(int item, int column) const;
    std::int64_t FirstShown() const { return firstShown; }
    std::int64_t NextToFetch() const { return nextToFetch; }
    std::int64_t LastCount() const { return lastCount; }
    int ShownCount() const { return shownCount; }

    // The scroll bar: range 0..ScrollMax(), page kColumns, position FirstShown().
    std::int64_t ScrollMax() const { return lastCount; }
    // The x of column j on a plot from `left` to `right`.
    static int ColumnX(int column, int left, int right) { return left + (right - left) * column / kColumns; }

private:
    void Reload(const ReadingSource& source);

    std::array<bool, kItems> enabled{};
    std::array<std::uint32_t, kItems> colors{};
    std::array<int, kItems> styles{};
    std::array<std::array<std::int32_t, kColumns>, kItems> values{};
    std::int64_t firstShown = 0;
    std::int64_t nextToFetch = 0;
    std::int64_t lastCount = 0;
    int shownCount = 0;
};

} // namespace display
