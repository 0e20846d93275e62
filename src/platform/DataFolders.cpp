#include "platform/DataFolders.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Whether `inner` lies inside `outer` (both made absolute and normal, without touching the disk).
bool Inside(const fs::path& inner, const fs::path& outer) {
    // An empty outer path has no components to compare and would otherwise seem to contain
    // everything.
    if (outer.empty() || inner.empty())
        return false;
    const fs::path a = inner.lexically_normal();
    const fs::path b = outer.lexically_normal();
    auto i = a.begin();
    // Whole components are compared, not characters: /build holds /build/bin/app but not
    // /build2/app.
    for (auto o = b.begin(); o != b.end(); ++o, ++i) {
        if (o->empty())
            continue; // the trailing "" of a folder written with a final slash
        if (i == a.end() || *i != *o)
            return false;
    }
    return true;
}

// Resolves links in the part of the path that exists, so both sides of the Inside test are spelled
// alike; on an error the path stays as given.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p : c;
}

} // namespace

fs::path FindFile(const std::vector<fs::path>& folders, const fs::path& name) {
    if (name.empty())
        return {};
    for (const fs::path& folder : folders) {
        if (folder.empty())
            continue;
        // An absolute name replaces the folder in this join, so it is tested as it stands.
        const fs::path candidate = folder / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

DataFolders::DataFolders(fs::path workingDirectory, std::vector<fs::path> dataFolders,
                         std::vector<fs::path> docFolders)
    : workingDirectory(std::move(workingDirectory)), dataFolders(std::move(dataFolders)),
      docFolders(std::move(docFolders)) {}

DataFolders::BuildTree DataFolders::ThisBuild() {
#if defined(QUILLON_SOURCE_TREE) && defined(QUILLON_BUILD_TREE)
    return {QUILLON_SOURCE_TREE, QUILLON_BUILD_TREE};
#else
    return {};
#endif
}

DataFolders DataFolders::ForProgram(const fs::path& workingDirectory, const fs::path& executable,
                                    const BuildTree& tree) {
    std::vector<fs::path> data;
    std::vector<fs::path> docs;
    const fs::path program = Canonical(executable);
    if (!program.empty() && Inside(program, Canonical(tree.build))) {
        data.push_back(tree.source / "data");
        // What the build makes from the system's files (the PCI name maps).
        data.push_back(tree.build / "data");
        docs.push_back(tree.source / "docs");
    }
    if (!program.empty()) {
        const fs::path share = program.parent_path().parent_path() / "share" / "quillon";
        data.push_back(share / "data");
        docs.push_back(share / "docs");
    }
    return DataFolders(workingDirectory, std::move(data), std::move(docs));
}

fs::path DataFolders::RunningExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

std::vector<fs::path> DataFolders::DataSearchPath() const {
    std::vector<fs::path> path;
    if (!workingDirectory.empty())
        path.push_back(workingDirectory);
    path.insert(path.end(), dataFolders.begin(), dataFolders.end());
    return path;
}

fs::path DataFolders::FindDataFile(const fs::path& name) const {
    return FindFile(DataSearchPath(), name);
}

fs::path DataFolders::FindHelpPage(const fs::path& name) const {
    return FindFile(docFolders, name);
}

} // namespace platform
