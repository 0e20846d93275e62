#pragma once

#include "config/CComplianceDoc.h"
#include "config/ComplianceRun.h"
#include "config/ConfigScan.h"
#include "config/ui/ConfigWindowServices.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace config::ui {

class CComplianceResultsList;

// The Compliance Tests view: the checklist as a tree of check boxes on the left, the results list on
// the right, the device under test's fields below, and the scan, file and selection buttons. It runs
// the checked tests on the window's Go and Stop.
class CComplianceView : public QWidget, public CComplianceDoc::ViewType {
    Q_OBJECT
public:
    CComplianceView(CComplianceDoc& doc, const ConfigWindowServices& services, QWidget* parent = nullptr);
    ~CComplianceView() override;

    void OnUpdate(platform::View* sender, ComplianceHint hint, const ComplianceChange& change) override;

    void Scan(ScanControl control);
    void Go();
    void StopRun();
    // One tick of the 200 ms status timer.
    void PollStatus();
    bool Running() const { return run->Running(); }
    RunIndicator Indicator() const { return indicator; }

    QTreeWidget* Tree() const { return tree; }
    CComplianceResultsList* ResultsList() const { return results; }
    QPushButton* Button(const QString& text) const;
    QLineEdit* Field(const QString& label) const;
    std::uint64_t TargetStart() const { return targetStart; }
    const ComplianceRun& Run() const { return *run; }

    // The dialogs; tests replace them. chooseFile: empty = cancelled. askOptions: false = Cancel.
    std::function<QString(bool save)> chooseFile;
    std::function<InstructionAnswer(const QString& instruction)> askInstruction;
    std::function<bool(std::uint64_t& address)> askOptions;

Q_SIGNALS:
    void IndicatorChanged(RunIndicator indicator);
    void CloseRequested();

private:
    void BuildTree();
    void SetBoxesFromFlags();
    void FlagsFromBoxes();
    void FillDevice(int function);
    void Options();
    void Save();
    void Load();
    void SetIndicator(RunIndicator value);

    CComplianceDoc& doc;
    ConfigWindowServices services;
    QTreeWidget* tree;
    std::vector<QTreeWidgetItem*> items; // one per checklist entry
    CComplianceResultsList* results;
    std::vector<std::pair<QString, QLineEdit*>> fields;
    std::vector<QPushButton*> buttons;
    QTimer* statusTimer;
    std::unique_ptr<ComplianceRun> run;
    RunIndicator indicator = RunIndicator::Idle;
    bool deviceFound = false;
    bool findFirst = false;
    bool settingBoxes = false;
    std::uint64_t targetStart = 0;
};

} // namespace config::ui
