#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace checks::ui {

// The tool bar of the anomaly detection and backplane test windows: start, stop and the status
// picture (stopped or running), kept at their distance from the window's right edge.
class CRunToolBar : public QWidget {
    Q_OBJECT
public:
    explicit CRunToolBar(const QString& what, QWidget* parent = nullptr);

    void ShowRunning(bool running);
    bool ShowsRunning() const { return running; }
    QPushButton* StartButton() const { return start; }
    QPushButton* StopButton() const { return stop; }

Q_SIGNALS:
    void StartClicked();
    void StopClicked();

private:
    QPushButton* start;
    QPushButton* stop;
    QLabel* status;
    bool running = false;
};

} // namespace checks::ui
