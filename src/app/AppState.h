#pragma once

namespace app {

// The application's notes between a File > New or Open and the document it creates.
struct AppState {
    int newViewKind = 0;        // trace view kind of the last File > New: 0 waveform, 1 state
    bool newIsRealTime = false; // the trace document being created is the live capture
    bool openAsStateView = false;
    bool stimulusStarted = false;
    void* sourceTraceDocument = nullptr; // a saved trace from which a live window was asked for

    // Cleared before a document file is opened.
    void ClearForOpen() {
        newViewKind = 0;
        newIsRealTime = false;
        openAsStateView = false;
    }
};

inline constexpr int kWaveformView = 0;
inline constexpr int kStateView = 1;

} // namespace app
