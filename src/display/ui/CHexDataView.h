#pragma once

#include <QListWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace display::ui {

// A hexadecimal dump of a byte buffer owned by the caller: 1000 lines, each with its address, the hex
// pairs and the printable characters. Only the lines on screen are formatted.
class CHexDataView : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kLineCount = 1000;
    static constexpr int kLineHeight = 16;

    explicit CHexDataView(QWidget* parent = nullptr);

    // The buffer stays the owner's; null and 0 empty the view.
    void SetData(const std::uint8_t* bytes, std::uint32_t length);
    void SetAddressOrigin(std::uint32_t address);
    // In demo mode every line shows random bytes, drawn anew at each repaint.
    void SetDemoMode(std::function<bool()> isDemo) { demoMode = std::move(isDemo); }

    int BytesPerLine() const { return bytesPerLine; }
    int CharWidth() const { return charWidth; }
    std::string LineText(int line) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Recompute();

    std::uint32_t addressOrigin = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataLength = 0;
    int bytesPerLine = 0;
    int charWidth = 0;
    std::function<bool()> demoMode;
};

} // namespace display::ui
