#include "display/ui/TimeGraphWnd.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <climits>

namespace display::ui {

namespace {

constexpr int kTextHeight = 14;

} // namespace

QFont GraphFont() {
    QFont font("Quillon");
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kTextHeight);
    font.setWeight(QFont::Normal);
    return font;
}

namespace {

int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

} // namespace

QColor ColorOfRef(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                  static_cast<int>(c >> 16 & 0xFF));
}

Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

void DrawGraphFrame(QPainter& p, const GraphFrame& f, const GraphScale& scale, const QString& title,
                    int labelWidth, bool opaqueTexts) {
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QRect(0, 0, f.right, f.top), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, title);
    p.drawLine(f.left, f.bottom, f.left, f.top);
    if (opaqueTexts) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
    }
    for (int k = 0; k < scale.count; ++k) {
        const int y = scale.TickY(k, f.top, f.bottom);
        p.drawLine(f.left, y, f.left - 4, y);
        const QRect box(QPoint(f.left - labelWidth - 4, y - kTextHeight / 2),
                        QPoint(f.left - 6, y + kTextHeight / 2 + 1));
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::number(scale.TickValue(k)));
    }
    const int unitY = f.top - kTextHeight;
    p.drawText(QRect(QPoint(f.left - labelWidth - 4, unitY - kTextHeight / 2),
                     QPoint(f.left + 3 * labelWidth, unitY + kTextHeight / 2)),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(scale.label));
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawLine(f.left, f.bottom, f.right, f.bottom);
}

TimeGraphWnd::TimeGraphWnd(QWidget* parent)
    : QWidget(parent), scrollBar(new QScrollBar(Qt::Horizontal, this)) {
    setFont(GraphFont());
    labelWidth = QFontMetrics(font()).horizontalAdvance("1000");
    scrollBar->setRange(0, 0);
    scrollBar->setPageStep(TimeGraphModel::kColumns);
    scrollBar->setSingleStep(TimeGraphModel::kColumns);
    connect(scrollBar, &QScrollBar::actionTriggered, this, &TimeGraphWnd::OnScroll);
    model.ResetItems();
    connect(&timer, &QTimer::timeout, this, &TimeGraphWnd::Tick);
    timer.start(kTimerMs);
}

void TimeGraphWnd::SetDocument(const ReadingSource* readings) {
    source = readings;
}

void TimeGraphWnd::SetScale(std::int32_t min, std::int32_t step, std::int32_t count,
                            const std::string& label) {
    model.scale.Set(min, step, count, label);
    update();
}

void TimeGraphWnd::ResetItems() {
    model.ResetItems();
    UpdateScrollBar();
    update();
}

void TimeGraphWnd::StartAt(std::int64_t first) {
    model.ResetItems();
    model.StartAt(first);
    UpdateScrollBar();
    update();
}

void TimeGraphWnd::Tick() {
    if (source) {
        const TimeGraphModel::TickResult result = model.Tick(*source);
        if (result.countChanged) {
            UpdateScrollBar();
            if (countListener)
                countListener(model.LastCount());
        }
        if (result.redraw)
            update();
    }
    if (tickListener)
        tickListener();
}

void TimeGraphWnd::OnScroll(int action) {
    if (!source)
        return;
    using Code = TimeGraphModel::ScrollCode;
    Code code = Code::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = Code::LineLeft;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = Code::PageLeft;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = Code::LineRight;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = Code::PageRight;
        break;
    case QAbstractSlider::SliderMove:
        code = Code::ThumbTrack;
        break;
    default:
        break;
    }
    if (model.Scroll(code, scrollBar->sliderPosition(), *source)) {
        // The bar shows where the graph went, not where the action would have put it.
        QMetaObject::invokeMethod(
            this, [this] { UpdateScrollBar(); }, Qt::QueuedConnection);
        update();
    }
}

void TimeGraphWnd::UpdateScrollBar() {
    const QSignalBlocker block(scrollBar);
    scrollBar->setRange(0, ClampToInt(model.ScrollMax()));
    scrollBar->setPageStep(TimeGraphModel::kColumns);
    scrollBar->setValue(ClampToInt(model.FirstShown()));
}

void TimeGraphWnd::resizeEvent(QResizeEvent*) {
    const int left = labelWidth + 4;
    scrollBar->setGeometry(left + labelWidth + 4, height() - kScrollBarHeight,
                           std::max(0, width() - (left + labelWidth + 4)), kScrollBarHeight);
}

void TimeGraphWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), height() - kScrollBarHeight), QColor(0xC0, 0xC0, 0xC0));
    const GraphFrame f = GraphFrame::Of(width(), height(), labelWidth);
    DrawGraphFrame(p, f, model.scale, "Time Graph", labelWidth, true);
    for (int j = 1; j <= TimeGraphModel::kColumns; ++j) {
        const int x = TimeGraphModel::ColumnX(j, f.left, f.right);
        p.drawLine(x, f.bottom, x, f.bottom - 4);
    }
    for (int i = 0; i < TimeGraphModel::kItems; ++i) {
        if (!model.Enabled(i) || model.ShownCount() == 0)
            continue;
        p.setPen(QPen(ColorOfRef(model.Color(i)), 0, PenStyleOf(model.Style(i))));
        QPolygon line;
        for (int j = 0; j < model.ShownCount(); ++j)
            line << QPoint(TimeGraphModel::ColumnX(j, f.left, f.right),
                           model.scale.ValueY(model.Value(i, j), f.top, f.bottom));
        if (line.size() == 1)
            p.drawPoint(line.first());
        else
            p.drawPolyline(line);
    }
}

} // namespace display::ui
