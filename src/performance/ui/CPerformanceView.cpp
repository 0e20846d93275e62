#include "performance/ui/CPerformanceView.h"

#include "display/ui/MinMaxGraphWnd.h"
#include "display/ui/TimeGraphWnd.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"

#include <QFileDialog>
#include <QPainter>

namespace performance::ui {

namespace {

constexpr int kRowHeight = 23;

int RowX(int item) {
    return item < 4 ? 50 : 410;
}

int RowY(int item) {
    return 5 + kRowHeight * (item % 4);
}

} // namespace

CPerformanceView::CPerformanceView(CPerformanceDoc& doc, const PerformanceWindowServices& services,
                                   QWidget* parent)
    : QWidget(parent), doc(doc), services(services),
      run(services.link, services.messages, services.clock, doc),
      timeGraph(new display::ui::TimeGraphWnd(this)), minMaxGraph(new display::ui::MinMaxGraphWnd(this)),
      loadButton(new QPushButton("&Load", this)), saveButton(new QPushButton("&Save", this)),
      helpButton(new QPushButton("&Help", this)), closeButton(new QPushButton("&Close", this)) {
    timeGraph->setObjectName("timeGraph");
    minMaxGraph->setObjectName("minMaxGraph");
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        auto* label = new QLineEdit(this);
        label->setReadOnly(true);
        label->setGeometry(RowX(i), RowY(i), 200, 20);
        label->setFocusPolicy(Qt::NoFocus);
        auto* value = new QLineEdit(this);
        value->setReadOnly(true);
        value->setAlignment(Qt::AlignCenter);
        value->setGeometry(RowX(i) + 203, RowY(i), 50, 20);
        value->setFocusPolicy(Qt::NoFocus);
        value->setObjectName(QString("value%1").arg(QChar('A' + i)));
        labels[static_cast<std::size_t>(i)] = label;
        values[static_cast<std::size_t>(i)] = value;
    }
    mode = static_cast<ValueMode>(std::clamp(
        services.profile.GetInt(platform::keys::kDisplay, platform::keys::kPerfValueDisplay, 0), 0, 3));

    askLoadPath = [this] {
        return QFileDialog::getOpenFileName(this, "Open", QString(), "Performance(*.per)");
    };
    askSavePath = [this] {
        return QFileDialog::getSaveFileName(this, "Save As", QString(), "Performance(*.per)");
    };
    connect(loadButton, &QPushButton::clicked, this, [this] {
        const QString path = askLoadPath();
        if (!path.isEmpty())
            LoadFile(path.toStdString());
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        const QString path = askSavePath();
        if (!path.isEmpty())
            SaveFile(path.toStdString());
    });
    connect(helpButton, &QPushButton::clicked, this, [] { shell::ui::ShowHelp(kHelpPage); });
    connect(closeButton, &QPushButton::clicked, this, &CPerformanceView::CloseRequested);

    run.onRunningChanged = [this](bool on) { Q_EMIT RunningChanged(on); };
    run.onStarting = [this] {
        GiveItems();
        follower.Reset();
        ShowValues();
    };
    timeGraph->SetDocument(&doc.Results());
    timeGraph->SetCountListener([this](std::int64_t count) { Q_EMIT CountChanged(count); });
    timeGraph->SetTickListener([this] { TakeReadings(); });

    doc.AddView(*this);
    FullUpdate();
}

CPerformanceView::~CPerformanceView() {
    // The run's own destructor sends the stop without waiting for it: the window is going.
    timeGraph->SetDocument(nullptr);
    timeGraph->SetTickListener({});
    timeGraph->SetCountListener({});
}

void CPerformanceView::OnUpdate(platform::View*, PerformanceHint hint, const PerformanceChange&) {
    if (hint == PerformanceHint::Full)
        FullUpdate();
    else
        RefreshLabels();
}

void CPerformanceView::FullUpdate() {
    RefreshLabels();
    Q_EMIT TitleChanged();
    GiveItems();
    follower.Reset(doc.FirstHeldReading());
    TakeReadings();
}

void CPerformanceView::RefreshLabels() {
    for (int i = 0; i < PerformanceSetup::kItems; ++i)
        labels[static_cast<std::size_t>(i)]->setText(QString::fromStdString(doc.ItemLabel(i)));
    update();
}

void CPerformanceView::GiveItems() {
    const ChartLook look = CPerformanceDoc::LookOf(doc.Setup().chartKind);
    const display::GraphScale& s = look.scale;
    timeGraph->SetScale(s.min, s.step, s.count, s.label);
    minMaxGraph->SetScale(s.min, s.step, s.count, s.label);
    timeGraph->StartAt(doc.FirstHeldReading());
    minMaxGraph->ResetItems();
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        const PerformanceItem& item = doc.Setup().items[static_cast<std::size_t>(i)];
        if (!item.Measured())
            continue;
        timeGraph->EnableItem(i);
        timeGraph->SetItemColor(i, item.color);
        timeGraph->SetItemStyle(i, static_cast<int>(item.lineStyle));
        minMaxGraph->EnableItem(i);
        minMaxGraph->SetItemColor(i, item.color);
    }
}

void CPerformanceView::TakeReadings() {
    if (follower.Follow(doc, [this](const PerformanceResults::Reading& r) { minMaxGraph->AddReading(r); }) >
        0)
        ShowValues();
}

void CPerformanceView::ShowValues() {
    for (int i = 0; i < PerformanceSetup::kItems; ++i)
        values[static_cast<std::size_t>(i)]->setText(QString::fromStdString(follower.BoxText(doc, i, mode)));
}

void CPerformanceView::SetValueMode(ValueMode chosen) {
    mode = chosen;
    services.profile.SetInt(platform::keys::kDisplay, platform::keys::kPerfValueDisplay,
                            static_cast<int>(mode));
    ShowValues();
}

void CPerformanceView::StartMeasurement() {
    run.Start();
}

void CPerformanceView::StopMeasurement() {
    run.Stop();
    TakeReadings();
}

void CPerformanceView::LoadFile(const std::string& path) {
    run.Stop();
    if (!doc.ReadFile(path, services.messages))
        return;
    doc.SetPath(path);
    doc.SetModified(false);
}

void CPerformanceView::SaveFile(const std::string& path) {
    doc.Write(path, services.messages);
}

void CPerformanceView::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    timeGraph->setGeometry(QRect(QPoint(10, 120), QPoint(w / 2 - 15, h - 40)));
    minMaxGraph->setGeometry(QRect(QPoint(w / 2 + 15, 120), QPoint(w - 10, h - 40)));
    const std::pair<QPushButton*, int> slots[] = {
        {loadButton, 0}, {saveButton, 1}, {helpButton, 5}, {closeButton, 6}};
    for (const auto& [button, slot] : slots)
        button->setGeometry(10 + 80 * slot, h - 5 - 25, 70, 25);
}

void CPerformanceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        const QRect square(QPoint(RowX(i) - 40, RowY(i)), QPoint(RowX(i) - 1, RowY(i) + 19));
        p.fillRect(square, display::ui::ColorOfRef(doc.Setup().items[static_cast<std::size_t>(i)].color));
        p.setPen(Qt::white);
        p.drawText(square, Qt::AlignCenter, QString(QChar('A' + i)));
    }
}

} // namespace performance::ui
