#pragma once

#include "display/MinMaxGraphModel.h"

#include <QWidget>

namespace display::ui {

// "Min/Max/Average Graph": per item a bar from the smallest to the largest reading with a mark at the
// average, over every reading handed to it since it was reset.
class MinMaxGraphWnd : public QWidget {
    Q_OBJECT
public:
    explicit MinMaxGraphWnd(QWidget* parent = nullptr);

    void SetScale(std::int32_t min, std::int32_t step, std::int32_t count, const std::string& label);
    void ResetItems();
    void EnableItem(int item) { model.EnableItem(item); }
    void SetItemColor(int item, std::uint32_t colorRef) { model.SetItemColor(item, colorRef); }
    void AddReading(const std::array<std::int32_t, MinMaxGraphModel::kItems>& reading);

    const MinMaxGraphModel& Model() const { return model; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MinMaxGraphModel model;
    int labelWidth = 0;
};

} // namespace display::ui
