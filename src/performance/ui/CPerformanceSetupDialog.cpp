#include "performance/ui/CPerformanceSetupDialog.h"

#include "display/ValueEditor.h"
#include "display/ui/CValueDialog.h"
#include "display/ui/TimeGraphWnd.h"
#include "performance/PerformanceNames.h"
#include "performance/ui/CPenStyleMenu.h"
#include "platform/Format.h"
#include "platform/MessageSink.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace performance::ui {

namespace {

QString AddressText(std::uint64_t address) {
    return QString::fromStdString(platform::Format("%016llx", static_cast<unsigned long long>(address)));
}

QIcon ColorSwatch(std::uint32_t colorRef) {
    QPixmap picture(24, 12);
    picture.fill(display::ui::ColorOfRef(colorRef));
    return QIcon(picture);
}

} // namespace

CPerformanceSetupDialog::CPerformanceSetupDialog(const PerformanceSetup& setup,
                                                 const analyzer::BoardCapabilities& board,
                                                 const PerformanceSetupFile& files,
                                                 platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), working(setup), board(board), files(files), messages(messages) {
    setWindowTitle("Performance Setup");
    askSetupPath = [this] {
        const QString folder = QString::fromStdString(this->files.PathOf("x").parent_path().string());
        return QFileDialog::getOpenFileName(this, "Open Performance Setup", folder, "Setups (*.psu)");
    };
    askColor = [this](const QColor& initial) { return QColorDialog::getColor(initial, this); };
    askStyle = [this](QWidget* button) {
        CPenStyleMenu menu(this);
        return menu.Choose(button->mapToGlobal(QPoint(0, button->height())));
    };
    askAddress = [this](std::uint64_t& address) {
        std::vector<std::uint8_t> value(8), mask(8, 0xFF);
        for (int b = 0; b < 8; ++b)
            value[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(address >> (8 * b));
        if (!display::ui::CValueDialog::Edit(value, mask, 64, display::kHex, this))
            return false;
        address = 0;
        for (int b = 7; b >= 0; --b)
            address = address << 8 | value[static_cast<std::size_t>(b)];
        return true;
    };
    Build();
    Refresh();
}

void CPerformanceSetupDialog::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Name", this));
    name = new QLineEdit(this);
    name->setObjectName("name");
    top->addWidget(name, 1);
    auto* wizard = new QPushButton("Setup &Wizard", this);
    wizard->setEnabled(false);
    top->addWidget(wizard);
    layout->addLayout(top);
    connect(name, &QLineEdit::textEdited, this, [this] { nameEdited = true; });

    auto* display = new QGroupBox("Display", this);
    auto* displayRow = new QHBoxLayout(display);
    displayRow->addWidget(new QLabel("Update Interval", display));
    interval = new QComboBox(display);
    interval->setObjectName("interval");
    for (int ms : PerformanceNames::Intervals())
        interval->addItem(QString::fromStdString(PerformanceNames::IntervalText(ms)), ms);
    displayRow->addWidget(interval);
    bar = new QRadioButton("&Bar Chart", display);
    pie = new QRadioButton("&Pie Chart", display);
    grid = new QCheckBox("&Grid", display);
    displayRow->addWidget(bar);
    displayRow->addWidget(pie);
    displayRow->addWidget(grid);
    displayRow->addStretch(1);
    layout->addWidget(display);

    auto* items = new QGroupBox("Select Items", this);
    auto* table = new QGridLayout(items);
    const char* const heads[] = {"", "Item", "Cycle", "Address Range", "", "", "Color", "Style"};
    for (int c = 0; c < 8; ++c)
        table->addWidget(new QLabel(heads[c], items), 0, c);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        Row& row = rows[static_cast<std::size_t>(i)];
        table->addWidget(new QLabel(QString(QChar('A' + i)), items), i + 1, 0);
        row.type = new QComboBox(items);
        for (const std::string& type : PerformanceNames::TypeNames(working.chartKind))
            row.type->addItem(QString::fromStdString(type));
        row.cycle = new QComboBox(items);
        for (const auto& cycle : PerformanceNames::OfferedCycles(board))
            row.cycle->addItem(QString::fromStdString(cycle.name), cycle.index);
        row.low = new QPushButton(items);
        row.high = new QPushButton(items);
        for (QPushButton* b : {row.low, row.high}) {
            b->setFont(fixed);
            b->setMinimumWidth(140);
        }
        row.color = new QPushButton(items);
        row.style = new QPushButton(items);
        row.style->setIconSize(QSize(40, 15));
        table->addWidget(row.type, i + 1, 1);
        table->addWidget(row.cycle, i + 1, 2);
        table->addWidget(row.low, i + 1, 3);
        table->addWidget(new QLabel("-", items), i + 1, 4);
        table->addWidget(row.high, i + 1, 5);
        table->addWidget(row.color, i + 1, 6);
        table->addWidget(row.style, i + 1, 7);
        connect(row.type, &QComboBox::currentIndexChanged, this, [this, i](int type) {
            if (type >= 0)
                working.items[static_cast<std::size_t>(i)].type = static_cast<std::uint32_t>(type);
            RefreshAddresses(i);
        });
        connect(row.low, &QPushButton::clicked, this, [this, i] { EditAddress(i, false); });
        connect(row.high, &QPushButton::clicked, this, [this, i] { EditAddress(i, true); });
        connect(row.color, &QPushButton::clicked, this, [this, i] {
            PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
            const QColor chosen = askColor(display::ui::ColorOfRef(item.color));
            if (!chosen.isValid())
                return;
            item.color = static_cast<std::uint32_t>(chosen.red()) |
                         static_cast<std::uint32_t>(chosen.green()) << 8 |
                         static_cast<std::uint32_t>(chosen.blue()) << 16;
            RefreshLook(i);
        });
        connect(row.style, &QPushButton::clicked, this, [this, i] {
            const int style = askStyle(rows[static_cast<std::size_t>(i)].style);
            if (style < 0)
                return;
            working.items[static_cast<std::size_t>(i)].lineStyle = static_cast<std::uint32_t>(style);
            RefreshLook(i);
        });
    }
    layout->addWidget(items);

    auto* buttons = new QHBoxLayout;
    loadButton = new QPushButton("&Load", this);
    saveButton = new QPushButton("&Save", this);
    clearButton = new QPushButton("&Clear", this);
    auto* help = new QPushButton("&Help", this);
    help->setEnabled(false);
    for (QPushButton* b : {loadButton, saveButton, clearButton, help})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addWidget(box);
    layout->addLayout(buttons);
    connect(loadButton, &QPushButton::clicked, this, &CPerformanceSetupDialog::Load);
    connect(saveButton, &QPushButton::clicked, this, &CPerformanceSetupDialog::Save);
    connect(clearButton, &QPushButton::clicked, this, &CPerformanceSetupDialog::Clear);
    connect(box, &QDialogButtonBox::accepted, this, &CPerformanceSetupDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CPerformanceSetupDialog::reject);
}

void CPerformanceSetupDialog::Refresh() {
    name->setText(working.setupName == "<New>" ? QString() : QString::fromStdString(working.setupName));
    interval->setCurrentIndex(interval->findData(working.updateInterval));
    (working.pieChart ? pie : bar)->setChecked(true);
    grid->setChecked(working.grid);
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        Row& row = rows[static_cast<std::size_t>(i)];
        const PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
        {
            const QSignalBlocker block(row.type);
            row.type->setCurrentIndex(
                static_cast<int>(item.type) < row.type->count() ? static_cast<int>(item.type) : -1);
        }
        row.cycle->setCurrentIndex(row.cycle->findData(static_cast<int>(item.cycle)));
        RefreshAddresses(i);
        RefreshLook(i);
    }
}

void CPerformanceSetupDialog::RefreshAddresses(int i) {
    Row& row = rows[static_cast<std::size_t>(i)];
    const PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
    const bool shown = row.type->currentIndex() > 0;
    row.low->setText(shown ? AddressText(item.lowAddress) : QString());
    row.high->setText(shown ? AddressText(item.highAddress) : QString());
}

void CPerformanceSetupDialog::RefreshLook(int i) {
    Row& row = rows[static_cast<std::size_t>(i)];
    const PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
    row.color->setIcon(ColorSwatch(item.color));
    row.style->setIcon(CPenStyleMenu::StyleIcon(static_cast<int>(item.lineStyle), item.color));
}

void CPerformanceSetupDialog::EditAddress(int i, bool high) {
    Row& row = rows[static_cast<std::size_t>(i)];
    if ((high ? row.high : row.low)->text().isEmpty())
        return;
    PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
    std::uint64_t address = high ? item.highAddress : item.lowAddress;
    if (!askAddress(address))
        return;
    (high ? item.highAddress : item.lowAddress) = address;
    RefreshAddresses(i);
}

void CPerformanceSetupDialog::TakeControls() {
    working.setupName = name->text().toStdString();
    if (interval->currentIndex() >= 0)
        working.updateInterval = interval->currentData().toInt();
    working.pieChart = pie->isChecked();
    working.grid = grid->isChecked();
    for (int i = 0; i < PerformanceSetup::kItems; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        PerformanceItem& item = working.items[static_cast<std::size_t>(i)];
        if (row.type->currentIndex() >= 0)
            item.type = static_cast<std::uint32_t>(row.type->currentIndex());
        if (row.cycle->currentIndex() >= 0)
            item.cycle = static_cast<std::uint32_t>(row.cycle->currentData().toInt());
    }
}

bool CPerformanceSetupDialog::LoadSetup(const std::string& setupName) {
    const std::string keep = working.setupName;
    if (!files.Load(working, setupName, messages))
        return false;
    working.setupName = keep;
    Refresh();
    return true;
}

void CPerformanceSetupDialog::Load() {
    const QString path = askSetupPath();
    if (path.isEmpty())
        return;
    // Setups are always read from the working directory, by name.
    const std::string chosen = QFileInfo(path).completeBaseName().toStdString();
    if (files.Load(working, chosen, messages)) {
        working.setupName = chosen;
        nameEdited = false;
    } else {
        messages.Show(platform::Format("Error loading performance setup %s.", chosen.c_str()));
    }
    Refresh();
}

void CPerformanceSetupDialog::Save() {
    const std::string setupName = name->text().toStdString();
    switch (CheckSetupSave(setupName, nameEdited, files.Exists(setupName))) {
    case SetupSaveCheck::NeedsName:
        messages.Show("Please enter a name for this setup before saving.");
        name->setFocus();
        return;
    case SetupSaveCheck::AskOverwrite:
        if (!messages.AskYesNo(
                platform::Format("A setup already exists with the name %s. Overwrite?", setupName.c_str())))
            return;
        break;
    case SetupSaveCheck::Save:
        break;
    }
    TakeControls();
    if (files.Save(working, setupName, messages))
        nameEdited = false;
}

void CPerformanceSetupDialog::Clear() {
    // The chart kind is the window's; only what the dialog shows goes back to its defaults.
    const int kind = working.chartKind;
    working.Reset();
    working.chartKind = kind;
    Refresh();
}

void CPerformanceSetupDialog::accept() {
    TakeControls();
    QDialog::accept();
}

} // namespace performance::ui
