/*
 * Lets the user enter an address range in three text fields that recompute one another. A change
 * of start or end rewrites the length, and a change of the length rewrites the end, so the dialog
 * leaves the start as typed.
 */
#include "trace/ui/CAddressRangeDialog.h"

#include "trace/AddressRange.h"

#include <QDialogButtonBox>
#include <QFormLayout>

namespace trace::ui {

CAddressRangeDialog::CAddressRangeDialog(QWidget* parent)
    : QDialog(parent), start(new QLineEdit(this)), end(new QLineEdit(this)), length(new QLineEdit(this)) {
    setWindowTitle("Address Range");
    auto* form = new QFormLayout(this);
    form->addRow("Start", start);
    form->addRow("End", end);
    form->addRow("Length", length);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    auto fromEnds = [this] {
        if (updating)
            return;
        // setText emits textChanged before it returns, so without the flag this write would run
        // the length handler and rewrite the end under the user's cursor.
        updating = true;
        length->setText(QString::fromStdString(
            AddressRange::LengthFor(start->text().toStdString(), end->text().toStdString())));
        updating = false;
    };
    connect(start, &QLineEdit::textChanged, this, fromEnds);
    connect(end, &QLineEdit::textChanged, this, fromEnds);
    connect(length, &QLineEdit::textChanged, this, [this] {
        if (updating)
            return;
        updating = true;
        // The start is the fixed point when the length changes.
        end->setText(QString::fromStdString(
            AddressRange::EndFor(start->text().toStdString(), length->text().toStdString())));
        updating = false;
    });
}

} // namespace trace::ui
