#pragma once

#include "exerciser/CMasterDoc.h"
#include "exerciser/MasterRun.h"
#include "exerciser/ui/ExerciserWindowServices.h"
#include "exerciser/ui/QtRunTimer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace display::ui {
class CHexDataView;
}

namespace exerciser::ui {

class CValueField;

// The Master window's view: the data view of the last read, the Address, Data, Attribute (PCI-X mode)
// and Command groups with the results list, and the buttons along the bottom. Its controls edit the
// document's command; Go and Stop (from the frame) run it with a MasterRun, whose results, data and run
// state this view shows. The bus kind is asked afresh whenever the view is laid out and a run starts.
class CMasterView : public QWidget, public CMasterDoc::ViewType, public RunObserver {
    Q_OBJECT
public:
    CMasterView(CMasterDoc& doc, const ExerciserWindowServices& services, QWidget* parent = nullptr);
    ~CMasterView() override;

    void OnUpdate(platform::View* sender, MasterHint hint, const MasterChange& change) override;

    void Go();
    void Stop();
    // Lays the controls out for the board as it is now and shows the document's command.
    void Relayout();

    // The file dialogs and the help opener; tests replace them. Each returns the path chosen, or empty.
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> openFile;
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> saveFile;
    // The File button's dialog (PickDataFile).
    std::function<QString(const QString& caption, const QString& start)> pickDataFile;
    // The Master Options dialog: the selection chosen from the one given (-1: none), or nothing when
    // cancelled.
    std::function<std::optional<int>(int selection)> askBusRequestLevel;

    // The controls, for tests.
    display::ui::CHexDataView* DataView() const { return dataView; }
    QListWidget* Results() const { return results; }
    QComboBox* CommandChoice() const { return command; }
    QComboBox* DataTypeChoice() const { return dataType; }
    QLineEdit* RepeatField() const { return repeat; }
    CValueField* StartField() const { return start; }
    CValueField* EndField() const { return end; }
    CValueField* ValueField() const { return value; }
    QLineEdit* FileField() const { return file; }
    QLabel* SpaceLabel() const { return spaceLabel; }
    QGroupBox* AttributeGroup() const { return attributes; }
    QPushButton* Button(const QString& text) const;
    MasterRun& Run() { return *run; }

protected:
    // The board's kind is asked afresh whenever the view is drawn: a bus configuration changed since
    // lays the view out again.
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void RunStateChanged(bool active);
    void CloseRequested();

private:
    // RunObserver.
    void ResultsCleared() override;
    void TransferDone(const Transfer& transfer, std::uint8_t status,
                      const std::vector<std::string>& lines) override;
    void IndicatorChanged(bool active) override;
    void CaptureStarted(std::uint32_t origin) override;
    void CaptureGrew() override;

    void Build();
    QWidget* BuildGroups();
    QWidget* BuildButtons();
    void ShowCommand(const MasterCommand& shown);
    MasterCommand Edited() const;
    void Take();
    void ShowDataField();
    void Load();
    void Save();
    void ChooseFile();
    void Options();

    CMasterDoc& doc;
    ExerciserWindowServices services;
    analyzer::BoardCapabilities board;
    bool showing = false; // controls are being filled from the document

    display::ui::CHexDataView* dataView = nullptr;
    QLabel* spaceLabel = nullptr;
    QComboBox* space = nullptr;
    CValueField* modifier = nullptr;
    QComboBox* addressSize = nullptr;
    CValueField* start = nullptr;
    CValueField* end = nullptr;
    QComboBox* dataSize = nullptr;
    QComboBox* cycle = nullptr;
    QComboBox* dataType = nullptr;
    QLabel* valueLabel = nullptr;
    CValueField* value = nullptr;
    QLabel* fileLabel = nullptr;
    QLineEdit* file = nullptr;
    QGroupBox* attributes = nullptr;
    CValueField* tag = nullptr;
    CValueField* busNumber = nullptr;
    CValueField* deviceNumber = nullptr;
    CValueField* functionNumber = nullptr;
    QComboBox* command = nullptr;
    QLineEdit* repeat = nullptr;
    QListWidget* results = nullptr;
    std::uint32_t busRequestLevel = 1;

    // The timer before the run: the run kills it when the window goes.
    QtRunTimer timer;
    std::unique_ptr<MasterRun> run;
};

} // namespace exerciser::ui
