/*
 * Sends typed hex bytes through a channel and lists what comes back. Send() parses, writes and
 * records a line, while a timer calls Poll() to collect received bytes, so replies appear without
 * any link to a particular send. The channel is borrowed and must outlive the dialog.
 */
#include "app/ui/CSerialTestDialog.h"

#include "app/SerialTestChannel.h"
#include "app/SerialTestText.h"
#include "shell/ui/HelpPages.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace app::ui {

namespace {

// Gives a fixed-pitch font so that byte columns line up. Where Courier is not installed, Qt would
// substitute another family, so the system's fixed font is taken instead, at the same 10 points.
QFont TestFont() {
    QFont font("Courier", 10);
    font.setStyleHint(QFont::TypeWriter);
    if (!font.exactMatch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

} // namespace

CSerialTestDialog::CSerialTestDialog(SerialTestChannel& channel, QWidget* parent)
    : QDialog(parent), channel(channel) {
    setWindowTitle("Serial Test");
    setFont(TestFont());

    auto* write = new QGroupBox("Write", this);
    input = new QLineEdit(write);
    input->setObjectName("sendText");
    input->setMaxLength(static_cast<int>(kSerialTestMaxText));
    send = new QPushButton("&Send", write);
    send->setDefault(true);
    send->setAutoDefault(true);
    history = new QListWidget(write);
    history->setObjectName("history");
    auto* writeRow = new QHBoxLayout;
    writeRow->addWidget(input, 1);
    writeRow->addWidget(send);
    auto* writeLayout = new QVBoxLayout(write);
    writeLayout->addLayout(writeRow);
    writeLayout->addWidget(history);

    auto* read = new QGroupBox("Read", this);
    received = new QListWidget(read);
    received->setObjectName("received");
    auto* readLayout = new QVBoxLayout(read);
    readLayout->addWidget(received);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("Close", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(write);
    layout->addWidget(read, 1);
    layout->addWidget(buttons);
    resize(560, 420);

    connect(send, &QPushButton::clicked, this, &CSerialTestDialog::Send);
    // Selecting a history line puts it back into the input, so it can be edited or sent again.
    connect(history, &QListWidget::currentTextChanged, input, &QLineEdit::setText);
    connect(&poll, &QTimer::timeout, this, &CSerialTestDialog::Poll);
    poll.start(kPollMs);
    shell::ui::InstallHelpKey(this, shell::ui::help::kSerialTest);
}

// Input that yields no bytes, such as an empty field, is dropped without a write or a history
// line.
void CSerialTestDialog::Send() {
    const std::vector<std::uint8_t> bytes = ParseHexTokens(input->text().toStdString());
    if (bytes.empty())
        return;
    channel.Write(bytes);
    const QString line = QString::fromStdString(SentBytesLine(bytes));
    // The comparison uses the formatted line, so sending the same bytes twice writes twice but
    // lists them once.
    if (history->findItems(line, Qt::MatchExactly).isEmpty())
        history->addItem(line);
}

void CSerialTestDialog::Poll() {
    const std::vector<std::uint8_t> bytes = channel.TakeReceived();
    for (const std::string& line : ReceivedLines(bytes)) {
        received->addItem(QString::fromStdString(line));
        // Selecting the newest row scrolls the list to it.
        received->setCurrentRow(received->count() - 1);
    }
}

} // namespace app::ui
