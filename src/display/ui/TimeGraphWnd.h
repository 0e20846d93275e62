#pragma once

#include "display/TimeGraphModel.h"

#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace display::ui {

// Draws a performance graph's frame: the title, the vertical axis with its ticks and values, the unit
// and the horizontal axis, in black on the plot `frame`.
void DrawGraphFrame(QPainter& painter, const GraphFrame& frame, const GraphScale& scale, const QString& title,
                    int labelWidth, bool opaqueTexts);
// A COLORREF (0x00BBGGRR) as a colour, and a pen style number (0 solid .. 4 dash-dot-dot) as a pen's.
QColor ColorOfRef(std::uint32_t colorRef);
Qt::PenStyle PenStyleOf(int style);
// The graphs' font: the value face, or the system's fixed font where it is not installed.
QFont GraphFont();

// "Time Graph": a line per item over the performance readings, 30 readings a page, following new
// readings on a 200 ms timer and scrolled back over every stored reading with its scroll bar. It also
// tells its owner the number of stored readings whenever that changes (the window's counter).
class TimeGraphWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;
    static constexpr int kScrollBarHeight = 14;

    explicit TimeGraphWnd(QWidget* parent = nullptr);

    // The store the graph reads; null until set (not owned).
    void SetDocument(const ReadingSource* source);
    // Told the reading count whenever it changes; the performance view hands it on to its frame.
    void SetCountListener(std::function<void(std::int64_t)> listener) { countListener = std::move(listener); }
    // Called after each of the timer's ticks, so that the owner takes new readings at the same pace.
    void SetTickListener(std::function<void()> listener) { tickListener = std::move(listener); }

    void SetScale(std::int32_t min, std::int32_t step, std::int32_t count, const std::string& label);
    void ResetItems();
    // Begins following at reading `first` (the first the store holds), on an empty page.
    void StartAt(std::int64_t first);
    void EnableItem(int item) { model.EnableItem(item); }
    void SetItemColor(int item, std::uint32_t colorRef) { model.SetItemColor(item, colorRef); }
    void SetItemStyle(int item, int style) { model.SetItemStyle(item, style); }

    // The timer's work, now.
    void Tick();
    const TimeGraphModel& Model() const { return model; }
    QScrollBar* ScrollBar() const { return scrollBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnScroll(int action);
    void UpdateScrollBar();

    TimeGraphModel model;
    const ReadingSource* source = nullptr;
    std::function<void(std::int64_t)> countListener;
    std::function<void()> tickListener;
    QScrollBar* scrollBar;
    QTimer timer;
    int labelWidth = 0;
};

} // namespace display::ui
