#pragma once

// Every section and key of the settings store, in one place.
namespace platform::keys {

inline constexpr const char* kSetup = "Setup";
inline constexpr const char* kDisplay = "Display";
inline constexpr const char* kPrint = "Print";

// Section "Setup": the link and the bus configuration.
inline constexpr const char* kComPort = "ComPort";
inline constexpr const char* kBaudRate = "BaudRate";
inline constexpr const char* kSaveBusConfig = "SaveBusConfig";
inline constexpr const char* kBusMode = "BusMode";
inline constexpr const char* kBusWidth = "BusWidth";
inline constexpr const char* kBusVoltage = "BusVoltage";
inline constexpr const char* kBusFrequency = "BusFrequency";
// The USB analyzer's vendor and product id (defaults in UsbIds.h).
inline constexpr const char* kUsbVendorId = "UsbVendorId";
inline constexpr const char* kUsbProductId = "UsbProductId";
// The network port last entered in the Setup dialog (rfc2217://HOST:PORT).
inline constexpr const char* kNetworkPort = "NetworkPort";

// Section "Setup": windows and file dialogs.
inline constexpr const char* kNewTraceWindow = "NewTraceWindow";
inline constexpr const char* kLastSetupDir = "LastSetupDir";
inline constexpr const char* kLastSetupFile = "LastSetupFile";
inline constexpr const char* kDownloadFile = "DownloadFile";
inline constexpr const char* kLastMasterDataFile = "LastMasterDataFile";
inline constexpr const char* kLastTargetDataFile = "LastTargetDataFile";
// The main window's place and size when it last closed (its client area, in screen pixels).
inline constexpr const char* kMainFrameX = "MainFrameX";
inline constexpr const char* kMainFrameY = "MainFrameY";
inline constexpr const char* kMainFrameWidth = "MainFrameWidth";
inline constexpr const char* kMainFrameHeight = "MainFrameHeight";
inline constexpr const char* kMainFrameMaximized = "MainFrameMaximized";

// Section "Display".
inline constexpr const char* kShowTraceStatus = "ShowTraceStatus";
// 1: the waveform's ruler counts samples instead of showing times.
inline constexpr const char* kRulerSampleNumbers = "RulerSampleNumbers";
// Section "Display": the colours (0x00BBGGRR) of the Display Properties sheet.
inline constexpr const char* kStateBackgroundColor = "StateBackgroundColor";
inline constexpr const char* kStateAlternate = "StateAlternate";
inline constexpr const char* kStateAlternateBackgroundColor = "StateAlternateBackgroundColor";
inline constexpr const char* kStateTriggerColor = "StateTriggerColor";
inline constexpr const char* kStateMarker1Color = "StateMarker1Color";
inline constexpr const char* kStateMarker2Color = "StateMarker2Color";
inline constexpr const char* kWaveformBackgroundColor = "WaveformBackgroundColor";
inline constexpr const char* kWaveformAlternate = "WaveformAlternate";
inline constexpr const char* kWaveformAlternateBackgroundColor = "WaveformAlternateBackgroundColor";
inline constexpr const char* kWaveformTriggerColor = "WaveformTriggerColor";
inline constexpr const char* kWaveformMarker1Color = "WaveformMarker1Color";
inline constexpr const char* kWaveformMarker2Color = "WaveformMarker2Color";
inline constexpr const char* kOtherBackgroundColor = "OtherBackgroundColor";
inline constexpr const char* kPerfValueDisplay = "PerfValueDisplay";

// The recent-file list: "File1".."File4".
inline constexpr const char* kRecentFileList = "Recent File List";

// Section "Print".
inline constexpr const char* kScaleWidthToPage = "ScaleWidthToPage";
inline constexpr const char* kScaleHeightToPage = "ScaleHeightToPage";

// Defaults used in more than one place.
inline constexpr const char* kDefaultComPort = "USB";
inline constexpr int kDefaultBaudRate = 57600;

} // namespace platform::keys
