#include "config/ui/CComplianceChild.h"

#include "config/CompliancePages.h"
#include "config/ui/CComplianceView.h"
#include "shell/ui/HelpPages.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace config::ui {

CComplianceChild::CComplianceChild(CComplianceDoc& doc, const ConfigWindowServices& services, QWidget* parent)
    : DocumentFrame(doc, parent), doc(doc), view(new CComplianceView(doc, services)) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout;
    go = new QPushButton("Go");
    stop = new QPushButton("Stop");
    indicator = new QLabel;
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setFixedWidth(90);
    strip->addWidget(go);
    strip->addWidget(stop);
    strip->addWidget(indicator);
    strip->addStretch();
    layout->addLayout(strip);
    layout->addWidget(view, 1);
    setWidget(body);
    resize(760, 470);
    RefreshTitle();
    shell::ui::InstallHelpKey(this, "compliance.html");
    ShowIndicator(RunIndicator::Idle);
    connect(go, &QPushButton::clicked, view, &CComplianceView::Go);
    connect(stop, &QPushButton::clicked, view, &CComplianceView::StopRun);
    connect(view, &CComplianceView::IndicatorChanged, this,
            [this](RunIndicator value) { ShowIndicator(value); });
    connect(view, &CComplianceView::CloseRequested, this, [this] { close(); });
}

void CComplianceChild::ShowIndicator(RunIndicator value) {
    struct Look {
        const char* text;
        const char* colour;
    };
    const Look looks[] = {{"IDLE", "yellow"}, {"TESTING", "#00c000"}, {"SAVED", "orange"}};
    const Look& look = looks[static_cast<int>(value)];
    indicator->setText(look.text);
    indicator->setStyleSheet(QString("color: black; background: %1; font-weight: bold").arg(look.colour));
    StateChanged();
}

QString CComplianceChild::IndicatorText() const {
    return indicator->text();
}

bool CComplianceChild::Handles(shell::CommandId id) const {
    return id == shell::CommandId::FilePrint || id == shell::CommandId::FilePrintPreview;
}

bool CComplianceChild::CanRun(shell::CommandId id) const {
    return Handles(id) && !doc.Results().empty();
}

void CComplianceChild::Run(shell::CommandId id) {
    if (!Handles(id))
        return;
    QPrinter printer;
    if (id == shell::CommandId::FilePrintPreview) {
        QPrintPreviewDialog preview(&printer, this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* shown) { Print(*shown); });
        preview.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

void CComplianceChild::Print(QPrinter& printer) const {
    QPainter p;
    if (!p.begin(&printer))
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const int linesPerPage = LinesPerPage(printer.pageLayout().orientation() == QPageLayout::Landscape);
    const int lineHeight = std::max(1, area.height() / linesPerPage);
    QFont font("Arial");
    font.setPixelSize(std::max(1, lineHeight * 4 / 5));
    p.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int labelWidth = area.width() / 8;
    const QRect resultColumn(area.right() - metrics.horizontalAdvance("MMMMMMMMMM"), 0,
                             metrics.horizontalAdvance("MMMMMMMMMM"), lineHeight);
    const int descriptionWidth = std::max(10, resultColumn.left() - labelWidth);
    const auto& results = doc.Results();
    std::vector<int> lines;
    for (const ComplianceResult& r : results) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, descriptionWidth, 100000), Qt::TextWordWrap,
                                                  QString::fromStdString(r.description));
        lines.push_back(std::max(1, (needed.height() + lineHeight - 1) / lineHeight));
    }
    // The header takes three lines of each page.
    const std::vector<int> starts = PageStarts(lines, linesPerPage - 3);
    const QString when = QDateTime::currentDateTime().toString(Qt::TextDate);
    for (std::size_t pageIndex = 0; pageIndex < starts.size(); ++pageIndex) {
        if (pageIndex > 0)
            printer.newPage();
        p.drawText(QRect(0, 0, area.width(), lineHeight), Qt::AlignHCenter,
                   QString("Page %1").arg(pageIndex + 1));
        p.drawText(QRect(0, 0, area.width(), lineHeight), Qt::AlignRight, when);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRect(0, lineHeight, area.width(), lineHeight), Qt::AlignHCenter, windowTitle());
        p.setFont(font);
        int y = 3 * lineHeight;
        const int end =
            pageIndex + 1 < starts.size() ? starts[pageIndex + 1] : static_cast<int>(results.size());
        for (int i = starts[pageIndex]; i < end; ++i) {
            const ComplianceResult& r = results[static_cast<std::size_t>(i)];
            const int height = lines[static_cast<std::size_t>(i)] * lineHeight;
            p.setPen(Qt::black);
            p.drawText(QRect(0, y, labelWidth, lineHeight), Qt::AlignLeft, QString::fromStdString(r.Label()));
            p.drawText(QRect(labelWidth, y, descriptionWidth, height), Qt::TextWordWrap,
                       QString::fromStdString(r.description));
            p.setPen(r.Alarming() ? Qt::red : Qt::black);
            p.drawText(QRect(resultColumn.left(), y, resultColumn.width(), lineHeight), Qt::AlignRight,
                       QString::fromStdString(r.ResultText()));
            y += height;
        }
    }
    p.end();
}

} // namespace config::ui
