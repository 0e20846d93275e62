#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace app {
class SerialTestChannel;
}

namespace app::ui {

// "Serial Test": sends bytes typed in hexadecimal straight through the transport and shows every byte
// that arrives, for checking the cable and the analyzer's replies by hand.
class CSerialTestDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPollMs = 10;

    explicit CSerialTestDialog(SerialTestChannel& channel, QWidget* parent = nullptr);

    QLineEdit* Input() const { return input; }
    QListWidget* History() const { return history; }
    QListWidget* Received() const { return received; }
    QPushButton* SendButton() const { return send; }

    void Send();
    // Takes what arrived since the last poll and adds its lines.
    void Poll();

private:
    SerialTestChannel& channel;
    QLineEdit* input;
    QPushButton* send;
    QListWidget* history;
    QListWidget* received;
    QTimer poll;
};

} // namespace app::ui
