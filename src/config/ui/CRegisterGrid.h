#pragma once

#include "config/ConfigDeviceRecord.h"

#include <QWidget>

namespace config::ui {

// The 64-byte header as a register grid: 16 rows of one dword each, bit 31 at the left, the fields of
// the first four dwords named over their bits, the hexadecimal digits centred over their four bits and
// the byte offset at the right.
class CRegisterGrid : public QWidget {
    Q_OBJECT
public:
    explicit CRegisterGrid(const ConfigDeviceRecord& record, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ConfigDeviceRecord& record;
};

} // namespace config::ui
