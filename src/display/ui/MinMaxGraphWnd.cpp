#include "display/ui/MinMaxGraphWnd.h"

#include "display/ui/TimeGraphWnd.h"

#include <QPainter>

namespace display::ui {

MinMaxGraphWnd::MinMaxGraphWnd(QWidget* parent) : QWidget(parent) {
    setFont(GraphFont());
    labelWidth = QFontMetrics(font()).horizontalAdvance("1000");
    model.ResetItems();
}

void MinMaxGraphWnd::SetScale(std::int32_t min, std::int32_t step, std::int32_t count,
                              const std::string& label) {
    model.scale.Set(min, step, count, label);
    update();
}

void MinMaxGraphWnd::ResetItems() {
    model.ResetItems();
    update();
}

void MinMaxGraphWnd::AddReading(const std::array<std::int32_t, MinMaxGraphModel::kItems>& reading) {
    if (model.AddReading(reading))
        update();
}

void MinMaxGraphWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    const GraphFrame f = GraphFrame::Of(width(), height(), labelWidth);
    DrawGraphFrame(p, f, model.scale, "Min/Max/Average Graph", labelWidth, false);
    for (int k = 1; k <= MinMaxGraphModel::kItems; ++k) {
        const int x = MinMaxGraphModel::BarX(k - 1, f.left, f.right);
        p.drawText(QRect(QPoint(x - 8, f.bottom), QPoint(x + 8, f.bottom + 15)),
                   Qt::AlignHCenter | Qt::AlignBottom, QString(QChar('A' + k - 1)));
    }
    for (int i = 0; i < MinMaxGraphModel::kItems; ++i) {
        const auto bar = model.BarOf(i);
        if (!bar)
            continue;
        p.setPen(QPen(ColorOfRef(model.Color(i)), 1, Qt::SolidLine));
        const int x = MinMaxGraphModel::BarX(i, f.left, f.right);
        const int yMin = model.scale.ValueY(bar->minimum, f.top, f.bottom);
        const int yMax = model.scale.ValueY(bar->maximum, f.top, f.bottom);
        p.drawLine(x, yMin, x, yMax);
        p.drawLine(x - 3, yMin, x + 3, yMin);
        p.drawLine(x - 3, yMax, x + 3, yMax);
        if (bar->average) {
            const int y = model.scale.ValueY(*bar->average, f.top, f.bottom);
            p.drawLine(x - 3, y, x + 3, y);
            p.drawLine(x - 3, y + 1, x + 3, y + 1);
        }
    }
}

} // namespace display::ui
