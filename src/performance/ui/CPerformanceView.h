#pragma once

#include "performance/CPerformanceDoc.h"
#include "performance/ItemStatistics.h"
#include "performance/PerformanceRun.h"
#include "performance/ReadingFollower.h"
#include "performance/ui/PerformanceWindowServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

namespace display::ui {
class MinMaxGraphWnd;
class TimeGraphWnd;
} // namespace display::ui

namespace performance::ui {

// The performance view: eight rows of item labels and live values, the time graph and the
// min/max/average graph side by side, and the Load, Save, Help and Close buttons. It runs the
// document's measurement; the window's start and stop buttons come here.
class CPerformanceView : public QWidget, public CPerformanceDoc::ViewType {
    Q_OBJECT
public:
    // The window's page of the user guide (Help button and F1).
    static constexpr const char* kHelpPage = "performance-window.html";

    CPerformanceView(CPerformanceDoc& doc, const PerformanceWindowServices& services,
                     QWidget* parent = nullptr);
    // A run under way stops first.
    ~CPerformanceView() override;

    void OnUpdate(platform::View* sender, PerformanceHint hint, const PerformanceChange& change) override;

    void StartMeasurement();
    void StopMeasurement();
    bool Running() const { return run.Running(); }
    void SetValueMode(ValueMode mode);
    ValueMode Mode() const { return mode; }
    // Takes the readings that arrived since the last look into the value boxes and the bars.
    void TakeReadings();

    // The buttons' file work: read a performance file into this document, write it.
    void LoadFile(const std::string& path);
    void SaveFile(const std::string& path);
    // The file pickers of Load and Save; tests replace them. Empty is a cancel.
    std::function<QString()> askLoadPath;
    std::function<QString()> askSavePath;

    QLineEdit* Label(int item) const { return labels[static_cast<std::size_t>(item)]; }
    QLineEdit* ValueBox(int item) const { return values[static_cast<std::size_t>(item)]; }
    display::ui::TimeGraphWnd* TimeGraph() const { return timeGraph; }
    display::ui::MinMaxGraphWnd* MinMaxGraph() const { return minMaxGraph; }
    PerformanceRun& Run() { return run; }

Q_SIGNALS:
    // The number of stored readings changed (the frame's SAMPLE box).
    void CountChanged(qint64 count);
    // The run started or stopped (the frame's status picture).
    void RunningChanged(bool running);
    // The window title follows the chart kind.
    void TitleChanged();
    void CloseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FullUpdate();
    void RefreshLabels();
    void GiveItems();
    void ShowValues();

    CPerformanceDoc& doc;
    PerformanceWindowServices services;
    PerformanceRun run;
    ReadingFollower follower;
    ValueMode mode = ValueMode::Instantaneous;
    std::array<QLineEdit*, PerformanceSetup::kItems> labels{};
    std::array<QLineEdit*, PerformanceSetup::kItems> values{};
    display::ui::TimeGraphWnd* timeGraph;
    display::ui::MinMaxGraphWnd* minMaxGraph;
    QPushButton* loadButton;
    QPushButton* saveButton;
    QPushButton* helpButton;
    QPushButton* closeButton;
};

} // namespace performance::ui
