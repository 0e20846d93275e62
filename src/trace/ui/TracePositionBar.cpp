/*
 * Draws a narrow strip that scales a trace's sample numbers to its width. The setters only store a
 * value and ask for a repaint, so they may be called in any order, and paintEvent reads the whole
 * state afresh. It paints in layers: background, capture fill, outline of the shown range, then
 * the trigger and marker lines on top.
 */
#include "trace/ui/TracePositionBar.h"

#include <QPainter>

#include <algorithm>

namespace trace::ui {

TracePositionBar::TracePositionBar(QWidget* parent) : QWidget(parent) {
    setMinimumWidth(120);
    setFixedHeight(16);
}

void TracePositionBar::SetSampleCount(std::int32_t value) {
    count = value, update();
}
void TracePositionBar::SetTrigger(std::int32_t index) {
    trigger = index, update();
}
void TracePositionBar::SetMarker(int marker, std::int32_t index) {
    (marker == 2 ? marker2 : marker1) = index;
    update();
}
void TracePositionBar::SetShownRange(std::int32_t first, std::int32_t last) {
    firstShown = first, lastShown = last;
    update();
}
void TracePositionBar::SetCaptureCounts(std::int32_t b, std::int32_t a) {
    before = b, after = a;
    update();
}

// Scales a sample index to a pixel offset and clamps it to the strip: with count 1000 and width
// 200, index 500 gives 100, and index 1000 gives 200, held at 199. The 64-bit index keeps the
// product from overflowing.
int TracePositionBar::X(std::int64_t index, int width) const {
    if (count <= 0)
        return 0;
    return static_cast<int>(std::clamp<std::int64_t>(index * width / count, 0, width - 1));
}

void TracePositionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect();
    p.fillRect(outer, QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::darkGray);
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());
    if (count == 0)
        return;
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    const int w = inner.width();
    // Both counts negative means no capture is running, so the whole strip gets one plain fill.
    if (before < 0 && after < 0) {
        p.fillRect(inner, QColor(255, 255, 63));
    } else if (trigger >= 0) {
        // The filled part on either side of the trigger, in proportion to the counts so far.
        const std::int64_t leftSpan = trigger;
        // At least 1, so the division below holds even when the trigger equals the count.
        const std::int64_t rightSpan = std::max<std::int64_t>(1, std::int64_t{count} - trigger);
        const int tx = X(trigger, w);
        if (leftSpan > 0 && before > 0) {
            // Grows leftwards from the trigger: trigger 400 at pixel 80 with 100 samples before it
            // fills 100 * 80 / 400 = 20 pixels.
            const int filled = static_cast<int>(std::min<std::int64_t>(leftSpan, before) * tx / leftSpan);
            p.fillRect(inner.left() + tx - filled, inner.top(), filled, inner.height(), Qt::blue);
        }
        if (after > 0) {
            const int span = w - tx;
            const int filled = static_cast<int>(std::min<std::int64_t>(rightSpan, after) * span / rightSpan);
            p.fillRect(inner.left() + tx, inner.top(), filled, inner.height(), Qt::blue);
        }
    }
    if (firstShown >= 0 && lastShown >= firstShown) {
        const int x0 = X(firstShown, w);
        // At least 2 pixels wide, so a short range in a long trace stays visible.
        const int x1 = std::max(x0 + 2, X(lastShown, w));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(inner.left() + x0, inner.top(), x1 - x0, inner.height() - 1);
    }
    auto line = [&](std::int32_t index, const QColor& colour) {
        if (index < 0)
            return;
        p.setPen(colour);
        const int x = inner.left() + X(index, w);
        p.drawLine(x, inner.top(), x, inner.bottom());
    };
    // The last line drawn wins a shared pixel, so marker 1 covers marker 2, which covers the
    // trigger.
    line(trigger, Qt::red);
    line(marker2, Qt::blue);
    line(marker1, Qt::green);
}

} // namespace trace::ui
