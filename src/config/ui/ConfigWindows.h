#pragma once

#include "config/PciIdDatabase.h"
#include "config/ui/ConfigWindowServices.h"
#include "platform/DataFolders.h"

#include <QPointer>

#include <string>

namespace shell::ui {
class Shell;
}

namespace config::ui {

// The window half of the configuration and compliance types: it gives the shell's window manager
// their documents (File New, Open and Save of .cfg and .cpl files) and their windows, and reads the
// system's PCI ID database once for every Configuration Space window. Goes before the shell does.
class ConfigWindows {
public:
    struct Base {
        analyzer::AnalyzerLink& link;
        platform::Profile& profile;
        platform::MessageSink& messages;
        platform::WaitHelper& waiter;
        platform::Clock& clock;
    };
    ConfigWindows(const Base& base, shell::ui::Shell& shell, const platform::DataFolders& folders,
                  int configType, int complianceType,
                  const std::string& databasePath = PciIdDatabase::kSystemPath);
    ~ConfigWindows();

    const ConfigWindowServices& Services() const { return services; }

private:
    platform::DataFolders folders;
    PciIdDatabase database;
    std::string databaseError;
    ConfigWindowServices services;
    QPointer<shell::ui::Shell> shell;
    int configType;
    int complianceType;
};

} // namespace config::ui
