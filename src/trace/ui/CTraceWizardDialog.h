#pragma once

#include "link/BoardCapabilities.h"
#include "trace/TraceWizard.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>

#include <array>

namespace platform {
class MessageSink;
}
namespace signals {
class SignalCatalogs;
}

namespace trace {
class TraceSetup;
}

namespace trace::ui {

// "Setup WIzard - Trace": two questions, what to trigger on and what to store, each answered with a
// cycle, a direction and optionally an address and a data value or range. OK turns the answers into
// the whole setup; a field that is no value shows its message and keeps the dialog open.
class CTraceWizardDialog : public QDialog {
    Q_OBJECT
public:
    CTraceWizardDialog(TraceSetup& setup, const signals::SignalCatalogs& catalogs,
                       const analyzer::BoardCapabilities& board, platform::MessageSink& messages,
                       QWidget* parent = nullptr);

    // The controls of the trigger group (0) and the store group (1).
    QButtonGroup* CycleButtons(int group) const { return groups[static_cast<std::size_t>(group)].cycle; }
    QButtonGroup* DirectionButtons(int group) const {
        return groups[static_cast<std::size_t>(group)].direction;
    }
    QLineEdit* AddressEdit(int group) const { return groups[static_cast<std::size_t>(group)].address; }
    QLineEdit* DataEdit(int group) const { return groups[static_cast<std::size_t>(group)].data; }
    // The answers as the controls hold them now.
    WizardAnswers Answers() const;

    void accept() override;

private:
    struct Group {
        QButtonGroup* cycle = nullptr;
        QButtonGroup* direction = nullptr;
        QLineEdit* address = nullptr;
        QLineEdit* data = nullptr;
    };
    QWidget* MakeGroup(const QString& title, const WizardAnswer& preset, Group& group);

    TraceSetup& setup;
    const signals::SignalCatalogs& catalogs;
    analyzer::BoardCapabilities board;
    platform::MessageSink& messages;
    std::array<Group, 2> groups;
};

} // namespace trace::ui
