#include "config/ui/CConfigView.h"

#include "config/ui/CConfigAnalysisView.h"
#include "config/ui/CRegisterGrid.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "shell/ui/HelpPages.h"
#include "signals/DisplaySettings.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace config::ui {

namespace {

const QString kFilter = "Configuration(*.cfg)";

} // namespace

CConfigView::CConfigView(CConfigDoc& doc, const ConfigWindowServices& services, QWidget* parent)
    : QWidget(parent), doc(doc), services(services) {
    const std::uint32_t bgr = signals::DisplaySettings::Load(services.profile).otherBackground;
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    setPalette(look);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Header"), 0, 0);
    layout->addWidget(new QLabel("Analysis"), 0, 1);
    grid = new CRegisterGrid(doc.Device(), this);
    layout->addWidget(grid, 1, 0);
    analysis = new CConfigAnalysisView(services.database, services.databaseError, this);
    layout->addWidget(analysis, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // Two rows of buttons at 40-pixel steps: (step, row from the bottom, text).
    struct Place {
        int step, row;
        const char* text;
    };
    const Place places[] = {{0, 0, "&Find"},  {2, 0, "< &Back"},  {4, 0, "&Next >"}, {7, 1, "&Read"},
                            {7, 0, "&Write"}, {9, 0, "&Options"}, {11, 1, "&Save"},  {11, 0, "&Load"},
                            {13, 1, "&Help"}, {13, 0, "&Close"}};
    auto* strip = new QWidget(this);
    strip->setFixedHeight(2 * 25 + 12);
    strip->setMinimumWidth(14 * 40 + 70);
    for (const Place& place : places) {
        auto* button = new QPushButton(place.text, strip);
        button->setGeometry(place.step * 40, place.row == 1 ? 2 : 31, 70, 25);
        buttons.push_back(button);
    }
    auto* label = new QLabel("Address", strip);
    label->setGeometry(0, 2, 60, 25);
    address = new QLineEdit(strip);
    address->setGeometry(60, 2, 200, 25);
    layout->addWidget(strip, 2, 0, 1, 2);

    connect(Button("&Find"), &QPushButton::clicked, this, [this] { Scan(ScanControl::First); });
    connect(Button("< &Back"), &QPushButton::clicked, this, [this] { Scan(ScanControl::Previous); });
    connect(Button("&Next >"), &QPushButton::clicked, this, [this] { Scan(ScanControl::Next); });
    connect(Button("&Options"), &QPushButton::clicked, this,
            [this] { this->services.messages.Show("No options are available.", false); });
    connect(Button("&Save"), &QPushButton::clicked, this, [this] { Save(); });
    connect(Button("&Load"), &QPushButton::clicked, this, [this] { Load(); });
    connect(Button("&Help"), &QPushButton::clicked, this, [] { shell::ui::ShowHelp("config.html"); });
    connect(Button("&Close"), &QPushButton::clicked, this, [this] { Q_EMIT CloseRequested(); });
    chooseFile = [this](bool save) {
        return save ? QFileDialog::getSaveFileName(this, "Save", {}, kFilter)
                    : QFileDialog::getOpenFileName(this, "Load", {}, kFilter);
    };
    doc.AddView(*this);
    Refresh();
}

QPushButton* CConfigView::Button(const QString& text) const {
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

void CConfigView::OnUpdate(platform::View*, ConfigHint, const ConfigChange&) {
    Refresh();
}

void CConfigView::Refresh() {
    analysis->Refresh(doc.Device(), doc.IsDemoData());
    address->setText(QString::fromStdString(doc.Device().AddressText()));
    grid->update();
}

void CConfigView::Scan(ScanControl control) {
    // Without an analyzer the scan has nothing to read: the sample device stands in, marked as such.
    if (services.link.IsDemoMode()) {
        doc.SetDevice(DemoDeviceRecord(), true);
        return;
    }
    ConfigDeviceRecord found = doc.Device();
    if (ConfigScan(services.link, services.clock, services.waiter, services.messages)
            .Run(control, found)
            .found)
        doc.SetDevice(found.RawRecord());
}

void CConfigView::Save() {
    const QString path = chooseFile(true);
    if (!path.isEmpty() && doc.Write(path.toStdString(), services.messages))
        doc.SetPath(path.toStdString());
}

void CConfigView::Load() {
    // The file holds nothing: loading one changes no field.
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        CConfigDoc::Read(path.toStdString(), services.folders, services.messages);
}

} // namespace config::ui
