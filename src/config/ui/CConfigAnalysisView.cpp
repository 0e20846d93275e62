#include "config/ui/CConfigAnalysisView.h"

#include "config/PciIdDatabase.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace config::ui {

CConfigAnalysisView::CConfigAnalysisView(const PciIdDatabase& database, const std::string& databaseError,
                                         QWidget* parent)
    : QScrollArea(parent), database(database), databaseError(databaseError) {
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setSpacing(1);
    demoLine = AddLine(layout);
    demoLine->setStyleSheet("color: #a00000");
    classLine = AddLine(layout);
    vendorLine = AddLine(layout);
    deviceRevLine = AddLine(layout);
    namesLine = AddLine(layout);
    namesLine->setWordWrap(true);
    auto* command = new QGroupBox("Command");
    auto* commandLayout = new QVBoxLayout(command);
    commandLayout->setSpacing(0);
    for (int i = 0; i < 10; ++i)
        commandLines.push_back(AddLine(commandLayout));
    layout->addWidget(command);
    auto* status = new QGroupBox("Status");
    auto* statusLayout = new QVBoxLayout(status);
    statusLayout->setSpacing(0);
    for (int i = 0; i < 10; ++i)
        statusLines.push_back(AddLine(statusLayout));
    layout->addWidget(status);
    layout->addStretch();
    setWidget(inner);
    setWidgetResizable(true);
    Refresh(ConfigDeviceRecord(), false);
}

QLabel* CConfigAnalysisView::AddLine(QVBoxLayout* layout) {
    auto* line = new QLabel;
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(line);
    return line;
}

void CConfigAnalysisView::Refresh(const ConfigDeviceRecord& record, bool demo) {
    demoLine->setText(demo ? " Demo data: a sample device, no analyzer is connected" : "");
    demoLine->setVisible(demo);
    classLine->setText(QString(" Class: %1").arg(QString::fromStdString(record.ClassName())));
    vendorLine->setText(QString(" Vendor: %1").arg(QString::fromStdString(record.VendorName())));
    deviceRevLine->setText(QString(" Device/Rev ID: %1").arg(QString::fromStdString(record.DeviceRevText())));
    QString names;
    if (!databaseError.empty()) {
        names = QString::fromStdString(" " + databaseError);
    } else if (record.VendorId() != 0) {
        const DeviceNames n = NamesOf(record, database);
        names = QString(" Device: %1\n Subclass: %2")
                    .arg(QString::fromStdString(n.deviceName), QString::fromStdString(n.className));
        if (!n.interfaceName.empty())
            names += QString("\n Interface: %1").arg(QString::fromStdString(n.interfaceName));
    }
    namesLine->setText(names);
    namesLine->setVisible(!names.isEmpty());
    auto fill = [](const std::vector<QLabel*>& labels, const std::vector<BitLine>& lines) {
        for (std::size_t i = 0; i < labels.size() && i < lines.size(); ++i)
            labels[i]->setText(QString("%1:   %2")
                                   .arg(QString::fromStdString(lines[i].name), -24)
                                   .arg(QString::fromStdString(lines[i].value)));
    };
    fill(commandLines, record.CommandLines());
    fill(statusLines, record.StatusLines());
}

QStringList CConfigAnalysisView::Lines() const {
    QStringList lines;
    for (QLabel* label : {demoLine, classLine, vendorLine, deviceRevLine, namesLine})
        if (!label->text().isEmpty())
            lines << label->text();
    for (const auto* group : {&commandLines, &statusLines})
        for (QLabel* label : *group)
            lines << label->text().simplified();
    return lines;
}

} // namespace config::ui
