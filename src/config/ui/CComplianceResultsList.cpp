#include "config/ui/CComplianceResultsList.h"

#include <QPainter>

namespace config::ui {

CComplianceResultsList::CComplianceResultsList(QWidget* parent) : QListWidget(parent) {
    QFont font("Arial");
    font.setPixelSize(14);
    setFont(font);
    setItemDelegate(new ComplianceResultDelegate(*this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
}

void CComplianceResultsList::SetResults(const std::vector<ComplianceResult>& shown) {
    results = shown;
    while (count() > static_cast<int>(results.size()))
        delete takeItem(count() - 1);
    for (int i = 0; i < static_cast<int>(results.size()); ++i) {
        const ComplianceResult& r = results[static_cast<std::size_t>(i)];
        const QString text = QString::fromStdString(r.Label() + "\t" + r.description + "\t" + r.ResultText());
        if (i < count())
            item(i)->setText(text);
        else
            addItem(text);
    }
    doItemsLayout();
}

ComplianceResultDelegate::ComplianceResultDelegate(const CComplianceResultsList& list)
    : QStyledItemDelegate(const_cast<CComplianceResultsList*>(&list)), list(list) {}

QRect ComplianceResultDelegate::LabelColumn(const QRect& line, const QFontMetrics& metrics) {
    return {line.left(), line.top(), metrics.horizontalAdvance("MMMMM"), line.height()};
}

QRect ComplianceResultDelegate::ResultColumn(const QRect& line, const QFontMetrics& metrics) {
    const int width = metrics.horizontalAdvance("MMMMMMMMMM");
    return {line.right() - width, line.top(), width, line.height()};
}

QRect ComplianceResultDelegate::DescriptionColumn(const QRect& line, const QFontMetrics& metrics) {
    const QRect label = LabelColumn(line, metrics), result = ResultColumn(line, metrics);
    return {label.right() + 1, line.top(), std::max(20, result.left() - label.right() - 1), line.height()};
}

void ComplianceResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= list.Results().size())
        return;
    const ComplianceResult& r = list.Results()[row];
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight().color().lighter(170));
    const QFontMetrics metrics(option.font);
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    painter->drawText(LabelColumn(option.rect, metrics), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(r.Label()));
    const QRect description = DescriptionColumn(option.rect, metrics);
    const QString text = QString::fromStdString(r.description);
    const QRect needed = metrics.boundingRect(description, Qt::TextWordWrap, text);
    painter->drawText(description, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      needed.height() > description.height()
                          ? metrics.elidedText(text, Qt::ElideRight, description.width())
                          : text);
    painter->setPen(r.Alarming() ? Qt::red : Qt::black);
    painter->drawText(ResultColumn(option.rect, metrics), Qt::AlignRight | Qt::AlignTop,
                      QString::fromStdString(r.ResultText()));
    painter->restore();
}

QSize ComplianceResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto row = static_cast<std::size_t>(index.row());
    const QFontMetrics metrics(option.font);
    const int width = std::max(300, list.viewport()->width());
    if (row >= list.Results().size())
        return {width, metrics.height()};
    const QRect line(0, 0, width, 10000);
    const QRect needed = metrics.boundingRect(DescriptionColumn(line, metrics), Qt::TextWordWrap,
                                              QString::fromStdString(list.Results()[row].description));
    return {width, std::max(metrics.height(), needed.height()) + 2};
}

} // namespace config::ui
