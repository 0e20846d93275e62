#include "exerciser/ui/CMasterView.h"

#include "display/ui/CHexDataView.h"
#include "exerciser/ui/CMasterOptionsDialog.h"
#include "exerciser/ui/CValueField.h"
#include "exerciser/ui/DataFileDialog.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"
#include "signals/DisplaySettings.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace exerciser::ui {

namespace {

using C = MasterChoices;
namespace keys = platform::keys;

void Fill(QComboBox* box, const std::vector<std::string>& texts) {
    box->clear();
    for (const auto& text : texts)
        box->addItem(QString::fromStdString(text));
}

QColor FromColourRef(std::uint32_t ref) {
    return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF);
}

} // namespace

CMasterView::CMasterView(CMasterDoc& doc, const ExerciserWindowServices& services, QWidget* parent)
    : QWidget(parent), doc(doc), services(services),
      run(std::make_unique<MasterRun>(services.link, services.messages, services.dispatcher, timer, *this)) {
    openFile = [this](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, start, filter);
    };
    saveFile = [this](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, start, filter);
    };
    pickDataFile = [this](const QString& caption, const QString& start) {
        return PickDataFile(this, caption, start);
    };
    askBusRequestLevel = [this](int selection) { return CMasterOptionsDialog::Ask(selection, this); };
    doc.AddView(*this);
    Build();
    shell::ui::InstallHelpKey(this, "master-window.html");
    Relayout();
}

CMasterView::~CMasterView() {
    // The run goes first: a window that closes during a run sends nothing more.
    run.reset();
}

void CMasterView::Build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     FromColourRef(signals::DisplaySettings::Load(services.profile).otherBackground));
    setPalette(palette);

    dataView = new display::ui::CHexDataView(this);
    dataView->SetDemoMode([this] { return services.link.IsDemoMode(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 4);
    column->addWidget(dataView, 1);
    column->addWidget(BuildGroups());
    column->addWidget(BuildButtons());
}

QWidget* CMasterView::BuildGroups() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto* address = new QGroupBox("Address", panel);
    auto* addressForm = new QFormLayout(address);
    space = new QComboBox(address);
    modifier = new CValueField(kAddressModifierBits, address);
    auto* spaceCell = new QWidget(address);
    auto* spaceRow = new QHBoxLayout(spaceCell);
    spaceRow->setContentsMargins(0, 0, 0, 0);
    spaceRow->addWidget(space);
    spaceRow->addWidget(modifier);
    spaceLabel = new QLabel("Space", address);
    addressForm->addRow(spaceLabel, spaceCell);
    addressSize = new QComboBox(address);
    Fill(addressSize, C::Sizes());
    addressForm->addRow("Size", addressSize);
    start = new CValueField(64, address);
    end = new CValueField(64, address);
    addressForm->addRow("Start", start);
    addressForm->addRow("End", end);

    auto* data = new QGroupBox("Data", panel);
    auto* dataForm = new QFormLayout(data);
    dataSize = new QComboBox(data);
    Fill(dataSize, C::Sizes());
    cycle = new QComboBox(data);
    Fill(cycle, C::Cycles());
    dataType = new QComboBox(data);
    Fill(dataType, C::DataTypes());
    dataForm->addRow("Size", dataSize);
    dataForm->addRow("Cycle", cycle);
    dataForm->addRow("Type", dataType);
    valueLabel = new QLabel("Value", data);
    value = new CValueField(64, data);
    fileLabel = new QLabel("File", data);
    file = new QLineEdit(data);
    file->setReadOnly(true);
    file->setAlignment(Qt::AlignRight);
    auto* dataCell = new QWidget(data);
    auto* dataRow = new QHBoxLayout(dataCell);
    dataRow->setContentsMargins(0, 0, 0, 0);
    dataRow->addWidget(value);
    dataRow->addWidget(file);
    auto* dataLabels = new QWidget(data);
    auto* labelRow = new QHBoxLayout(dataLabels);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(valueLabel);
    labelRow->addWidget(fileLabel);
    dataForm->addRow(dataLabels, dataCell);

    attributes = new QGroupBox("Attribute", panel);
    auto* attributeForm = new QFormLayout(attributes);
    tag = new CValueField(kTagBits, attributes);
    busNumber = new CValueField(kBusNumberBits, attributes);
    deviceNumber = new CValueField(kDeviceNumberBits, attributes);
    functionNumber = new CValueField(kFunctionNumberBits, attributes);
    attributeForm->addRow("Tag", tag);
    attributeForm->addRow("Bus#", busNumber);
    attributeForm->addRow("Device#", deviceNumber);
    attributeForm->addRow("Function#", functionNumber);

    auto* commandGroup = new QGroupBox("Command", panel);
    auto* commandColumn = new QVBoxLayout(commandGroup);
    command = new QComboBox(commandGroup);
    auto* repeatRow = new QHBoxLayout;
    repeatRow->addWidget(new QLabel("Repeat", commandGroup));
    repeat = new QLineEdit(commandGroup);
    repeatRow->addWidget(repeat);
    results = new QListWidget(commandGroup);
    commandColumn->addWidget(command);
    commandColumn->addLayout(repeatRow);
    commandColumn->addWidget(results, 1);

    row->addWidget(address, 3);
    row->addWidget(data, 3);
    row->addWidget(attributes, 2);
    row->addWidget(commandGroup, 2);
    panel->setFixedHeight(150);

    for (QComboBox* box : {space, addressSize, dataSize, cycle, dataType, command})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Take(); });
    for (CValueField* field : {modifier, start, end, value, tag, busNumber, deviceNumber, functionNumber})
        connect(field, &CValueField::Edited, this, [this] { Take(); });
    connect(repeat, &QLineEdit::textEdited, this, [this] { Take(); });
    connect(dataType, &QComboBox::currentIndexChanged, this, [this] { ShowDataField(); });
    return panel;
}

QWidget* CMasterView::BuildButtons() {
    auto* strip = new QWidget(this);
    strip->setFixedHeight(31);
    const std::pair<const char*, int> buttons[] = {{"&Load", 0},    {"&Save", 1}, {"&File", 3},
                                                   {"&Options", 4}, {"&Help", 5}, {"&Close", 6}};
    for (const auto& [text, slot] : buttons) {
        auto* button = new QPushButton(text, strip);
        button->setGeometry(80 * slot, 3, 70, 25);
    }
    connect(Button("&Load"), &QPushButton::clicked, this, [this] { Load(); });
    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&File"), &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(Button("&Options"), &QPushButton::clicked, this, [this] { Options(); });
    connect(Button("&Help"), &QPushButton::clicked, this, [] { shell::ui::ShowHelp("master-window.html"); });
    connect(Button("&Close"), &QPushButton::clicked, this, [this] { Q_EMIT CloseRequested(); });
    return strip;
}

QPushButton* CMasterView::Button(const QString& text) const {
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void CMasterView::Relayout() {
    board = doc.Board();
    showing = true;
    Fill(space, C::AddressSpaces(board));
    Fill(command, C::Commands(board));
    const bool vme = board.IsVmeFamily();
    spaceLabel->setText(vme ? "AM" : "Space");
    space->setVisible(!vme);
    modifier->setVisible(vme);
    attributes->setVisible(board.IsPciXMode());
    showing = false;
    ShowCommand(doc.Command());
}

void CMasterView::ShowCommand(const MasterCommand& shown) {
    showing = true;
    space->setCurrentIndex(shown.addressSpace);
    modifier->SetValue(shown.addressModifier);
    addressSize->setCurrentIndex(shown.addressSize);
    start->SetValue(shown.start);
    end->SetValue(shown.end);
    dataSize->setCurrentIndex(shown.dataSize);
    cycle->setCurrentIndex(shown.dataCycle);
    dataType->setCurrentIndex(shown.dataType);
    value->SetValue(shown.dataValue);
    file->setText(QString::fromStdString(shown.dataFile));
    tag->SetValue(shown.tag);
    busNumber->SetValue(shown.busNumber);
    deviceNumber->SetValue(shown.deviceNumber);
    functionNumber->SetValue(shown.functionNumber);
    command->setCurrentIndex(shown.command < command->count() ? shown.command : -1);
    repeat->setText(QString::fromStdString(shown.repeat));
    busRequestLevel = shown.busRequestLevel;
    showing = false;
    ShowDataField();
}

MasterCommand CMasterView::Edited() const {
    MasterCommand edited = doc.Command();
    edited.addressSpace = space->currentIndex();
    edited.addressModifier = modifier->Value();
    edited.addressSize = addressSize->currentIndex();
    edited.start = start->Value();
    edited.end = end->Value();
    edited.dataSize = dataSize->currentIndex();
    edited.dataCycle = cycle->currentIndex();
    edited.dataType = dataType->currentIndex();
    edited.dataValue = value->Value();
    edited.dataFile = file->text().toStdString();
    edited.tag = tag->Value();
    edited.busNumber = busNumber->Value();
    edited.deviceNumber = deviceNumber->Value();
    edited.functionNumber = functionNumber->Value();
    edited.command = command->currentIndex();
    edited.repeat = repeat->text().toStdString();
    edited.busRequestLevel = busRequestLevel;
    return edited;
}

void CMasterView::Take() {
    if (!showing)
        doc.SetCommand(Edited(), this);
}

void CMasterView::ShowDataField() {
    const int type = dataType->currentIndex();
    valueLabel->setVisible(type == static_cast<int>(MasterDataType::Value));
    value->setVisible(type == static_cast<int>(MasterDataType::Value));
    fileLabel->setVisible(type == static_cast<int>(MasterDataType::File));
    file->setVisible(type == static_cast<int>(MasterDataType::File));
}

void CMasterView::OnUpdate(platform::View*, MasterHint, const MasterChange&) {
    ShowCommand(doc.Command());
}

void CMasterView::Go() {
    Relayout();
    run->Go(doc.Command(), board);
}

void CMasterView::Stop() {
    run->Stop();
}

void CMasterView::Load() {
    const QString path = openFile("Load", QString(), "Master(*.mst)");
    if (!path.isEmpty() && doc.Load(path.toStdString(), services.messages))
        Relayout();
}

void CMasterView::Save() {
    QString path = saveFile("Save", QString::fromStdString(doc.Path()), "Master(*.mst)");
    if (path.isEmpty())
        return;
    if (!path.endsWith(".mst", Qt::CaseInsensitive))
        path += ".mst";
    if (doc.Write(path.toStdString(), services.messages))
        doc.SetPath(path.toStdString());
}

void CMasterView::ChooseFile() {
    const std::string remembered = services.profile.GetString(keys::kSetup, keys::kLastMasterDataFile, "");
    QString path = pickDataFile("Master Data File", QString::fromStdString(remembered));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".dat";
    services.profile.SetString(keys::kSetup, keys::kLastMasterDataFile, path.toStdString());
    file->setText(path);
    Take();
}

void CMasterView::Options() {
    if (!doc.Board().IsVmeFamily()) {
        services.messages.Show("No options are available.", false);
        return;
    }
    const auto chosen = askBusRequestLevel(BusRequestSelection(busRequestLevel));
    if (!chosen)
        return;
    busRequestLevel = BusRequestMask(*chosen, busRequestLevel);
    Take();
}

void CMasterView::ResultsCleared() {
    results->clear();
}

void CMasterView::TransferDone(const Transfer&, std::uint8_t, const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        results->addItem(QString::fromStdString(line));
    if (!lines.empty())
        results->setCurrentRow(results->count() - 1);
}

void CMasterView::IndicatorChanged(bool active) {
    Q_EMIT RunStateChanged(active);
}

void CMasterView::CaptureStarted(std::uint32_t origin) {
    dataView->SetData(nullptr, 0);
    dataView->SetAddressOrigin(origin);
    dataView->SetData(run->Capture().Data(), run->Capture().Length());
}

void CMasterView::CaptureGrew() {
    dataView->SetData(run->Capture().Data(), run->Capture().Length());
}

} // namespace exerciser::ui

namespace exerciser::ui {

void CMasterView::paintEvent(QPaintEvent* event) {
    const analyzer::BoardCapabilities now = doc.Board();
    if (now.IsVmeFamily() != board.IsVmeFamily() || now.IsPciXMode() != board.IsPciXMode() ||
        now.IsVsb() != board.IsVsb())
        Relayout();
    QWidget::paintEvent(event);
}

} // namespace exerciser::ui
