#pragma once

#include <QWidget>

#include <cstdint>

namespace trace::ui {

// The strip of the trace bar that maps the samples onto its width: the shown range, the trigger and
// the markers, and while capturing how far the buffer has filled on either side of the trigger.
class TracePositionBar : public QWidget {
    Q_OBJECT
public:
    explicit TracePositionBar(QWidget* parent = nullptr);

    void SetSampleCount(std::int32_t count);
    void SetTrigger(std::int32_t index);
    void SetMarker(int marker, std::int32_t index); // 1 or 2
    void SetShownRange(std::int32_t first, std::int32_t last);
    // The capture's counts before and after the trigger; -1 when not capturing.
    void SetCaptureCounts(std::int32_t before, std::int32_t after);

    std::int32_t SampleCount() const { return count; }
    std::int32_t Trigger() const { return trigger; }
    std::int32_t Marker(int marker) const { return marker == 2 ? marker2 : marker1; }
    std::int32_t FirstShown() const { return firstShown; }
    std::int32_t LastShown() const { return lastShown; }
    std::int32_t Before() const { return before; }
    std::int32_t After() const { return after; }

    QSize sizeHint() const override { return {200, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int X(std::int64_t index, int width) const;

    std::int32_t count = 0;
    std::int32_t trigger = -1;
    std::int32_t marker1 = -1;
    std::int32_t marker2 = -1;
    std::int32_t firstShown = -1;
    std::int32_t lastShown = -1;
    std::int32_t before = -1;
    std::int32_t after = -1;
};

} // namespace trace::ui
