#include "trace/ui/CChildFrame.h"

#include "display/ui/StateListPane.h"
#include "link/AnalyzerLink.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/ProfileKeys.h"
#include "shell/ui/HelpPages.h"
#include "shell/ui/ToolIcons.h"
#include "trace/CVantorDoc.h"
#include "trace/SaveTraceModel.h"
#include "trace/TraceSetupFile.h"
#include "trace/TraceSetupTransfer.h"
#include "trace/TraceUpload.h"
#include "trace/ui/CSaveTraceDialog.h"
#include "trace/ui/CTraceSetupDialog.h"
#include "trace/ui/CTraceView.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace trace::ui {

namespace {

// The commands the view runs.
std::optional<CTraceView::Command> ViewCommand(shell::CommandId id) {
    using enum shell::CommandId;
    using Command = CTraceView::Command;
    // Handles, CanRun and Run all rest on this table: an id without a case here is not handled by
    // the window, so a new view command needs its case before a menu can reach it.
    switch (id) {
    case GoToTrigger:
        return Command::Trigger;
    case GoToMarker1:
        return Command::Marker1;
    case GoToMarker2:
        return Command::Marker2;
    case GoToStart:
        return Command::Start;
    case GoToEnd:
        return Command::End;
    case GoToSample:
        return Command::SampleNumber;
    case FindPattern:
        return Command::FindPattern;
    case FindNext:
        return Command::FindNext;
    case FindPrevious:
        return Command::FindPrevious;
    case Filter:
        return Command::Filter;
    case ZoomIn:
        return Command::ZoomIn;
    case ZoomOut:
        return Command::ZoomOut;
    case ZoomToFit:
        return Command::ZoomFit;
    case EditCopy:
        return Command::Copy;
    default:
        return std::nullopt;
    }
}

const QString kHelpPage = "trace-window.html";

QString Css(std::uint32_t bgr) {
    // The colour is packed as 0x00BBGGRR, so red is taken from the low byte: 0x0080FF becomes
    // rgb(255,128,0).
    return QString("background-color: rgb(%1,%2,%3); border: 1px solid gray; padding: 0 4px;")
        .arg(bgr & 0xFF)
        .arg((bgr >> 8) & 0xFF)
        .arg((bgr >> 16) & 0xFF);
}

QLabel* TimeLabel(QWidget* parent, const QString& glyphs) {
    auto* glyph = new QLabel(glyphs, parent);
    glyph->setToolTip(glyphs);
    return glyph;
}

} // namespace

CChildFrame::CChildFrame(CVantorDoc& document, const TraceWindowServices& services, TraceFrameHost& host,
                         TraceViewKind kind, QWidget* parent)
    : DocumentFrame(document, parent), doc(document), services(services), host(host), kind(kind) {
    body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The controls on one line, the position bar across the whole width below them.
    auto* bar = new QWidget(body);
    auto* lines = new QVBoxLayout(bar);
    lines->setContentsMargins(2, 2, 2, 2);
    lines->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    lines->addLayout(row);
    setupList = new QComboBox(bar);
    setupList->setObjectName("setupList");
    setupList->setMinimumWidth(110);
    setupButton = new QPushButton("&Setup", bar);
    startButton = new QPushButton(QString::fromUtf8("\u25B6"), bar);
    startButton->setObjectName("start");
    startButton->setToolTip("Start trace");
    stopButton = new QPushButton(QString::fromUtf8("\u25A0"), bar);
    stopButton->setObjectName("stop");
    stopButton->setToolTip("Stop trace");
    saveButton = new QPushButton(bar);
    saveButton->setIcon(shell::ui::ToolIcon("save"));
    viewSwitchButton = new QPushButton(bar);
    viewSwitchButton->setObjectName("viewSwitch");
    powerZoomButton = new QPushButton(bar);
    powerZoomButton->setIcon(shell::ui::ToolIcon("zoomin"));
    powerZoomButton->setObjectName("powerZoom");
    powerZoomButton->setToolTip("Open the power zoom of this trace");
    // Boards of the Merlin class and the Kestrel capture no power zoom; a saved trace has one only
    // when its file held it.
    powerZoomButton->setEnabled(doc.IsRealTime() ? HasPowerZoom(doc.Context().board)
                                                 : doc.PowerZoomRecords() != nullptr);
    helpButton = new QPushButton("?", bar);
    helpButton->setObjectName("help");
    helpButton->setFixedWidth(24);
    helpButton->setToolTip("Help");
    saveButton->setToolTip("Save the trace as a trace data file");
    for (QPushButton* b : {startButton, stopButton, saveButton, viewSwitchButton, powerZoomButton})
        b->setFixedWidth(28);
    stateLabel = new QLabel(bar);
    stateLabel->setAlignment(Qt::AlignCenter);
    stateLabel->setMinimumWidth(64);
    levelLabel = new QLabel(bar);
    levelLabel->setMinimumWidth(22);
    row->addWidget(setupList);
    row->addWidget(setupButton);
    row->addWidget(startButton);
    row->addWidget(stopButton);
    row->addWidget(saveButton);
    row->addWidget(viewSwitchButton);
    row->addWidget(powerZoomButton);
    row->addWidget(helpButton);
    row->addWidget(stateLabel);
    row->addWidget(levelLabel);
    const QString glyphs[3] = {QString::fromUtf8("\u25A0\u2192\u25B2"), QString::fromUtf8("\u25A0\u2192T"),
                               QString::fromUtf8("\u25B2\u2192T")};
    // Each glyph label stands directly before its field, and the order of the glyphs must match
    // the order in which SetTimes receives its three texts.
    for (int i = 0; i < 3; ++i) {
        row->addWidget(TimeLabel(bar, glyphs[i]));
        timeFields[static_cast<std::size_t>(i)] = new QLabel(bar);
        timeFields[static_cast<std::size_t>(i)]->setMinimumWidth(64);
        timeFields[static_cast<std::size_t>(i)]->setFrameShape(QFrame::Panel);
        timeFields[static_cast<std::size_t>(i)]->setFrameShadow(QFrame::Sunken);
        row->addWidget(timeFields[static_cast<std::size_t>(i)]);
    }
    beforeCounter = new QLabel("0000000", bar);
    afterCounter = new QLabel("0000000", bar);
    for (QLabel* c : {beforeCounter, afterCounter}) {
        // Room for seven digits in the label's own font, plus a margin, so that the bar does not
        // shift while the counts run.
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance("0000000") + 8);
        c->setFrameShape(QFrame::Panel);
        c->setFrameShadow(QFrame::Sunken);
        row->addWidget(c);
    }
    // Last on the line, so that nothing moves when it appears.
    progressLabel = new QLabel(bar);
    progressLabel->setObjectName("progress");
    row->addWidget(progressLabel);
    row->addStretch(1);
    positionBar = new TracePositionBar(bar);
    lines->addWidget(positionBar);
    column->addWidget(bar);

    // The view receives this frame and writes the bar's fields through it, so the bar is built
    // before the view.
    view = new CTraceView(doc, this, services, kind, body);
    column->addWidget(view, 1);
    setWidget(body);
    // Closing destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls are hidden rather than left out because FollowKind, FillSetupList and
    // FollowSetupName write to them for every kind of window. Save stays visible.
    if (kind == TraceViewKind::PowerZoom)
        for (QWidget* w : std::initializer_list<QWidget*>{setupList, setupButton, startButton, stopButton,
                                                          viewSwitchButton, powerZoomButton, helpButton})
            w->hide();
    FollowKind();

    connect(startButton, &QPushButton::clicked, this, &CChildFrame::Start);
    connect(stopButton, &QPushButton::clicked, this, &CChildFrame::Stop);
    connect(setupButton, &QPushButton::clicked, this, &CChildFrame::OpenSetupDialog);
    connect(saveButton, &QPushButton::clicked, this, &CChildFrame::SaveTraceWithDialog);
    connect(helpButton, &QPushButton::clicked, this, [] { shell::ui::ShowHelp(kHelpPage); });
    // `this->host` is the member; plain `host` would name the constructor's parameter, which the
    // lambda does not capture.
    connect(viewSwitchButton, &QPushButton::clicked, this, [this] { this->host.SwitchView(*this); });
    connect(powerZoomButton, &QPushButton::clicked, this, [this] { this->host.OpenPowerZoom(*this); });
    shell::ui::InstallHelpKey(this, kHelpPage);
    // An activated window hands the keys to its view, so that arrows and pages move the trace at once
    // rather than the setup list.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates was, Qt::WindowStates now) {
                if (!(was & Qt::WindowActive) && (now & Qt::WindowActive) && view)
                    view->setFocus(Qt::ActiveWindowFocusReason);
            });
    // QComboBox emits `activated` for a choice by the user, not when code sets the index, so
    // FollowSetupName can select a row without loading a setup.
    connect(setupList, &QComboBox::activated, this, &CChildFrame::ChooseSetupEntry);

    // Level -1 leaves the level field blank, as no capture is running yet.
    SetCaptureState(doc.IsRealTime() ? CaptureDisplayState::Idle : CaptureDisplayState::Saved, -1);
    FillSetupList();
    RebuildTitle();
    const bool powerZoom = kind == TraceViewKind::PowerZoom;
    int w = powerZoom ? 560 : 850;
    // A new window is no wider than its parent: in one 600 pixels wide, the usual 850 shrink to
    // 600.
    if (parent)
        w = std::min(w, parent->width());
    resize(w, powerZoom ? 360 : 480);
}

void CChildFrame::FollowKind() {
    const bool state = kind == TraceViewKind::State;
    // The button shows where a click leads, not what is on display: the listing offers the
    // waveform icon and the other way round.
    viewSwitchButton->setIcon(shell::ui::ToolIcon(state ? "waveform" : "state"));
    viewSwitchButton->setToolTip(state ? "Show the waveform of this trace"
                                       : "Show the state listing of this trace");
}

void CChildFrame::ChangeKind(TraceViewKind next) {
    // A power zoom window keeps its kind for life, and no other window turns into one; the host
    // opens it separately.
    if (next == kind || kind == TraceViewKind::PowerZoom || next == TraceViewKind::PowerZoom)
        return;
    // The middle sample must be read before the old view is deleted. Handing it to the new view
    // keeps the same part of the trace in sight after the switch.
    const std::int32_t middle = view->MiddleSample();
    // Set before FollowKind and RebuildTitle below, which both read the member.
    kind = next;
    auto* fresh = new CTraceView(doc, this, services, kind, body);
    // The layout hands back the item that held the old view; it is ours to delete.
    delete body->layout()->replaceWidget(view, fresh);
    // replaceWidget only exchanges the layout's entry; the old view would otherwise remain as a
    // child of `body`.
    delete view;
    view = fresh;
    view->show();
    view->FirstUpdate();
    view->CenterOn(middle);
    view->UpdatePositionRange();
    // The deleted view may have held the focus, and without this the arrow and page keys would no
    // longer move the trace.
    view->setFocus();
    FollowKind();
    RebuildTitle();
}

CChildFrame::~CChildFrame() {
    // The view lets go of the document before its owner may delete it.
    delete view;
    // The window-state handler, CanRun and Run test `view` before they use it, so it must not keep
    // pointing at the deleted view.
    view = nullptr;
}

bool CChildFrame::Handles(shell::CommandId id) const {
    return ViewCommand(id).has_value() || TraceOutput::Handles(id);
}

bool CChildFrame::CanRun(shell::CommandId id) const {
    if (TraceOutput::Handles(id))
        return view && output.CanRun(*view, id);
    const std::optional<CTraceView::Command> command = ViewCommand(id);
    return command && view && view->CanRun(*command);
}

void CChildFrame::Run(shell::CommandId id) {
    if (TraceOutput::Handles(id)) {
        if (view)
            output.Run(*view, id, windowTitle(), this);
        return;
    }
    if (const std::optional<CTraceView::Command> command = ViewCommand(id); command && view)
        view->Run(*command);
}

void CChildFrame::SetCounters(long before, long after) {
    beforeCounter->setText(QString::fromStdString(CounterText(before)));
    afterCounter->setText(QString::fromStdString(CounterText(after)));
}

void CChildFrame::SetCaptureState(CaptureDisplayState state, int level) {
    // Search and Go to Sample # follow whether a capture is active.
    if (state != captureState)
        StateChanged();
    captureState = state;
    stateLabel->setText(CaptureStateWord(state));
    stateLabel->setStyleSheet(Css(CaptureStateColor(state)));
    // Levels count from 1, so 1 shows "L1", while 0 or a negative level clears the field.
    levelLabel->setText(level > 0 ? QString("L%1").arg(level) : QString());
}

void CChildFrame::SetTimes(const std::string& a, const std::string& b, const std::string& c) {
    timeFields[0]->setText(QString::fromStdString(a));
    timeFields[1]->setText(QString::fromStdString(b));
    timeFields[2]->setText(QString::fromStdString(c));
}

void CChildFrame::SetProgress(const std::string& text) {
    progressLabel->setText(QString::fromStdString(text));
}

void CChildFrame::RebuildTitle() {
    RefreshTitle();
}

QString CChildFrame::FrameTitle() const {
    return QString::fromStdString(
        TraceWindowTitle(kind, TraceDocumentTitle(doc.IsRealTime(), doc.Path()), doc.Description()));
}

void CChildFrame::FillSetupList() {
    // Raised while the rows are replaced, so that ChooseSetupEntry ignores a call made in the
    // meantime and does not load a setup.
    filling = true;
    setupList->clear();
    if (doc.IsRealTime()) {
        // A live document offers the files of the last setup folder in the profile. A saved trace
        // offers one row, the name of the setup it was captured with, and that row has no path.
        entries = SetupListEntries(
            services.profile.GetString(platform::keys::kSetup, platform::keys::kLastSetupDir, ""));
    } else {
        entries = {{doc.SetupName(), {}}};
    }
    // Rows are added in the order of `entries`, so that a row's index is also its index there.
    // ChooseSetupEntry and OpenSetupDialog depend on this.
    for (const SetupListEntry& e : entries)
        setupList->addItem(QString::fromStdString(e.name), QString::fromStdString(e.path));
    filling = false;
    FollowSetupName();
}

void CChildFrame::FollowSetupName() {
    filling = true;
    if (!doc.IsRealTime()) {
        // The single row of a saved trace is rebuilt only when the name has changed.
        if (entries.size() != 1 || entries[0].name != doc.SetupName()) {
            entries = {{doc.SetupName(), {}}};
            setupList->clear();
            setupList->addItem(QString::fromStdString(doc.SetupName()));
        }
        setupList->setCurrentIndex(0);
        filling = false;
        return;
    }
    // Every window of the document shows the same entry, marked while the setup differs from its file.
    const int chosen = trace::ChooseSetupEntry(entries, doc.SetupName());
    const bool edited = doc.IsSetupEdited();
    // Every row is written again, not just the chosen one, so that a " *" left on the row chosen
    // before disappears. Both sizes are checked because the loop indexes the vector and the combo
    // box alike.
    for (int i = 0; i < static_cast<int>(entries.size()) && i < setupList->count(); ++i)
        setupList->setItemText(i, QString::fromStdString(SetupEntryText(
                                      entries[static_cast<std::size_t>(i)].name, i == chosen && edited)));
    setupList->setCurrentIndex(chosen);
    filling = false;
}

void CChildFrame::ChooseSetupEntry(int index) {
    // The list of a saved trace is for display only; choosing from it must not change the setup
    // that belongs to the recorded samples.
    if (filling || index < 0 || index >= static_cast<int>(entries.size()) || !doc.IsRealTime())
        return;
    const SetupListEntry& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.path.empty()) {
        services.profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupFile, entry.path);
        // Copies: choosing refills the list of every window, this one's included.
        const std::string path = entry.path;
        const std::string name = entry.name;
        // The analyzer gets the setup only after the document has accepted the file, so a file
        // that fails to load sends nothing.
        if (doc.ChooseSetupFile(path, name, services.catalogs, services.messages))
            SendTraceSetup(services.link, services.messages, doc.Setup(), doc.Setup().EventCount());
        return;
    }
    // A row without a path is "<New>". The document starts a new setup, and the dialog opens at
    // once so that the user can fill it in.
    doc.ChooseNewSetup(services.catalogs);
    services.profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupFile, "");
    OpenSetupDialog();
}

void CChildFrame::Start() {
    // A saved trace cannot capture. The host is asked for a live window based on this document, in
    // the same kind of view, and nothing is started from here.
    if (!doc.IsRealTime()) {
        host.NewRealTimeFrom(doc, kind);
        return;
    }
    // What the user set up is what runs: the file is read again only when the setup was not edited
    // since it was loaded.
    const bool send = doc.ReadSetupForStart(services.catalogs, services.messages);
    // A capture on a setup that did not arrive would record to whatever the analyzer held before.
    if (send && !SendTraceSetup(services.link, services.messages, doc.Setup(), doc.Setup().EventCount()))
        return;
    // The steps below run only once the setup question is settled: the upload starts the capture,
    // the document notes it, and the bar shows ACTIVE at level L1.
    doc.Upload().StartCapture();
    doc.BeginCapture();
    SetCaptureState(CaptureDisplayState::Active, 1);
    setFocus();
}

void CChildFrame::Stop() {
    // Pressing stop without a pending capture has no effect, so the button needs no disabling.
    if (!doc.IsRealTime() || !doc.CapturePending())
        return;
    // The capture is stopped before the document takes it over.
    doc.Upload().StopCapture();
    doc.TakeOverCapture();
}

void CChildFrame::OpenSetupDialog() {
    const int index = setupList->currentIndex();
    const std::string path = index > 0 && index < static_cast<int>(entries.size())
                                 ? entries[static_cast<std::size_t>(index)].path
                                 : "";
    CTraceSetupDialog dialog(doc, services, path, this);
    connect(&dialog, &CTraceSetupDialog::TryOnSavedTrace, this,
            [this] { host.TryOnSavedTrace(*this, doc.Setup()); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.FileSetup())
        doc.SetSetupOrigin(dialog.Path(), *dialog.FileSetup());
    if (dialog.Modified() && doc.IsRealTime() && !doc.Upload().IsCaptureActive()) {
        doc.SetModified(true);
        SendTraceSetup(services.link, services.messages, doc.Setup(), doc.Setup().EventCount());
        if (!dialog.Path().empty()) {
            const std::string& p = dialog.Path();
            const auto slash = p.find_last_of("/\\");
            services.profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupDir,
                                       slash == std::string::npos ? std::string() : p.substr(0, slash + 1));
            services.profile.SetString(platform::keys::kSetup, platform::keys::kLastSetupFile, p);
        }
        doc.SetSetupName(doc.Setup().Name());
        return;
    }
    // Every window of the document lists LastSetupDir again and marks the entry when edited.
    doc.SetupChanged();
}

bool CChildFrame::SaveTrace(const std::string& path) {
    SaveTraceModel model(SaveTraceInput::ForDocument(doc, path, false, true, false), services.messages);
    if (!model.Ok())
        return false;
    // The first Tick runs at once, so a trace whose samples are all present is written without
    // entering the event loop.
    if (model.IsWriting() && !model.Tick()) {
        // Samples still on their way: the 500 ms timer asks for their blocks until the file is complete.
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(500);
        connect(&tick, &QTimer::timeout, &loop, [&] {
            // The nested loop keeps the window responsive while this method waits. Its lambda
            // holds references to locals, which stay valid because exec returns before they go out
            // of scope.
            doc.TakeNotices();
            if (model.Tick() || !model.IsWriting())
                loop.quit();
            else if (!doc.Upload().IsUploading() && !doc.Upload().IsComplete() && doc.IsRealTime()) {
                model.Cancel();
                loop.quit();
            }
        });
        tick.start();
        loop.exec();
    }
    // The loop ends on success, failure and cancellation alike, and only the model's state tells
    // which it was.
    if (model.CurrentState() != SaveTraceModel::State::Done)
        return false;
    doc.MarkCaptureSaved();
    // A saved trace takes on the new path and title. The live document stays the live one, so it
    // gets no path and keeps the title "New".
    if (!doc.IsRealTime()) {
        doc.SetPath(path);
        doc.SetModified(false);
        RebuildTitle();
    }
    return true;
}

bool CChildFrame::SaveTraceWithDialog() {
    const QString path = QFileDialog::getSaveFileName(this, "Save Trace", QString::fromStdString(doc.Path()),
                                                      "Trace Data (*.tra)");
    if (path.isEmpty())
        return false;
    QString target = path;
    // The suffix is added only when missing, in either case: "run1" becomes "run1.tra", while
    // "RUN1.TRA" stays as typed.
    if (!target.endsWith(".tra", Qt::CaseInsensitive))
        target += ".tra";
    return SaveWithDialog(target.toStdString());
}

bool CChildFrame::SaveWithDialog(const std::string& path) {
    // Here the dialog carries out the writing instead of the loop in SaveTrace. The steps after a
    // success are the same in both methods, so a change to one belongs in the other too.
    CSaveTraceDialog dialog(doc, SaveTraceInput::ForDocument(doc, path, false, true, false),
                            services.messages, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    doc.MarkCaptureSaved();
    if (!doc.IsRealTime()) {
        doc.SetPath(path);
        doc.SetModified(false);
        RebuildTitle();
    }
    return true;
}

bool CChildFrame::SaveDocument(const std::string& path) {
    // File Save writes directly, without the Save Trace dialog, as the path is already known.
    return SaveTrace(path);
}

bool CChildFrame::CanSave() const {
    return !doc.IsRealTime();
}

std::string CChildFrame::SaveQuestionName() const {
    // The question leaves out the State or Waveform word of the window title, because the document
    // is saved and not the view: "Trace - run1 (cold start)".
    return TraceFrameTitle(false, TraceDocumentTitle(doc.IsRealTime(), doc.Path()), doc.Description());
}

bool CChildFrame::SaveForClose() {
    // The live capture and a trace without a file get a name first; a trace read from a file is
    // written back to it.
    if (doc.IsRealTime() || doc.Path().empty())
        return SaveTraceWithDialog();
    // This path asks nothing. Its result, like that of the dialog above, is false when the trace
    // was not written, so a cancelled file choice counts as not saved.
    return SaveTrace(doc.Path());
}

} // namespace trace::ui
