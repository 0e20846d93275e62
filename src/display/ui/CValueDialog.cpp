/*
 * Edits a value and its mask digit by digit in a choice of three radixes. The dialog owns the
 * ValueEditor and the digit field refers to the same one: keys change it through the field, the
 * radix and Clear buttons through the dialog. Each such change is followed by a repaint request,
 * since the field reads the editor's text only when it paints. Edit wraps the whole run and
 * touches the caller's bytes only after OK.
 */
#include "display/ui/CValueDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace display::ui {

CValueDigitField::CValueDigitField(ValueEditor& editor, QWidget* parent) : QWidget(parent), editor(editor) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent places each character at a multiple of the width of '0', which needs a
    // fixed-pitch font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    setFont(font);
}

QSize CValueDigitField::sizeHint() const {
    // Room for 64 binary digits in blocks of 8.
    return {fontMetrics().horizontalAdvance(QString(72, '0')) + 12, fontMetrics().height() + 10};
}

void CValueDigitField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QString text = QString::fromStdString(editor.Text());
    const int cw = fontMetrics().horizontalAdvance('0');
    const int x0 = 6;
    // Centres the text vertically: height 30, ascent 12 and descent 4 give baseline 19, so the
    // text spans 7 to 23 with 7 pixels free on either side.
    const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    // The cursor is used as an index into the displayed text, so it has to count any gaps between
    // blocks.
    const int cursor = editor.Cursor();
    // Filled before the digits are drawn, so that the digit under the cursor stays visible; the
    // paler colour shows that the field lacks focus.
    p.fillRect(QRect(x0 + cursor * cw, 3, cw, height() - 6),
               hasFocus() ? palette().highlight() : palette().midlight());
    for (int i = 0; i < text.size(); ++i) {
        p.setPen(i == cursor && hasFocus() ? palette().highlightedText().color() : palette().text().color());
        p.drawText(x0 + i * cw, baseline, QString(text[i]));
    }
}

void CValueDigitField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Backspace:
        editor.Left();
        break;
    case Qt::Key_Right:
        editor.Right();
        break;
    case Qt::Key_Home:
        editor.Home();
        break;
    case Qt::Key_End:
        editor.End();
        break;
    default: {
        const QString t = event->text();
        // Keys such as Shift have no text, so the length is tested before the first character is
        // read. A character the editor refuses is passed on as well.
        if (t.size() != 1 || !editor.Type(t[0].toLatin1())) {
            QWidget::keyPressEvent(event); // the dialog's keys: Enter, Escape, ...
            return;
        }
    }
    }
    update();
}

CValueDialog::CValueDialog(const std::vector<std::uint8_t>& value, const std::vector<std::uint8_t>& mask,
                           int bitCount, int radix, QWidget* parent)
    : QDialog(parent), editor(value, mask, bitCount, radix) {
    setWindowTitle("Value");
    auto* group = new QGroupBox("Enter Value", this);
    field = new CValueDigitField(editor, group);
    field->setObjectName("digits");
    hex = new QRadioButton("&Hex", group);
    octal = new QRadioButton("&Octal", group);
    binary = new QRadioButton("&Binary", group);
    // The button follows the radix the editor reports, not the parameter, so the two agree from
    // the start.
    RadixButton(editor.GetRadix())->setChecked(true);
    auto* clear = new QPushButton("C&lear", group);
    // Keeps Clear from becoming the button that Enter presses.
    clear->setAutoDefault(false);

    auto* radios = new QHBoxLayout;
    radios->addWidget(hex);
    radios->addWidget(octal);
    radios->addWidget(binary);
    radios->addStretch(1);
    radios->addWidget(clear);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(field);
    inner->addLayout(radios);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // The clicked signal comes only from the user, so checking a button in code does not run these
    // handlers.
    connect(hex, &QRadioButton::clicked, this, [this] { SetRadix(kHex); });
    connect(octal, &QRadioButton::clicked, this, [this] { SetRadix(kOctal); });
    connect(binary, &QRadioButton::clicked, this, [this] { SetRadix(kBinary); });
    connect(clear, &QPushButton::clicked, this, [this] {
        editor.Clear();
        field->update();
    });
    field->setFocus();
}

QRadioButton* CValueDialog::RadixButton(int radix) const {
    // Any radix other than binary or octal selects hex.
    return radix == kBinary ? binary : radix == kOctal ? octal : hex;
}

void CValueDialog::SetRadix(int radix) {
    editor.SetRadix(radix);
    field->update();
    // Clicking a radio button takes the focus, so it is handed back and typing can go on at once.
    field->setFocus();
}

bool CValueDialog::Edit(std::vector<std::uint8_t>& value, std::vector<std::uint8_t>& mask, int bitCount,
                        int radix, QWidget* parent) {
    CValueDialog dialog(value, mask, bitCount, radix, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Rounds up to whole bytes: 8 bits need 1, 12 bits need (12 + 7) / 8 = 2. Both vectors end up
    // with this size, whatever they held before.
    const std::size_t bytes = static_cast<std::size_t>((bitCount + 7) / 8);
    value.assign(dialog.editor.Value().begin(), dialog.editor.Value().begin() + static_cast<long>(bytes));
    mask.assign(dialog.editor.Mask().begin(), dialog.editor.Mask().begin() + static_cast<long>(bytes));
    return true;
}

} // namespace display::ui
