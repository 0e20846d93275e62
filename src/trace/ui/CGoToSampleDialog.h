#pragma once

#include <QDialog>
#include <QLineEdit>

#include <cstdint>

namespace trace::ui {

// "Go to Sample": asks for a signed sample number.
class CGoToSampleDialog : public QDialog {
    Q_OBJECT
public:
    explicit CGoToSampleDialog(QWidget* parent = nullptr);

    std::int32_t Number() const;
    QLineEdit* Edit() const { return edit; }

private:
    QLineEdit* edit;
};

} // namespace trace::ui
