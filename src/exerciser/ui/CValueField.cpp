#include "exerciser/ui/CValueField.h"

#include "display/ValueEditor.h"
#include "display/ui/CValueDialog.h"
#include "exerciser/ExerciserText.h"

#include <QMouseEvent>

namespace exerciser::ui {

CValueField::CValueField(int bits, QWidget* parent) : QLineEdit(parent), bits(bits) {
    setReadOnly(true);
    setAlignment(Qt::AlignRight);
    SetValue(0);
    // Room for every digit of the width.
    setMinimumWidth(fontMetrics().horizontalAdvance(text() + "00") + 8);
}

void CValueField::SetValue(std::uint64_t v) {
    value = v;
    setText(QString::fromStdString(ValueFieldText(value, bits)));
}

void CValueField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QLineEdit::mousePressEvent(event);
    std::vector<std::uint8_t> bytes(8), mask(8, 0xFF);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    if (!display::ui::CValueDialog::Edit(bytes, mask, bits, display::kHex, this))
        return;
    std::uint64_t edited = 0;
    for (int i = 0; i < 8; ++i)
        edited |= static_cast<std::uint64_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    SetValue(MaskToBits(edited, bits));
    Q_EMIT Edited();
}

} // namespace exerciser::ui
