/*
 * Asks for a count and closes with OK only when the typed text is a whole number from 1 to the
 * maximum.
 */
#include "trace/ui/COccurrenceCountDialog.h"

#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace trace::ui {

COccurrenceCountDialog::COccurrenceCountDialog(long current, long max, platform::MessageSink& messages,
                                               QWidget* parent)
    : QDialog(parent), value(current), maximum(max), messages(messages), edit(new QLineEdit(this)) {
    setWindowTitle("Occurrence Count");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString("Enter a value between 1 and %1:").arg(maximum), this));
    edit->setText(QString::number(current));
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COccurrenceCountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Parses as long long so that the range test comes before the narrowing to long. With a maximum of
// 256, " 12 " is stored as 12, while "0", "257" and "abc" show the message and leave the dialog
// open. The stored value changes only on success, so after Cancel Value() is still the count
// passed in.
void COccurrenceCountDialog::accept() {
    bool ok = false;
    const long long typed = edit->text().trimmed().toLongLong(&ok);
    if (!ok || typed < 1 || typed > maximum) {
        messages.Show(platform::Format("Occurence value must be between 1 and %ld.", maximum));
        return;
    }
    value = static_cast<long>(typed);
    QDialog::accept();
}

} // namespace trace::ui
