#pragma once

#include "signals/CatalogTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace signals {

// The two colour files that carry the default colour of every catalog entry from one run to the next.
// Each line holds an entry's name, one blank and its colour in lowercase hexadecimal ("TIME ff00").
inline constexpr const char* kBusSignalColourFile = "BusSignalColors.dat";
inline constexpr const char* kDecodedSignalColourFile = "DecodedSignalColors.dat";

// The colour file `fileName` in `folder`.
std::filesystem::path ColourFilePath(const std::string& folder, const char* fileName);

// Applies the file to the catalog. Names are matched without regard to case; the line's last blank- or
// tab-separated field is the colour and the text before it the name, so names may hold blanks. Lines
// that name no entry, or hold no separator, are ignored; a file that cannot be opened changes nothing.
// When several entries share a name, the file's lines for that name apply to them in turn.
void ReadColourFile(std::vector<BusSignal>& catalog, const std::filesystem::path& fileName);
void ReadColourFile(std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName);

// Writes one line per entry of the catalog, in catalog order, replacing the whole file. The lines go to a
// temporary file in the same folder that is renamed over the file when complete, so a failed write leaves
// the old file as it was. False when the file could not be written.
bool WriteColourFile(const std::vector<BusSignal>& catalog, const std::filesystem::path& fileName);
bool WriteColourFile(const std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName);

// Gives the first entry named exactly `name` (case-sensitive) the colour and rewrites the file from the
// whole catalog. The colour stays in the catalog even when the file cannot be written. False when the
// file could not be written.
bool SetCatalogColour(std::vector<BusSignal>& catalog, const std::filesystem::path& fileName,
                      const std::string& name, std::uint32_t colour);
bool SetCatalogColour(std::vector<DecodedSignal>& catalog, const std::filesystem::path& fileName,
                      const std::string& name, std::uint32_t colour);

// One line of a colour file split into its name and colour; false for a line without a separator.
bool ParseColourLine(const std::string& line, std::string& name, std::uint32_t& colour);

} // namespace signals
