#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;

namespace config::ui {

// " Compliance Test Options": the target start address, a 64-bit hexadecimal value.
class CComplianceOptionsDialog : public QDialog {
    Q_OBJECT
public:
    CComplianceOptionsDialog(std::uint64_t address, QWidget* parent = nullptr);
    // False when the field holds no 64-bit hexadecimal value.
    bool Value(std::uint64_t& address) const;
    QLineEdit* Field() const { return field; }

private:
    QLineEdit* field;
};

} // namespace config::ui
