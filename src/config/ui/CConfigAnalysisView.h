#pragma once

#include "config/ConfigDeviceRecord.h"

#include <QScrollArea>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace config {
class PciIdDatabase;
}

namespace config::ui {

// The analysis panel: class, vendor and device/revision, the names the system's PCI ID database adds,
// and every command and status bit decoded, in a scrolling view.
class CConfigAnalysisView : public QScrollArea {
    Q_OBJECT
public:
    CConfigAnalysisView(const PciIdDatabase& database, const std::string& databaseError,
                        QWidget* parent = nullptr);

    void Refresh(const ConfigDeviceRecord& record, bool demo);
    // The texts shown, top to bottom, for tests: "name:   value" for the bit lines.
    QStringList Lines() const;

private:
    QLabel* AddLine(QVBoxLayout* layout);
    // A group box of `count` lines: the names in one column, ":   value" aligned beside them.
    QWidget* AddGroup(const char* title, int count, std::vector<QLabel*>& names,
                      std::vector<QLabel*>& values);

    const PciIdDatabase& database;
    std::string databaseError;
    QLabel* demoLine;
    QLabel* classLine;
    QLabel* vendorLine;
    QLabel* deviceRevLine;
    QLabel* namesLine;
    std::vector<QLabel*> commandNames, commandValues;
    std::vector<QLabel*> statusNames, statusValues;
};

} // namespace config::ui
