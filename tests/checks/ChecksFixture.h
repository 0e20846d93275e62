#pragma once

#include "link/BoardModel.h"
#include "link/LinkFixture.h"
#include "sim/SimAnomalyDetection.h"
#include "sim/SimBackplane.h"
#include "sim/StandardBoard.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace checkstest {

// A link to a standard simulated board whose clock is the test's fake one, and a folder for files.
class ChecksFixture : public linktest::LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("quillon-checks-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        link->Close();
        std::filesystem::remove_all(folder);
    }

    void Connect(const std::string& model = "Osprey") {
        ConnectPacket(sim::SimBoardConfig::ForModel(model), &fakeClock);
        sim::EquipStandardBoard(*board);
        detection = board->Find<sim::SimAnomalyDetection>();
        backplane = board->Find<sim::SimBackplane>();
    }

    static analyzer::BoardCapabilities Board(int model, int busMode = 0) {
        return analyzer::BoardCapabilities(model, false, busMode, 0);
    }

    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path folder;
    sim::SimAnomalyDetection* detection = nullptr;
    sim::SimBackplane* backplane = nullptr;
};

} // namespace checkstest
