#pragma once

#include "exerciser/CTargetDoc.h"
#include "exerciser/TargetRun.h"
#include "exerciser/ui/ExerciserWindowServices.h"
#include "exerciser/ui/QtRunTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace display::ui {
class CHexDataView;
}

namespace exerciser::ui {

class CValueField;

// The Target window's view: the data view of the last read back, the Bus Address, Bus Data, Bus
// Control, Target Address, Target Data and Command groups, and the buttons along the bottom. Enable
// Target sends the setup at once; Go (from the frame) sends it and fills or reads back the target
// memory range with a TargetRun.
class CTargetView : public QWidget, public CTargetDoc::ViewType, public RunObserver {
    Q_OBJECT
public:
    CTargetView(CTargetDoc& doc, const ExerciserWindowServices& services, QWidget* parent = nullptr);
    ~CTargetView() override;

    void OnUpdate(platform::View* sender, TargetHint hint, const TargetChange& change) override;

    void Go();
    void Stop();
    void Relayout();

    // The file dialogs; tests replace them.
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> openFile;
    std::function<QString(const QString& caption, const QString& start, const QString& filter)> saveFile;
    // The File button's dialog (PickDataFile).
    std::function<QString(const QString& caption, const QString& start)> pickDataFile;

    display::ui::CHexDataView* DataView() const { return dataView; }
    QCheckBox* EnableBox() const { return enable; }
    QComboBox* CommandChoice() const { return command; }
    QComboBox* DataTypeChoice() const { return dataType; }
    QComboBox* LengthChoice() const { return length; }
    CValueField* TargetStartField() const { return targetStart; }
    CValueField* TargetEndField() const { return targetEnd; }
    CValueField* BusStartField() const { return busStart; }
    CValueField* ValueField() const { return value; }
    QLineEdit* FileField() const { return file; }
    QPushButton* Button(const QString& text) const;
    TargetRun& Run() { return *run; }

protected:
    // The board's kind is asked afresh whenever the view is drawn: a bus configuration changed since
    // lays the view out again.
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void RunStateChanged(bool active);
    void CloseRequested();

private:
    void IndicatorChanged(bool active) override;
    void CaptureStarted(std::uint32_t origin) override;
    void CaptureGrew() override;

    QWidget* BuildGroups();
    QWidget* BuildButtons();
    void ShowSetup(const TargetSetup& shown);
    TargetSetup Edited() const;
    void Take();
    void ShowDataField();
    void Load();
    void Save();
    void ChooseFile();

    CTargetDoc& doc;
    ExerciserWindowServices services;
    analyzer::BoardCapabilities board;
    bool showing = false;

    display::ui::CHexDataView* dataView = nullptr;
    QLabel* spaceLabel = nullptr;
    QComboBox* space = nullptr;
    CValueField* modifier = nullptr;
    QLabel* modifierLabel = nullptr;
    CValueField* busStart = nullptr;
    QComboBox* length = nullptr;
    QComboBox* dataSize = nullptr;
    QComboBox* waits = nullptr;
    QComboBox* response = nullptr;
    CValueField* targetStart = nullptr;
    CValueField* targetEnd = nullptr;
    QComboBox* dataType = nullptr;
    QLabel* valueLabel = nullptr;
    CValueField* value = nullptr;
    QLabel* fileLabel = nullptr;
    QLineEdit* file = nullptr;
    QCheckBox* enable = nullptr;
    QComboBox* command = nullptr;

    QtRunTimer timer;
    std::unique_ptr<TargetRun> run;
};

} // namespace exerciser::ui
