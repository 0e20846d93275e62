#include "stimulus/ui/CStimulusView.h"

#include "display/ui/PatternPane.h"
#include "stimulus/ui/CStimulusConditionDialog.h"
#include "trace/ui/COccurrenceCountDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace stimulus::ui {

namespace {

QScrollArea* Scrolled(QWidget* pane, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    pane->resize(pane->sizeHint());
    scroll->setWidget(pane);
    scroll->setMinimumHeight(std::min(pane->height() + 24, 260));
    return scroll;
}

} // namespace

CStimulusView::CStimulusView(CStimulusDoc& document, const StimulusWindowServices& windowServices,
                             QWidget* parent)
    : QWidget(parent), doc(document), services(windowServices) {
    askOccurs = [this](long current) -> std::optional<long> {
        trace::ui::COccurrenceCountDialog dialog(current, kMaxStimulusOccurs, services.messages, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Value();
    };
    askAction = [this](const StimulusAction& current) -> std::optional<StimulusAction> {
        CStimulusConditionDialog dialog(current, services.messages, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Action();
    };

    auto* layout = new QVBoxLayout(this);
    auto* control = new QGroupBox("Stimulus Control", this);
    auto* grid = new QGridLayout(control);
    grid->setVerticalSpacing(1);
    const char* titles[] = {"IF", "OCCURS", "THEN", "ELSE", "STIMULUS"};
    for (int level = 0; level < kStimulusLevels; ++level) {
        grid->addWidget(new QLabel(QString("SL%1:").arg(level + 1), control), level, 0);
        for (int column = 0; column < 5; ++column) {
            grid->addWidget(new QLabel(titles[column], control), level, 1 + 2 * column, Qt::AlignRight);
            auto* button = new QPushButton(control);
            button->setMinimumWidth(column == kThen || column == kElse ? 150 : 70);
            buttons[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)] = button;
            grid->addWidget(button, level, 2 + 2 * column);
        }
        auto& row = buttons[static_cast<std::size_t>(level)];
        auto* ifMenu = new QMenu(row[kIf]);
        ifMenu->addAction("None", this,
                          [this, level] { doc.SetIfCondition(level, trace::EventExpression::None()); });
        for (int e = 1; e <= doc.EventCount(); ++e)
            ifMenu->addAction(QString("E%1").arg(e), this, [this, level, e] {
                trace::EventExpression condition;
                condition.SetToken(trace::EventExpression::kSlots - 1, e);
                doc.SetIfCondition(level, condition);
            });
        ifMenu->addAction("All", this,
                          [this, level] { doc.SetIfCondition(level, trace::EventExpression::All()); });
        row[kIf]->setMenu(ifMenu);
        auto* stimulusMenu = new QMenu(row[kStimulus]);
        for (int n = 0; n <= kStimulusPatterns; ++n)
            stimulusMenu->addAction(QString::fromStdString(StimulusNumberText(n)), this,
                                    [this, level, n] { doc.SetStimulusNumber(level, n); });
        row[kStimulus]->setMenu(stimulusMenu);
        connect(row[kOccurs], &QPushButton::clicked, this, [this, level] { EditOccurs(level); });
        connect(row[kThen], &QPushButton::clicked, this, [this, level] { EditAction(level, true); });
        connect(row[kElse], &QPushButton::clicked, this, [this, level] { EditAction(level, false); });
    }
    // The rows keep their natural width; what is left goes to the right of them.
    grid->setColumnStretch(11, 1);
    layout->addWidget(control);

    display::ui::SignalMenu::Context menu;
    menu.catalogs = &services.catalogs;
    menu.messages = &services.messages;
    auto addGrid = [&](signals::SignalList& list, const QString& title, const QString& rows, int words,
                       std::uint32_t samples) {
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        auto* pane = new display::ui::PatternPane(list, title, rows, words, box);
        menu.numSamples = samples;
        pane->SetMenuContext(menu, doc.Board().IsVmeFamily());
        boxLayout->addWidget(Scrolled(pane, box));
        layout->addWidget(box, 1);
        return pane;
    };
    patternGrid = addGrid(doc.Patterns(), "STIMULUS", "S%1:", kStimulusPatterns, kStimulusPatterns);
    eventGrid = addGrid(doc.Events(), "EVENT", "E%1:", doc.EventCount(),
                        static_cast<std::uint32_t>(doc.EventCount()));
    connect(patternGrid, &display::ui::PatternPane::Edited, this, [this] { doc.PatternsEdited(); });
    connect(eventGrid, &display::ui::PatternPane::Edited, this, [this] { doc.EventsEdited(); });

    doc.AddView(*this);
    RefreshAll();
}

QPushButton* CStimulusView::LevelButton(int level, Column column) const {
    return buttons.at(static_cast<std::size_t>(level)).at(static_cast<std::size_t>(column));
}

void CStimulusView::OnUpdate(platform::View*, StimulusHint hint, const StimulusChange& change) {
    switch (hint) {
    case StimulusHint::Level:
        RefreshLevel(change.level);
        break;
    case StimulusHint::Patterns:
        patternGrid->Refresh();
        break;
    case StimulusHint::Events:
        eventGrid->Refresh();
        break;
    case StimulusHint::Everything:
        RefreshAll();
        break;
    }
}

void CStimulusView::RefreshAll() {
    for (int level = 0; level < kStimulusLevels; ++level)
        RefreshLevel(level);
    patternGrid->Refresh();
    eventGrid->Refresh();
}

void CStimulusView::RefreshLevel(int level) {
    if (level < 0 || level >= kStimulusLevels)
        return;
    const trace::TraceLevel& entry = doc.Level(level);
    auto& row = buttons[static_cast<std::size_t>(level)];
    row[kIf]->setText(QString::fromStdString(trace::ExpressionText(entry.ifCondition)));
    row[kOccurs]->setText(QString::number(entry.occurs));
    row[kThen]->setText(QString::fromStdString(StimulusActionText(CStimulusDoc::ThenAction(entry))));
    row[kElse]->setText(QString::fromStdString(StimulusActionText(CStimulusDoc::ElseAction(entry))));
    row[kStimulus]->setText(QString::fromStdString(StimulusNumberText(entry.stimulusNumber)));
}

void CStimulusView::EditOccurs(int level) {
    if (const auto value = askOccurs(static_cast<long>(doc.Level(level).occurs)))
        doc.SetOccurs(level, static_cast<std::uint32_t>(*value));
}

void CStimulusView::EditAction(int level, bool then) {
    const trace::TraceLevel& entry = doc.Level(level);
    const auto chosen = askAction(then ? CStimulusDoc::ThenAction(entry) : CStimulusDoc::ElseAction(entry));
    if (!chosen)
        return;
    if (then)
        doc.SetThenAction(level, *chosen);
    else
        doc.SetElseAction(level, *chosen);
}

} // namespace stimulus::ui
