#pragma once

namespace records {

// How a reader reports a file whose header records do not match: expected-value files name the type
// or version they wanted, found-value files name what they found, with the file's kind word.
enum class HeaderCheckStyle { ExpectedValue, FoundValue };

// The identity that a record file carries in its two header records, and how its reader checks it.
struct RecordFileKind {
    const char* typeString;
    HeaderCheckStyle checkStyle;
    const char* kindWord; // word in the found-value messages; empty for expected-value files
};

// Every record file is written and expected at this version.
inline constexpr const char* kRecordFileVersion = "1.0";

inline constexpr RecordFileKind kTraceDataFile{"Trace Data File", HeaderCheckStyle::ExpectedValue, ""};
inline constexpr RecordFileKind kTraceSetupFile{"Trace Setup File", HeaderCheckStyle::ExpectedValue, ""};
inline constexpr RecordFileKind kStimulusFile{"Stimulus File", HeaderCheckStyle::ExpectedValue, ""};
inline constexpr RecordFileKind kMasterFile{"Master File", HeaderCheckStyle::FoundValue, "master"};
inline constexpr RecordFileKind kTargetFile{"Target File", HeaderCheckStyle::FoundValue, "target"};
inline constexpr RecordFileKind kPerformanceFile{"Performance File", HeaderCheckStyle::FoundValue,
                                                 "performance"};
inline constexpr RecordFileKind kComplianceFile{"Compliance File", HeaderCheckStyle::FoundValue,
                                                "compliance"};
// Anomaly detection files share the compliance type string; only their extension and content differ.
inline constexpr RecordFileKind kAnomalyFile{"Compliance File", HeaderCheckStyle::FoundValue, "anomaly"};
inline constexpr RecordFileKind kBackplaneFile{"Backplane Test File", HeaderCheckStyle::FoundValue,
                                               "backplane"};

} // namespace records
