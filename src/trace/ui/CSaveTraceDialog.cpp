/*
 * Lets the user pick a sample range and then writes it in steps driven by a timer. The model holds
 * the range, the state and the progress; the dialog passes typed values in and shows the model's
 * values through Refresh(). OK starts the write, Tick() advances it, and the dialog closes once
 * the model is done or has stopped writing.
 */
#include "trace/ui/CSaveTraceDialog.h"

#include "trace/CVantorDoc.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>

namespace trace::ui {

namespace {

constexpr int kTickMs = 500;

} // namespace

CSaveTraceDialog::CSaveTraceDialog(CVantorDoc& document, const SaveTraceInput& input,
                                   platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), doc(document), model(input, messages), start(new QLineEdit(this)),
      end(new QLineEdit(this)), all(new QPushButton("All", this)), ok(new QPushButton("OK", this)),
      progress(new QProgressBar(this)), percent(new QLabel(this)) {
    setWindowTitle("Save Trace");
    auto* form = new QFormLayout(this);
    auto* file = new QLineEdit(QString::fromStdString(input.path.string()), this);
    file->setReadOnly(true);
    form->addRow("Save File", file);
    for (QLineEdit* e : {start, end})
        e->setValidator(new QIntValidator(e));
    auto* range = new QHBoxLayout;
    range->addWidget(start);
    range->addWidget(end);
    range->addWidget(all);
    form->addRow("Start / End", range);
    progress->setRange(0, 100);
    auto* bar = new QHBoxLayout;
    bar->addWidget(progress, 1);
    bar->addWidget(percent);
    form->addRow(bar);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSaveTraceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSaveTraceDialog::reject);
    form->addRow(buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        model.SetAll();
        Refresh();
    });
    timer.setInterval(kTickMs);
    connect(&timer, &QTimer::timeout, this, &CSaveTraceDialog::Tick);
    Refresh();
}

// Copies from the model to the widgets and overwrites the Start and End text, so typed values must
// be handed to the model first, as accept() does. Cancel is not among the widgets disabled here
// and stays usable during a write.
void CSaveTraceDialog::Refresh() {
    start->setText(QString::number(model.Start()));
    end->setText(QString::number(model.End()));
    const bool editing = model.ControlsEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{start, end, all, ok})
        w->setEnabled(editing);
    progress->setValue(model.Percent());
    percent->setText(QString::fromStdString(model.PercentText()));
}

// Does nothing while a write is running, so a second OK cannot start another.
void CSaveTraceDialog::accept() {
    if (!model.IsWriting()) {
        model.SetStart(start->text().toInt());
        model.SetEnd(end->text().toInt());
        if (!model.Ok()) {
            Refresh();
            // A refusal that leaves the model in Editing keeps the dialog open for another try;
            // any other state ends it as rejected.
            if (model.CurrentState() != SaveTraceModel::State::Editing)
                QDialog::reject();
            return;
        }
        if (model.CurrentState() == SaveTraceModel::State::Done) {
            QDialog::accept();
            return;
        }
        Refresh();
        // The timer starts before the direct Tick(), which saves waiting 500 ms for the first
        // step. Tick() may already finish and stop the timer; started afterwards, it would keep
        // running behind a closed dialog.
        timer.start();
        Tick();
    }
}

// There are three outcomes: done closes as accepted, no longer writing without being done closes
// as rejected, and otherwise the timer calls again.
void CSaveTraceDialog::Tick() {
    doc.TakeNotices();
    const bool done = model.Tick();
    Refresh();
    if (done) {
        timer.stop();
        QDialog::accept();
    } else if (!model.IsWriting()) {
        timer.stop();
        QDialog::reject();
    }
}

// Stops the timer first so that no further step follows the cancel.
void CSaveTraceDialog::reject() {
    timer.stop();
    if (model.IsWriting())
        model.Cancel();
    QDialog::reject();
}

} // namespace trace::ui
