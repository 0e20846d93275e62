#pragma once

#include "config/CConfigDoc.h"
#include "config/ConfigScan.h"
#include "config/ui/ConfigWindowServices.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace config::ui {

class CConfigAnalysisView;
class CRegisterGrid;

// The Configuration Space view: the register grid under "Header" on the left, the analysis under
// "Analysis" on the right, the Address field and the scan and file buttons along the bottom.
class CConfigView : public QWidget, public CConfigDoc::ViewType {
    Q_OBJECT
public:
    CConfigView(CConfigDoc& doc, const ConfigWindowServices& services, QWidget* parent = nullptr);

    void OnUpdate(platform::View* sender, ConfigHint hint, const ConfigChange& change) override;

    // Find, Back and Next: a scan with the control; in demo mode the sample device.
    void Scan(ScanControl control);
    QPushButton* Button(const QString& text) const;
    QLineEdit* AddressField() const { return address; }
    CConfigAnalysisView* Analysis() const { return analysis; }
    // The file dialogs of Save and Load; tests replace them. Empty = cancelled.
    std::function<QString(bool save)> chooseFile;

Q_SIGNALS:
    void CloseRequested();

private:
    void Refresh();
    void Save();
    void Load();

    CConfigDoc& doc;
    ConfigWindowServices services;
    CRegisterGrid* grid;
    CConfigAnalysisView* analysis;
    QLineEdit* address;
    std::vector<QPushButton*> buttons;
};

} // namespace config::ui
