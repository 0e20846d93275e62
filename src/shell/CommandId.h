#pragma once

namespace shell {

// The program's commands. Those of the main frame's menus and tool bar have fixed ids; a document type
// that brings commands of its own registers them (CommandRegistry::Add) and gets ids from
// FirstRegistered on.
enum class CommandId : int {
    None = 0,
    // File
    FileOpen,
    FileClose,
    FileSave,
    FileSaveAs,
    FilePrint,
    FilePrintPreview,
    FileExportPdf,
    FileExportVcd,
    FileExportCsv,
    FileExit,
    // File > New
    NewState,
    NewWaveform,
    NewUtilization,
    NewTransferRate,
    NewLatency,
    NewBurstDistribution,
    NewStatistics,
    NewMaster,
    NewConfiguration,
    NewStimulus,
    NewTarget,
    NewCompliance,
    NewAnomalyDetection,
    NewBackplaneTest,
    // Edit
    EditCut,
    EditCopy,
    EditPaste,
    DefineSignals,
    DisplayName,
    DisplayMarkers,
    DisplayColors,
    // View
    ViewToolBar,
    ViewStatusBar,
    GoToTrigger,
    GoToMarker1,
    GoToMarker2,
    GoToStart,
    GoToEnd,
    GoToSample,
    ZoomIn,
    ZoomOut,
    ZoomToFit,
    RulerSampleNumbers,
    FindPattern,
    FindNext,
    FindPrevious,
    Filter,
    Compare,
    // Utilities
    BoardSetup,
    BoardInfo,
    DownloadFirmware,
    SerialTest,
    BusConfiguration,
    // Window
    WindowCascade,
    WindowTile,
    // Help
    HelpContents,
    HelpTopic,
    HelpAbout,

    FirstRegistered = 1000,
};

} // namespace shell
