#pragma once

namespace analyzer {

// The yes/no questions every other module asks about the attached board, answered from the model, demo
// mode and the bus configuration. Modules ask these, never the model's name.
class BoardCapabilities {
public:
    BoardCapabilities() = default;
    BoardCapabilities(int modelId, bool demoMode, int busMode, int busWidth)
        : modelId(modelId), demoMode(demoMode), busMode(busMode), busWidth(busWidth) {}

    bool IsMerlinClass() const;
    bool IsVmeFamily() const;
    bool IsKestrel() const;
    bool IsKite() const;
    bool IsShrike() const;
    bool IsVsb() const;
    bool IsPciXMode() const;
    bool IsPci32Mode() const;
    bool IsPci64Mode() const;

    int ModelId() const { return modelId; }
    bool DemoMode() const { return demoMode; }
    int BusMode() const { return busMode; }
    int BusWidth() const { return busWidth; }

private:
    int modelId = 0;
    bool demoMode = false;
    int busMode = 0;
    int busWidth = 0;
};

} // namespace analyzer
