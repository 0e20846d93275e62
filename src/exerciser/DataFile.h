#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace exerciser {

// The data files (.dat) of the master and the target: hexadecimal byte tokens. Every character that is
// not a hexadecimal digit separates tokens; a token gives one byte, its last two digits. The files a
// read run writes ("%02x " per byte, a line per transfer) read back to the same bytes.
class DataFile {
public:
    // The bytes of a file's text.
    static std::vector<std::uint8_t> Parse(const std::string& text);
    // The bytes of the file at `path`; false when it cannot be opened or read.
    static bool Load(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
    // Whether a file of that name can be opened for reading (the overwrite question).
    static bool Exists(const std::filesystem::path& path);

    // An output file of a read run, created anew; closed when destroyed.
    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool Create(const std::filesystem::path& path);
    bool IsOpen() const { return file != nullptr; }
    // One line of "%02x " per byte.
    void WriteLine(const std::uint8_t* bytes, std::size_t count);
    void Close();

private:
    std::FILE* file = nullptr;
};

} // namespace exerciser
