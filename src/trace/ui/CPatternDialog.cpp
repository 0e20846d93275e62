/*
 * Edits a signal pattern in a scrolling grid. The grid works on the caller's own list, so changes
 * land there at once and OK has nothing to copy back. A copy taken at construction is what Cancel
 * restores. SetMenuContext is a separate step for the caller, after construction.
 */
#include "trace/ui/CPatternDialog.h"

#include "display/ui/PatternPane.h"
#include "signals/SignalUpdate.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace trace::ui {

CPatternDialog::CPatternDialog(Kind kind, signals::SignalList& pattern, QWidget* parent)
    : QDialog(parent), pattern(pattern), backup(pattern),
      pane(new display::ui::PatternPane(pattern, "", "", 1, this)) {
    setWindowTitle(kind == Kind::Search ? "Search Pattern" : "Filter Pattern");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("Condition", this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* scroll = new QScrollArea(group);
    scroll->setWidget(pane);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->horizontalScrollBar()->setPageStep(std::max(250, scroll->horizontalScrollBar()->pageStep()));
    // A scroll area does not resize its widget by default, so the grid must be given its full size
    // here. The minimum height below builds on it: with the vertical bar off, a grid 80 high and a
    // bar 16 high need 80 + 16 + 4 = 100.
    pane->resize(pane->sizeHint());
    scroll->setMinimumHeight(pane->height() + scroll->horizontalScrollBar()->sizeHint().height() + 4);
    groupLayout->addWidget(scroll);
    layout->addWidget(group);
    // Both dialogs close with OK or Cancel; Cancel gives back the pattern as it was. The filter's Reset
    // clears the pattern and leaves the dialog open.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (kind == Kind::Filter) {
        QPushButton* reset = buttons->addButton("&Reset", QDialogButtonBox::ResetRole);
        reset->setObjectName("reset");
        connect(reset, &QPushButton::clicked, this, &CPatternDialog::Reset);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPatternDialog::reject);
    layout->addWidget(buttons);
    resize(720, 160);
}

void CPatternDialog::SetMenuContext(signals::SignalCatalogs* catalogs, platform::MessageSink* messages,
                                    bool vmeBoard) {
    display::ui::SignalMenu::Context context;
    context.catalogs = catalogs;
    context.messages = messages;
    // The first signal stands for the whole list; an empty list has no element 0 to ask, so it
    // counts as one sample.
    context.numSamples = pattern.Empty() ? 1 : pattern[0].NumSamples();
    pane->SetMenuContext(context, vmeBoard);
}

// Clears the bits of the whole list before the group and decoder passes, so that neither meets an
// old bit in a signal not yet reached. The backup is not touched, so Cancel after a Reset still
// restores the earlier pattern.
void CPatternDialog::Reset() {
    for (auto& signal : pattern) {
        for (std::uint32_t w = 0; w < signal->NumSamples(); ++w) {
            signal->SetDataBit(w, false);
            if (signal->HasMask())
                signal->SetMaskBit(w, false);
        }
    }
    for (auto& signal : pattern)
        if (signal->IsStart())
            signals::Group(pattern, *signal);
    for (auto& signal : pattern)
        if (signal->IsDecoded()) {
            signals::DecoderPtr decoder = signal->Decoder();
            signals::SignalUpdate::SetDecoded(*signal, std::move(decoder), pattern.Kind());
        }
    pane->Refresh();
}

// Escape and closing the window also come through this override, so they restore the pattern just
// as the Cancel button does.
void CPatternDialog::reject() {
    pattern = backup;
    QDialog::reject();
}

} // namespace trace::ui
