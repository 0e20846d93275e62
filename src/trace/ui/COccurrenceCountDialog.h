#pragma once

#include <QDialog>
#include <QLineEdit>

namespace platform {
class MessageSink;
}

namespace trace::ui {

// "Occurrence Count": a count from 1 to the maximum (65535 for the trace, 256 for the stimulus).
class COccurrenceCountDialog : public QDialog {
    Q_OBJECT
public:
    COccurrenceCountDialog(long current, long maximum, platform::MessageSink& messages,
                           QWidget* parent = nullptr);

    long Value() const { return value; }
    QLineEdit* Edit() const { return edit; }
    void accept() override;

private:
    long value;
    long maximum;
    platform::MessageSink& messages;
    QLineEdit* edit;
};

} // namespace trace::ui
