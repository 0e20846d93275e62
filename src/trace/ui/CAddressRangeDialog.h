#pragma once

#include <QDialog>
#include <QLineEdit>

namespace trace::ui {

// "Address Range": Start, End and Length in hex, each kept in step with the other two.
class CAddressRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAddressRangeDialog(QWidget* parent = nullptr);

    QLineEdit* StartEdit() const { return start; }
    QLineEdit* EndEdit() const { return end; }
    QLineEdit* LengthEdit() const { return length; }

private:
    QLineEdit* start;
    QLineEdit* end;
    QLineEdit* length;
    bool updating = false; // the dialog's own writes do not start another update
};

} // namespace trace::ui
