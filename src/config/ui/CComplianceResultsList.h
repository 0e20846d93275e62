#pragma once

#include "config/ComplianceResult.h"

#include <QListWidget>
#include <QStyledItemDelegate>

#include <vector>

namespace config::ui {

// The results list: one line per test, in three columns: the identifier with a period, the
// description word-wrapped, and at the right "Passed ", "Failed(%d) " in red, "Skipped " or nothing.
class CComplianceResultsList : public QListWidget {
    Q_OBJECT
public:
    explicit CComplianceResultsList(QWidget* parent = nullptr);
    void SetResults(const std::vector<ComplianceResult>& results);
    const std::vector<ComplianceResult>& Results() const { return results; }

private:
    std::vector<ComplianceResult> results;
};

// Draws one result line of the list or of a printed page.
class ComplianceResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComplianceResultDelegate(const CComplianceResultsList& list);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The three columns of a line `width` wide in the font `metrics` measures.
    static QRect LabelColumn(const QRect& line, const QFontMetrics& metrics);
    static QRect DescriptionColumn(const QRect& line, const QFontMetrics& metrics);
    static QRect ResultColumn(const QRect& line, const QFontMetrics& metrics);

private:
    const CComplianceResultsList& list;
};

} // namespace config::ui
