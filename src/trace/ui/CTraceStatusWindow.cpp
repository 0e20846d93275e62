/*
 * Shows the progress of a running capture in a small modeless window. The constructor makes one
 * label per caption and keeps it in a map under that caption, so Update finds a field by the same
 * text that stands beside it. Update takes one status and the setup, reads the active level from
 * the state bits, and sends the texts through Set and the two flags through SetLamp, which touch a
 * widget only when something changed.
 */
#include "trace/ui/CTraceStatusWindow.h"

#include "trace/TraceSetup.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace trace::ui {

namespace {

constexpr std::uint8_t kTriggeredBit = 0x20;
constexpr std::uint8_t kBufferFullBit = 0x10;

} // namespace

CTraceStatusWindow::CTraceStatusWindow(QWidget* parent)
    : QDialog(parent), triggeredLamp(new QLabel("Triggered", this)),
      bufferFullLamp(new QLabel("Buffer Full", this)) {
    setWindowTitle("Trace Status");
    setModal(false);
    auto* form = new QFormLayout(this);
    for (const char* caption : {"Samples Before Trigger", "Samples After Trigger", "Event Occurrences",
                                "Active Level", "Store", "If", "Occurs", "Then", "Else"}) {
        auto* field = new QLabel(this);
        field->setMinimumWidth(160);
        fields.insert(caption, field);
        form->addRow(caption, field);
    }
    auto* lamps = new QHBoxLayout;
    for (QLabel* lamp : {triggeredLamp, bufferFullLamp}) {
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setStyleSheet("background-color: rgb(128,128,128); padding: 2px 6px;");
        lamps->addWidget(lamp);
    }
    form->addRow(lamps);
}

// An unknown caption yields a null label from the map and is ignored; rewrites counts real text
// changes, not calls.
void CTraceStatusWindow::Set(const QString& caption, const QString& text) {
    QLabel* field = fields.value(caption);
    if (field && field->text() != text) {
        field->setText(text);
        ++rewrites;
    }
}

void CTraceStatusWindow::SetLamp(QLabel* lamp, bool on, bool& state) {
    // The constructor already painted both lamps grey to match the initial false states, so a
    // first call with false changes nothing.
    if (on == state && !lamp->styleSheet().isEmpty())
        return;
    state = on;
    lamp->setStyleSheet(on ? "background-color: rgb(255,0,0); padding: 2px 6px;"
                           : "background-color: rgb(128,128,128); padding: 2px 6px;");
}

void CTraceStatusWindow::Update(const analyzer::CaptureStatus& status, const TraceSetup& setup) {
    // The low three bits count levels from 0 and the field shows them from 1: a state of 0x23 is
    // index 3, shown as level 4, with the Triggered lamp lit.
    const int level = status.captureState & 7;
    const TraceLevel& l = setup.Level(level);
    Set("Samples Before Trigger", QString::number(status.samplesBeforeTrigger));
    Set("Samples After Trigger", QString::number(status.samplesAfterTrigger));
    Set("Event Occurrences", QString::number(status.eventOccurrences));
    Set("Active Level", QString::number(level + 1));
    Set("Store", QString::fromStdString(ExpressionText(l.storeCondition)));
    Set("If", QString::fromStdString(ExpressionText(l.ifCondition)));
    Set("Occurs", QString::number(l.occurs));
    Set("Then", QString::fromStdString(ActionText(l.thenGoto, l.thenTrigger)));
    Set("Else", QString::fromStdString(ActionText(l.elseGoto, l.elseTrigger)));
    SetLamp(triggeredLamp, (status.captureState & kTriggeredBit) != 0, triggered);
    SetLamp(bufferFullLamp, (status.captureState & kBufferFullBit) != 0, bufferFull);
}

} // namespace trace::ui
