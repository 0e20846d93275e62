#include "shell/StandardCommands.h"

namespace shell {

const std::vector<Command>& StandardCommands() {
    using enum CommandId;
    static const std::vector<Command> commands = {
        {FileOpen, "&Open...", "Open", "open", StandardKey::Open},
        {FileClose, "&Close"},
        {FileSave, "&Save", "Save", "save", StandardKey::Save},
        {FileSaveAs, "Save &As..."},
        {FilePrint, "&Print...", "Print", "print"},
        {FilePrintPreview, "Print Pre&view"},
        {FileExportPdf, "Export as P&DF..."},
        {FileExportVcd, "&VCD..."},
        {FileExportCsv, "&CSV..."},
        {FileExit, "E&xit"},

        {NewState, "&State", "State", "state"},
        {NewWaveform, "&Waveform", "Waveform", "waveform"},
        {NewUtilization, "&Utilization", "Performance", "performance"},
        {NewTransferRate, "&Transfer Rate"},
        {NewLatency, "&Latency"},
        {NewBurstDistribution, "&Burst Distribution"},
        {NewStatistics, "&Statistics"},
        {NewMaster, "&Master", "Master", "master"},
        {NewConfiguration, "&Configuration", "Configuration"},
        {NewStimulus, "&Stimulus", "Stimulus", "stimulus"},
        {NewTarget, "&Target", "Target", "target"},
        {NewCompliance, "Comp&liance Tests", "Compliance Tests", "compliance"},
        {NewAnomalyDetection, "&Anomaly Detection", "Anomaly Detection", "anomaly"},
        {NewBackplaneTest, "&Backplane Test", "Backplane Test", "backplane"},

        {EditCut, "Cu&t", "Cut", "cut"},
        {EditCopy, "&Copy", "Copy", "copy", StandardKey::Copy},
        {EditPaste, "&Paste", "Paste", "paste"},
        {DefineSignals, "&Define Signals"},
        {DisplayName, "&Name"},
        {DisplayMarkers, "&Markers"},
        {DisplayColors, "&Colors"},

        {ViewToolBar, "&Toolbar", {}, {}, StandardKey::None, true},
        {ViewStatusBar, "&Status Bar", {}, {}, StandardKey::None, true},
        {GoToTrigger, "Go to &Trigger", "Jump to Trigger", "trigger"},
        {GoToMarker1, "Go to Marker &1", "Jump to Marker", "marker1"},
        {GoToMarker2, "Go to Marker &2", "Jump to Marker", "marker2"},
        {GoToStart, "Go to &Start", "Jump to Start", "start"},
        {GoToEnd, "Go to &End", "Jump to End", "end"},
        {GoToSample, "Go to &Sample #...", "Go to Sample"},
        {ZoomIn, "Zoom &In", "Zoom In", "zoomin"},
        {ZoomOut, "Zoom &Out", "Zoom Out", "zoomout"},
        {ZoomToFit, "Zoom to &Fit", "Zoom to Fit"},
        {RulerSampleNumbers,
         "Ruler in Sample &Numbers",
         "Waveform ruler in sample numbers instead of times",
         {},
         StandardKey::None,
         true},
        {FindPattern, "&Find Pattern...", "Search Pattern", "find"},
        {FindNext, "Find &Next", "Search Forward", "findnext"},
        {FindPrevious, "Find &Previous", "Search Backward", "findprev"},
        {Filter, "F&ilter...", "Filter", "filter"},
        {Compare, "&Compare...", "Compare", "compare"},

        {BoardSetup, "Board &Setup"},
        {BoardInfo, "Board &Info"},
        {DownloadFirmware, "&Download Firmware"},
        {SerialTest, "Serial &Test"},
        {BusConfiguration, "&Bus Configuration"},

        {WindowCascade, "&Cascade"},
        {WindowTile, "&Tile"},

        {HelpContents, "&Contents", "Help Contents", "help"},
        {HelpTopic, "&Help on This Window", {}, {}, StandardKey::HelpContents},
        {HelpAbout, "&About Quillon!..."},
    };
    return commands;
}

} // namespace shell
