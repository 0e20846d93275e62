#pragma once

#include <filesystem>
#include <vector>

namespace platform {

// The first of `folders` that holds a regular file `name`, as that file's path; empty when none does.
// Every lookup of a file the program reads but does not own goes through here.
std::filesystem::path FindFile(const std::vector<std::filesystem::path>& folders,
                               const std::filesystem::path& name);

// Where the program finds the files it only reads. Data files (demo traces, colour files, name maps,
// the compliance checklist) are looked up in the start-up working directory first, so that a user's own
// copy wins, then in the program's data folders; the help pages only in the program's docs folders.
// A program run from its build tree uses the source tree's data/ and docs/ (and the data the build
// makes, in the build tree's data/), before the installed
// <prefix>/share/quillon/data and docs beside the program's bin/.
class DataFolders {
public:
    // The source and build tree the program was built from, as the build recorded them.
    struct BuildTree {
        std::filesystem::path source;
        std::filesystem::path build;
    };
    static BuildTree ThisBuild();

    DataFolders() = default;
    DataFolders(std::filesystem::path workingDirectory, std::vector<std::filesystem::path> dataFolders,
                std::vector<std::filesystem::path> docFolders);
    // The folders of the program at `executable` started in `workingDirectory`.
    static DataFolders ForProgram(const std::filesystem::path& workingDirectory,
                                  const std::filesystem::path& executable,
                                  const BuildTree& tree = ThisBuild());
    // The running program's own file; empty where the system does not tell.
    static std::filesystem::path RunningExecutable();

    const std::filesystem::path& WorkingDirectory() const { return workingDirectory; }
    // The working directory, then the program's data folders.
    std::vector<std::filesystem::path> DataSearchPath() const;
    const std::vector<std::filesystem::path>& DocFolders() const { return docFolders; }

    std::filesystem::path FindDataFile(const std::filesystem::path& name) const;
    std::filesystem::path FindHelpPage(const std::filesystem::path& name) const;

private:
    std::filesystem::path workingDirectory;
    std::vector<std::filesystem::path> dataFolders;
    std::vector<std::filesystem::path> docFolders;
};

} // namespace platform
