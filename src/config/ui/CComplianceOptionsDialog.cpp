#include "config/ui/CComplianceOptionsDialog.h"

#include "config/CompliancePages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace config::ui {

CComplianceOptionsDialog::CComplianceOptionsDialog(std::uint64_t address, QWidget* parent) : QDialog(parent) {
    setWindowTitle(" Compliance Test Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Target Start Address"));
    field = new QLineEdit(QString("%1").arg(address, 16, 16, QChar('0')).toUpper());
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{1,16}"), field));
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        std::uint64_t value = 0;
        if (Value(value))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool CComplianceOptionsDialog::Value(std::uint64_t& address) const {
    return ParseAddress(field->text().toStdString(), address);
}

} // namespace config::ui
