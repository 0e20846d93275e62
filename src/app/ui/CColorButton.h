#pragma once

#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>

namespace app::ui {

// A colour swatch button: the colour filled 5 pixels inside a raised edge (sunken while pressed).
// Clicking it opens the system colour chooser; a confirmed choice becomes its colour.
class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(std::uint32_t colour, QWidget* parent = nullptr);

    std::uint32_t Colour() const { return colour; }
    void SetColour(std::uint32_t value);

    // The colour chooser; tests replace it. Returns nothing when the user cancelled.
    using Chooser = std::function<std::optional<std::uint32_t>(std::uint32_t current, QWidget* parent)>;
    static void SetChooser(Chooser chooser);

    static QColor ToQColor(std::uint32_t colourRef);
    static std::uint32_t FromQColor(const QColor& colour);

Q_SIGNALS:
    void ColourChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();
    std::uint32_t colour;
};

} // namespace app::ui
