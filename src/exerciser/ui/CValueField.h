#pragma once

#include <QLineEdit>

#include <cstdint>

namespace exerciser::ui {

// A value field: a read-only text that owns a value of up to 64 bits and its width, shown in
// uppercase hexadecimal with a blank between groups of eight digits. A click opens the Value dialog for
// the width, hexadecimal and every bit defined; OK takes the new value.
class CValueField : public QLineEdit {
    Q_OBJECT
public:
    explicit CValueField(int bits = 64, QWidget* parent = nullptr);

    std::uint64_t Value() const { return value; }
    void SetValue(std::uint64_t v);
    int Bits() const { return bits; }

Q_SIGNALS:
    void Edited();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::uint64_t value = 0;
    int bits;
};

} // namespace exerciser::ui
