#include "exerciser/DataFile.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace exerciser {

std::vector<std::uint8_t> DataFile::Parse(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    bool inToken = false;
    unsigned value = 0;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            const unsigned digit =
                std::isdigit(static_cast<unsigned char>(c))
                    ? static_cast<unsigned>(c - '0')
                    : static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
            value = (value << 4 | digit) & 0xFF;
            inToken = true;
        } else if (inToken) {
            bytes.push_back(static_cast<std::uint8_t>(value));
            inToken = false;
            value = 0;
        }
    }
    if (inToken)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

bool DataFile::Load(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = Parse(text.str());
    return true;
}

bool DataFile::Exists(const std::filesystem::path& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

DataFile::~DataFile() {
    Close();
}

bool DataFile::Create(const std::filesystem::path& path) {
    Close();
    file = std::fopen(path.c_str(), "w");
    return file != nullptr;
}

void DataFile::WriteLine(const std::uint8_t* bytes, std::size_t count) {
    if (!file)
        return;
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(file, "%02x ", bytes[i]);
    std::fputc('\n', file);
}

void DataFile::Close() {
    if (file)
        std::fclose(file);
    file = nullptr;
}

} // namespace exerciser
