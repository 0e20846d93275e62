#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace exerciser::ui {

// The strip along the top of a Master or Target window: the Go button (a green disc), the Stop button
// (a red octagon) and the run indicator, IDLE in black on yellow or ACTIVE in black on green.
class CRunStrip : public QWidget {
    Q_OBJECT
public:
    explicit CRunStrip(QWidget* parent = nullptr);

    QToolButton* Go() const { return go; }
    QToolButton* Stop() const { return stop; }
    void SetActive(bool active);
    bool Active() const { return active; }
    QString IndicatorText() const { return indicator->text(); }

private:
    QToolButton* go;
    QToolButton* stop;
    QLabel* indicator;
    bool active = false;
};

} // namespace exerciser::ui
