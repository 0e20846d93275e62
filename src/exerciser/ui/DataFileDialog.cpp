#include "exerciser/ui/DataFileDialog.h"

#include <QFileDialog>

namespace exerciser::ui {

QString PickDataFile(QWidget* parent, const QString& caption, const QString& start) {
    QFileDialog dialog(parent, caption, start, "Data Files (*.dat);;All Files (*.*)");
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix("dat");
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace exerciser::ui
