#pragma once

#include "config/ComplianceRun.h"

#include <QDialog>

namespace config::ui {

// "Compliance Test Instructions": the test's instruction and Stop Test, Skip Test and Continue.
class CComplianceInstructionsDialog : public QDialog {
    Q_OBJECT
public:
    CComplianceInstructionsDialog(const QString& instruction, QWidget* parent = nullptr);
    InstructionAnswer Answer() const { return answer; }

private:
    InstructionAnswer answer = InstructionAnswer::Stop;
};

} // namespace config::ui
