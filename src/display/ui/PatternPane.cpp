#include "display/ui/PatternPane.h"

#include "display/ui/CValueDialog.h"
#include "signals/CatalogTypes.h"
#include "signals/SignalList.h"
#include "signals/SignalUpdate.h"
#include "signals/ValueText.h"
#include "trace/ListingValue.h"

using trace::ListingColumnTitle;

#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace display::ui {

namespace {

constexpr int kHeader = 18;
constexpr int kRowTop = 19;
constexpr int kRowPitch = 21;

bool ValueDecoded(const signals::SignalDef& s) {
    const int kind = s.Decoded() ? s.Decoded()->decodeKind : 0;
    return kind >= 7 && kind <= 16;
}

} // namespace

void SetPatternValue(signals::SignalList& list, signals::SignalDef& signal, int word, int index) {
    const signals::DecodedSignal* entry = signal.Decoded();
    if (!entry || index < 0 || index >= static_cast<int>(entry->patterns.size()))
        return;
    const auto& bits = entry->patterns[static_cast<std::size_t>(index)].bits;
    const auto w = static_cast<std::uint32_t>(word);
    for (auto& member : list) {
        if (member->dataIndex < 0 || member->dataIndex >= static_cast<int>(bits.size()))
            continue;
        const std::uint8_t b = bits[static_cast<std::size_t>(member->dataIndex)];
        if (b == signals::kNotInPattern || w >= member->NumSamples())
            continue;
        if (!member->HasMask())
            member->CreateMask();
        member->SetDataBit(w, b == signals::kBitOne);
        member->SetMaskBit(w, b != signals::kDontCare);
    }
}

PatternPane::PatternPane(signals::SignalList& list, const QString& label, const QString& rowFormat, int words,
                         QWidget* parent)
    : QWidget(parent), list(list), label(label), rowFormat(rowFormat), words(words) {
    valueFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    valueFont.setPixelSize(11);
    setMinimumHeight(kRowTop + kRowPitch * words + 2);
}

QSize PatternPane::sizeHint() const {
    return {600, kRowTop + kRowPitch * words + 2};
}

std::vector<signals::SignalDef*> PatternPane::Columns() const {
    std::vector<signals::SignalDef*> columns;
    for (auto& s : list)
        if (s->EffectiveWidth() > 0)
            columns.push_back(s.get());
    return columns;
}

int PatternPane::ColumnWidth(const signals::SignalDef& signal) const {
    const QFontMetrics fm(valueFont);
    int chars = 1;
    if (signal.Decoded())
        chars = signal.Decoded()->valueWidth;
    else if (signal.IsStart())
        chars = signals::ValueChars(signal.groupBitCount, signal.radix);
    const int cw = fm.horizontalAdvance('0');
    return std::max(fm.horizontalAdvance(QString::fromStdString(ListingColumnTitle(signal))), chars * cw) +
           2 * cw;
}

QString PatternPane::CellText(const signals::SignalDef& s, int word) const {
    const auto w = static_cast<std::uint32_t>(word);
    if (s.IsStart() && (!s.Decoded() || ValueDecoded(s))) {
        std::vector<std::uint8_t> value(static_cast<std::size_t>(std::max(1, s.GroupBytes())));
        std::vector<std::uint8_t> mask(value.size());
        s.GroupValue(w, value.data());
        s.GroupMaskValue(w, mask.data());
        return QString::fromStdString(signals::ValueText(value.data(), s.groupBitCount, s.radix,
                                                         s.HasGroupMask() ? mask.data() : nullptr));
    }
    if (s.Decoded()) {
        const std::string* name = s.DecodedValue(w);
        return name ? QString::fromStdString(*name) : QString();
    }
    if (w >= s.NumSamples())
        return {};
    if (s.HasMask() && !s.MaskBit(w))
        return "X";
    return s.DataBit(w) ? "1" : "0";
}

void PatternPane::Rebuild() {
    for (auto& s : list)
        if (s->IsStart())
            signals::Group(list, *s);
}

void PatternPane::EditCell(signals::SignalDef& s, int word, int patternIndex) {
    const auto w = static_cast<std::uint32_t>(word);
    if (s.Decoded() && !ValueDecoded(s)) {
        SetPatternValue(list, s, word, patternIndex);
    } else if (s.IsStart()) {
        std::vector<std::uint8_t> value(static_cast<std::size_t>(std::max(1, s.GroupBytes())));
        std::vector<std::uint8_t> mask(value.size());
        s.GroupValue(w, value.data());
        s.GroupMaskValue(w, mask.data());
        if (!CValueDialog::Edit(value, mask, s.groupBitCount, s.radix, this))
            return;
        const std::size_t start = list.IndexOf(&s);
        const std::size_t end = list.GroupEnd(start);
        for (std::size_t i = start, bit = 0; i < end && i < list.Size(); ++i, ++bit) {
            signals::SignalDef& member = list[i];
            if (w >= member.NumSamples())
                continue;
            if (!member.HasMask())
                member.CreateMask();
            member.SetDataBit(w, (value[bit / 8] >> (bit % 8)) & 1);
            member.SetMaskBit(w, (mask[bit / 8] >> (bit % 8)) & 1);
        }
    } else {
        if (w >= s.NumSamples())
            return;
        if (!s.HasMask())
            s.CreateMask();
        // X -> 0 -> 1 -> X
        if (!s.MaskBit(w)) {
            s.SetMaskBit(w, true);
            s.SetDataBit(w, false);
        } else if (!s.DataBit(w)) {
            s.SetDataBit(w, true);
        } else {
            s.SetMaskBit(w, false);
            s.SetDataBit(w, false);
        }
    }
    Rebuild();
    Q_EMIT Edited();
    update();
}

void PatternPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::black);
    p.drawLine(0, kHeader, width(), kHeader);
    p.drawText(QRect(0, 0, labelWidth, kHeader), Qt::AlignCenter, label);
    p.drawLine(labelWidth, 0, labelWidth, height());
    p.setFont(valueFont);
    for (int w = 0; w < words; ++w)
        p.drawText(QRect(0, kRowTop + w * kRowPitch, labelWidth, kRowPitch), Qt::AlignCenter,
                   rowFormat.arg(w + 1));
    int left = labelWidth + 1;
    for (const signals::SignalDef* s : Columns()) {
        const int cw = ColumnWidth(*s);
        p.setPen(Qt::black);
        p.drawText(QRect(left, 0, cw, kHeader), Qt::AlignCenter,
                   QString::fromStdString(ListingColumnTitle(*s)));
        for (int w = 0; w < words; ++w)
            p.drawText(QRect(left, kRowTop + w * kRowPitch, cw, kRowPitch), Qt::AlignCenter, CellText(*s, w));
        left += cw;
        p.drawLine(left, 0, left, height());
        if (left > width())
            break;
    }
}

void PatternPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int x = static_cast<int>(event->position().x());
    const int y = static_cast<int>(event->position().y());
    if (y < kRowTop || x <= labelWidth)
        return;
    const int word = (y - kRowTop) / kRowPitch;
    if (word >= words)
        return;
    int left = labelWidth + 1;
    for (signals::SignalDef* s : Columns()) {
        const int cw = ColumnWidth(*s);
        if (x >= left && x < left + cw) {
            if (s->Decoded() && !ValueDecoded(*s)) {
                QMenu menu(this);
                const auto& patterns = s->Decoded()->patterns;
                const std::string* current = s->DecodedValue(static_cast<std::uint32_t>(word));
                for (std::size_t i = 0; i < patterns.size(); ++i) {
                    QAction* a = menu.addAction(QString::fromStdString(patterns[i].name));
                    a->setData(static_cast<int>(i));
                    a->setCheckable(true);
                    a->setChecked(current && *current == patterns[i].name);
                }
                if (QAction* chosen = menu.exec(event->globalPosition().toPoint()))
                    EditCell(*s, word, chosen->data().toInt());
            } else {
                EditCell(*s, word);
            }
            return;
        }
        left += cw;
    }
}

} // namespace display::ui
