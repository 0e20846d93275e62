#include "exerciser/ui/CTargetView.h"

#include "display/ui/CHexDataView.h"
#include "exerciser/MasterCommand.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace exerciser::ui {

namespace {

namespace keys = platform::keys;
using T = TargetChoices;

void Fill(QComboBox* box, const std::vector<std::string>& texts) {
    box->clear();
    for (const auto& text : texts)
        box->addItem(QString::fromStdString(text));
}

QColor FromColourRef(std::uint32_t ref) {
    return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF);
}

} // namespace

CTargetView::CTargetView(CTargetDoc& doc, const ExerciserWindowServices& services, QWidget* parent)
    : QWidget(parent), doc(doc), services(services),
      run(std::make_unique<TargetRun>(services.link, services.messages, services.dispatcher, timer, *this)) {
    openFile = [this](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, start, filter);
    };
    saveFile = [this](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, start, filter);
    };
    pickDataFile = [this](const QString& caption, const QString& start) {
        return PickDataFile(this, caption, start);
    };
    doc.AddView(*this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     FromColourRef(signals::DisplaySettings::Load(services.profile).otherBackground));
    setPalette(palette);
    dataView = new display::ui::CHexDataView(this);
    dataView->SetDemoMode([this] { return this->services.link.IsDemoMode(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 4);
    column->addWidget(dataView, 1);
    column->addWidget(BuildGroups());
    column->addWidget(BuildButtons());
    shell::ui::InstallHelpKey(this, "target-window.html");
    Relayout();
}

CTargetView::~CTargetView() {
    run.reset();
}

QWidget* CTargetView::BuildGroups() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);

    auto* address = new QGroupBox("Bus Address", panel);
    auto* addressForm = new QFormLayout(address);
    spaceLabel = new QLabel("Space", address);
    space = new QComboBox(address);
    addressForm->addRow(spaceLabel, space);
    modifierLabel = new QLabel("AM", address);
    modifier = new CValueField(kAddressModifierBits, address);
    addressForm->addRow(modifierLabel, modifier);
    busStart = new CValueField(64, address);
    addressForm->addRow("Start", busStart);
    length = new QComboBox(address);
    Fill(length, T::WindowLengths());
    addressForm->addRow("Length", length);

    auto* busData = new QGroupBox("Bus Data", panel);
    auto* busDataForm = new QFormLayout(busData);
    dataSize = new QComboBox(busData);
    Fill(dataSize, MasterChoices::Sizes());
    busDataForm->addRow("Size", dataSize);

    auto* control = new QGroupBox("Bus Control", panel);
    auto* controlForm = new QFormLayout(control);
    waits = new QComboBox(control);
    Fill(waits, T::WaitStates());
    response = new QComboBox(control);
    Fill(response, T::Responses());
    controlForm->addRow("Wait States", waits);
    controlForm->addRow("Response", response);

    auto* target = new QGroupBox("Target Address", panel);
    auto* targetForm = new QFormLayout(target);
    targetStart = new CValueField(64, target);
    targetEnd = new CValueField(64, target);
    targetForm->addRow("Start", targetStart);
    targetForm->addRow("End", targetEnd);

    auto* data = new QGroupBox("Target Data", panel);
    auto* dataForm = new QFormLayout(data);
    dataType = new QComboBox(data);
    Fill(dataType, T::DataTypes());
    dataForm->addRow("Type", dataType);
    valueLabel = new QLabel("Value", data);
    value = new CValueField(64, data);
    dataForm->addRow(valueLabel, value);
    fileLabel = new QLabel("File", data);
    file = new QLineEdit(data);
    file->setReadOnly(true);
    file->setAlignment(Qt::AlignRight);
    dataForm->addRow(fileLabel, file);

    auto* commandGroup = new QGroupBox("Command", panel);
    auto* commandColumn = new QVBoxLayout(commandGroup);
    command = new QComboBox(commandGroup);
    Fill(command, T::Commands());
    enable = new QCheckBox("Enable Target", commandGroup);
    commandColumn->addWidget(command);
    commandColumn->addWidget(enable);
    commandColumn->addStretch();

    // Two rows: how the window answers on the bus, then what Go moves in target memory.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(busData);
    middle->addWidget(control);
    grid->addWidget(address, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(commandGroup, 0, 2);
    grid->addWidget(target, 1, 0);
    grid->addWidget(data, 1, 1);
    for (QFormLayout* form : {addressForm, busDataForm, controlForm, targetForm, dataForm}) {
        form->setVerticalSpacing(2);
        form->setContentsMargins(6, 2, 6, 2);
    }

    for (QComboBox* box : {space, length, dataSize, waits, response, dataType, command})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Take(); });
    for (CValueField* field : {modifier, busStart, targetStart, targetEnd, value})
        connect(field, &CValueField::Edited, this, [this] { Take(); });
    connect(dataType, &QComboBox::currentIndexChanged, this, [this] { ShowDataField(); });
    connect(enable, &QCheckBox::clicked, this, [this] {
        Take();
        run->SendSetup(doc.Setup(), doc.Board());
    });
    return panel;
}

QWidget* CTargetView::BuildButtons() {
    auto* strip = new QWidget(this);
    strip->setFixedHeight(31);
    const char* texts[] = {"&Load", "&Save", "&File", "&Options", "&Help", "&Close"};
    for (int slot = 0; slot < 6; ++slot)
        (new QPushButton(texts[slot], strip))->setGeometry(80 * slot, 3, 70, 25);
    connect(Button("&Load"), &QPushButton::clicked, this, [this] { Load(); });
    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&File"), &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(Button("&Options"), &QPushButton::clicked, this,
            [this] { services.messages.Show("No options are available.", false); });
    connect(Button("&Help"), &QPushButton::clicked, this, [] { shell::ui::ShowHelp("target-window.html"); });
    connect(Button("&Close"), &QPushButton::clicked, this, [this] { Q_EMIT CloseRequested(); });
    return strip;
}

QPushButton* CTargetView::Button(const QString& text) const {
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void CTargetView::Relayout() {
    board = doc.Board();
    showing = true;
    Fill(space, T::AddressSpaces(board));
    const bool vme = board.IsVmeFamily();
    spaceLabel->setVisible(!vme);
    space->setVisible(!vme);
    modifierLabel->setVisible(vme);
    modifier->setVisible(vme);
    showing = false;
    ShowSetup(doc.Setup());
}

void CTargetView::ShowSetup(const TargetSetup& shown) {
    showing = true;
    space->setCurrentIndex(shown.addressSpace < space->count() ? shown.addressSpace : 0);
    modifier->SetValue(shown.addressModifier);
    busStart->SetValue(shown.busStart);
    length->setCurrentIndex(shown.windowLength);
    dataSize->setCurrentIndex(shown.dataSize);
    waits->setCurrentIndex(shown.waitStates);
    response->setCurrentIndex(shown.response);
    targetStart->SetValue(shown.targetStart);
    targetEnd->SetValue(shown.targetEnd);
    dataType->setCurrentIndex(shown.dataType);
    value->SetValue(shown.dataValue);
    file->setText(QString::fromStdString(shown.dataFile));
    enable->setChecked(shown.enableTarget);
    command->setCurrentIndex(shown.command);
    showing = false;
    ShowDataField();
}

TargetSetup CTargetView::Edited() const {
    TargetSetup edited = doc.Setup();
    edited.addressSpace = space->currentIndex();
    edited.addressModifier = modifier->Value();
    edited.busStart = busStart->Value();
    edited.windowLength = length->currentIndex();
    edited.dataSize = dataSize->currentIndex();
    edited.waitStates = waits->currentIndex();
    edited.response = response->currentIndex();
    edited.targetStart = targetStart->Value();
    edited.targetEnd = targetEnd->Value();
    edited.dataType = dataType->currentIndex();
    edited.dataValue = value->Value();
    edited.dataFile = file->text().toStdString();
    edited.enableTarget = enable->isChecked();
    edited.command = command->currentIndex();
    return edited;
}

void CTargetView::Take() {
    if (!showing)
        doc.SetSetup(Edited(), this);
}

void CTargetView::ShowDataField() {
    const bool fromFile = dataType->currentIndex() == 1;
    valueLabel->setVisible(!fromFile);
    value->setVisible(!fromFile);
    fileLabel->setVisible(fromFile);
    file->setVisible(fromFile);
}

void CTargetView::OnUpdate(platform::View*, TargetHint, const TargetChange&) {
    ShowSetup(doc.Setup());
}

void CTargetView::Go() {
    Relayout();
    run->Go(doc.Setup(), board);
}

void CTargetView::Stop() {
    run->Stop();
}

void CTargetView::Load() {
    const QString path = openFile("Load", QString(), "Target(*.tgt)");
    if (!path.isEmpty() && doc.Load(path.toStdString(), services.messages))
        Relayout();
}

void CTargetView::Save() {
    QString path = saveFile("Save", QString::fromStdString(doc.Path()), "Target(*.tgt)");
    if (path.isEmpty())
        return;
    if (!path.endsWith(".tgt", Qt::CaseInsensitive))
        path += ".tgt";
    if (doc.Write(path.toStdString(), services.messages))
        doc.SetPath(path.toStdString());
}

void CTargetView::ChooseFile() {
    const std::string remembered = services.profile.GetString(keys::kSetup, keys::kLastTargetDataFile, "");
    QString path = pickDataFile("Target Data File", QString::fromStdString(remembered));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".dat";
    services.profile.SetString(keys::kSetup, keys::kLastTargetDataFile, path.toStdString());
    file->setText(path);
    Take();
}

void CTargetView::IndicatorChanged(bool active) {
    Q_EMIT RunStateChanged(active);
}

void CTargetView::CaptureStarted(std::uint32_t origin) {
    dataView->SetData(nullptr, 0);
    dataView->SetAddressOrigin(origin);
    dataView->SetData(run->Capture().Data(), run->Capture().Length());
}

void CTargetView::CaptureGrew() {
    dataView->SetData(run->Capture().Data(), run->Capture().Length());
}

} // namespace exerciser::ui

namespace exerciser::ui {

void CTargetView::paintEvent(QPaintEvent* event) {
    const analyzer::BoardCapabilities now = doc.Board();
    if (now.IsVmeFamily() != board.IsVmeFamily() || now.IsPciXMode() != board.IsPciXMode() ||
        now.IsVsb() != board.IsVsb())
        Relayout();
    QWidget::paintEvent(event);
}

} // namespace exerciser::ui
