#include "config/ui/CComplianceView.h"

#include "config/ui/CComplianceInstructionsDialog.h"
#include "config/ui/CComplianceOptionsDialog.h"
#include "config/ui/CComplianceResultsList.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "shell/ui/HelpPages.h"
#include "signals/DisplaySettings.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace config::ui {

namespace {

const QString kFilter = "Compliance(*.cpl)";

} // namespace

CComplianceView::CComplianceView(CComplianceDoc& doc, const ConfigWindowServices& services, QWidget* parent)
    : QWidget(parent), doc(doc), services(services) {
    const std::uint32_t bgr = signals::DisplaySettings::Load(services.profile).otherBackground;
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    setPalette(look);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Test Checklist"), 0, 0);
    layout->addWidget(new QLabel("Test Results"), 0, 1);
    tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setMinimumHeight(80);
    layout->addWidget(tree, 1, 0);
    results = new CComplianceResultsList;
    results->setMinimumHeight(80);
    layout->addWidget(results, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    auto* device = new QGridLayout;
    const char* labels[] = {"Vendor ID", "Device ID", "Function #", "Address", "Vendor Name", "Class"};
    for (int i = 0; i < 6; ++i) {
        auto* field = new QLineEdit;
        field->setReadOnly(true);
        const int column = i < 4 ? 0 : 2, row = i < 4 ? i : i - 4;
        device->addWidget(new QLabel(labels[i]), row, column);
        device->addWidget(field, row, column + 1);
        fields.emplace_back(labels[i], field);
    }
    layout->addLayout(device, 2, 0, 1, 2);
    auto* row = new QHBoxLayout;
    for (const char* text : {"&Find", "< &Back", "&Next >", "&Load", "&Save", "&Clear All", "&Set All",
                             "&Options", "&Help", "&Close"}) {
        auto* button = new QPushButton(text);
        row->addWidget(button);
        buttons.push_back(button);
    }
    layout->addLayout(row, 3, 0, 1, 2);

    statusTimer = new QTimer(this);
    statusTimer->setInterval(ComplianceRun::kTimerMs);
    connect(statusTimer, &QTimer::timeout, this, &CComplianceView::PollStatus);

    ComplianceRunHost host;
    host.askInstruction = [this](const std::string& text) {
        return askInstruction(QString::fromStdString(text));
    };
    host.setIndicator = [this](RunIndicator value) { SetIndicator(value); };
    host.setTimer = [this](bool on) { on ? statusTimer->start() : statusTimer->stop(); };
    host.lineChanged = [this](int line) {
        results->SetResults(run->Lines());
        results->setCurrentRow(line);
    };
    run = std::make_unique<ComplianceRun>(services.link, services.messages, doc, std::move(host));

    askInstruction = [this](const QString& text) {
        CComplianceInstructionsDialog dialog(text, this);
        dialog.exec();
        return dialog.Answer();
    };
    askOptions = [this](std::uint64_t& address) {
        CComplianceOptionsDialog dialog(address, this);
        return dialog.exec() == QDialog::Accepted && dialog.Value(address);
    };
    chooseFile = [this](bool save) {
        return save ? QFileDialog::getSaveFileName(this, "Save", {}, kFilter)
                    : QFileDialog::getOpenFileName(this, "Load", {}, kFilter);
    };

    connect(Button("&Find"), &QPushButton::clicked, this, [this] { Scan(ScanControl::First); });
    connect(Button("< &Back"), &QPushButton::clicked, this, [this] { Scan(ScanControl::Previous); });
    connect(Button("&Next >"), &QPushButton::clicked, this, [this] { Scan(ScanControl::Next); });
    connect(Button("&Load"), &QPushButton::clicked, this, [this] { Load(); });
    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&Clear All"), &QPushButton::clicked, this, [this] { this->doc.SetAllFlags(false); });
    connect(Button("&Set All"), &QPushButton::clicked, this, [this] { this->doc.SetAllFlags(true); });
    connect(Button("&Options"), &QPushButton::clicked, this, [this] { Options(); });
    connect(Button("&Help"), &QPushButton::clicked, this, [] { shell::ui::ShowHelp("compliance.html"); });
    connect(Button("&Close"), &QPushButton::clicked, this, [this] { Q_EMIT CloseRequested(); });
    connect(tree, &QTreeWidget::itemChanged, this, [this] {
        if (!settingBoxes)
            FlagsFromBoxes();
    });

    // Making the check boxes tells the tree's change signal; the flags are what they show.
    settingBoxes = true;
    BuildTree();
    settingBoxes = false;
    doc.AddView(*this);
    SetBoxesFromFlags();
}

CComplianceView::~CComplianceView() {
    // Closing kills the timers and empties the list; no stop command is sent.
    statusTimer->stop();
}

QPushButton* CComplianceView::Button(const QString& text) const {
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

QLineEdit* CComplianceView::Field(const QString& label) const {
    for (const auto& [name, field] : fields)
        if (name == label)
            return field;
    return nullptr;
}

void CComplianceView::BuildTree() {
    QTreeWidgetItem* section = nullptr;
    for (const ChecklistEntry& entry : run->Checklist().Entries()) {
        QTreeWidgetItem* item = nullptr;
        if (entry.section || entry.parent < 0 || !section) {
            item = new QTreeWidgetItem(tree, {QString::fromStdString(entry.text)});
            if (entry.section)
                section = item;
        } else {
            item = new QTreeWidgetItem(section, {QString::fromStdString(entry.text)});
        }
        if (!entry.instruction.empty())
            item->setToolTip(0, QString::fromStdString(entry.instruction));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        items.push_back(item);
    }
    tree->expandAll();
}

void CComplianceView::SetBoxesFromFlags() {
    settingBoxes = true;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setCheckState(0, i < doc.Flags().size() && doc.Flags()[i] ? Qt::Checked : Qt::Unchecked);
    settingBoxes = false;
}

void CComplianceView::FlagsFromBoxes() {
    std::vector<bool> boxes;
    for (QTreeWidgetItem* item : items)
        boxes.push_back(item->checkState(0) == Qt::Checked);
    SyncFlagsWithBoxes(run->Checklist(), doc.Flags(), boxes);
    settingBoxes = true;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setCheckState(0, boxes[i] ? Qt::Checked : Qt::Unchecked);
    settingBoxes = false;
}

void CComplianceView::OnUpdate(platform::View*, ComplianceHint hint, const ComplianceChange&) {
    if (hint == ComplianceHint::Selection || hint == ComplianceHint::Loaded)
        SetBoxesFromFlags();
    if (hint == ComplianceHint::Loaded) {
        FillDevice(0);
        run->ShowLoaded(doc.Results());
        results->SetResults(run->Lines());
        deviceFound = false;
        findFirst = true;
    }
    if (hint == ComplianceHint::Device)
        FillDevice(0);
}

void CComplianceView::FillDevice(int function) {
    const ConfigDeviceRecord& d = doc.Device();
    Field("Vendor ID")->setText(QString("%1").arg(d.VendorId(), 4, 16, QChar('0')));
    Field("Device ID")->setText(QString("%1").arg(d.DeviceId(), 4, 16, QChar('0')));
    Field("Function #")->setText(QString::number(function));
    Field("Address")->setText(QString::fromStdString(d.AddressText()));
    Field("Vendor Name")->setText(QString::fromStdString(d.VendorName()));
    Field("Class")->setText(QString::fromStdString(d.ClassName()));
}

void CComplianceView::Scan(ScanControl control) {
    if (services.link.IsDemoMode()) {
        doc.SetDemoDevice();
        FillDevice(0);
        deviceFound = true;
        return;
    }
    findFirst = false;
    ConfigDeviceRecord found = doc.Device();
    const ScanOutcome outcome =
        ConfigScan(services.link, services.clock, services.waiter, services.messages).Run(control, found);
    if (!outcome.found)
        return;
    doc.Device().Set(found.RawRecord());
    FillDevice(FunctionOf(outcome.statusByte));
    deviceFound = true;
}

void CComplianceView::Go() {
    run->Go(deviceFound, findFirst);
}

void CComplianceView::PollStatus() {
    run->Tick();
}

void CComplianceView::StopRun() {
    run->Stop();
}

void CComplianceView::SetIndicator(RunIndicator value) {
    indicator = value;
    Q_EMIT IndicatorChanged(value);
}

void CComplianceView::Options() {
    std::uint64_t address = targetStart;
    if (!askOptions(address))
        return;
    targetStart = address;
    auto command = services.link.CreateCommand(analyzer::LinkCommandId::WriteComplianceTargetStart);
    for (int i = 0; i < 8; ++i)
        command->bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    if (services.link.RunAndWait(std::move(command)) != analyzer::kSuccess)
        services.messages.Show("Error sending compliance target start address to analyzer.", true);
}

void CComplianceView::Save() {
    const QString path = chooseFile(true);
    if (!path.isEmpty() && doc.Write(path.toStdString(), services.messages))
        doc.SetPath(path.toStdString());
}

void CComplianceView::Load() {
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        doc.ReadFile(path.toStdString(), services.messages);
}

} // namespace config::ui
