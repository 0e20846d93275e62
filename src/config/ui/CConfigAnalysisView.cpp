#include "config/ui/CConfigAnalysisView.h"

#include "config/PciIdDatabase.h"

#include <QGridLayout>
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
    layout->addWidget(AddGroup("Command", 10, commandNames, commandValues));
    layout->addWidget(AddGroup("Status", 10, statusNames, statusValues));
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

QWidget* CConfigAnalysisView::AddGroup(const char* title, int count, std::vector<QLabel*>& names,
                                       std::vector<QLabel*>& values) {
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);
    // The values stand a little to the right of the longest name.
    grid->setHorizontalSpacing(fontMetrics().averageCharWidth() * 5);
    for (int i = 0; i < count; ++i) {
        names.push_back(new QLabel);
        values.push_back(new QLabel);
        grid->addWidget(names.back(), i, 0);
        grid->addWidget(values.back(), i, 1);
    }
    grid->setColumnStretch(2, 1);
    return group;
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
    auto fill = [](const std::vector<QLabel*>& names, const std::vector<QLabel*>& values,
                   const std::vector<BitLine>& lines) {
        for (std::size_t i = 0; i < names.size() && i < lines.size(); ++i) {
            names[i]->setText(QString::fromStdString(lines[i].name));
            values[i]->setText(QString(":   %1").arg(QString::fromStdString(lines[i].value)));
        }
    };
    fill(commandNames, commandValues, record.CommandLines());
    fill(statusNames, statusValues, record.StatusLines());
}

QStringList CConfigAnalysisView::Lines() const {
    QStringList lines;
    for (QLabel* label : {demoLine, classLine, vendorLine, deviceRevLine, namesLine})
        if (!label->text().isEmpty())
            lines << label->text();
    for (const auto& [names, values] :
         {std::pair{&commandNames, &commandValues}, std::pair{&statusNames, &statusValues}})
        for (std::size_t i = 0; i < names->size(); ++i)
            lines << ((*names)[i]->text() + " " + (*values)[i]->text()).simplified();
    return lines;
}

} // namespace config::ui
