#include "app/uMain.h"

#include <optional>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/application.h"
#include "app/controls.h"
#include "app/message_box.h"
#include "calc/commands.h"
#include "calc/present_value.h"
#include "table/cash_flow_file.h"
#include "table/repeat_fill.h"
#include "table/table_ops.h"

namespace korveline::app {
namespace {

// The fixed layout, in logical units from the top-left corner of the client area.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 839;  // before the menu bar takes its height from it
constexpr int kGridWidth = 225;
constexpr int kColumnWidth = 100;
constexpr int kRowCount = 100;
constexpr int kRowHeight = 21;

constexpr std::u16string_view kFileFilter = u"tab separated values|*.tsv";

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(const numtext::TFormatSettings& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("KORVELINE  Rate of Return calculator"));
    move(0, 0);
    resize(kClientWidth, kClientHeight);
    auto* client = new QWidget(this);
    setCentralWidget(client);

    StringGrid1 = new StringGrid(client);
    colTime = new StringColumn(StringGrid1, u"Time", kColumnWidth);
    colAmount = new StringColumn(StringGrid1, u"Amount", kColumnWidth);
    StringGrid1->SetRowHeight(kRowHeight);
    StringGrid1->SetRowCount(kRowCount);
    StringGrid1->AlignLeft(kGridWidth);

    MainMenu1 = new QMenuBar(this);
    MenuItem1 = MainMenu1->addMenu(QStringLiteral("File"));
    menCalc = MainMenu1->addMenu(QStringLiteral("Calculate"));

    Memo1 = new Memo(client);
    Memo1->setGeometry(240, 40, 360, 799);

    menLoad = MenuItem1->addAction(QStringLiteral("Load"));
    menSave = MenuItem1->addAction(QStringLiteral("Save"));
    SaveDialog1 = new FileDialog(FileDialog::Kind::kSave, this);
    OpenDialog1 = new FileDialog(FileDialog::Kind::kOpen, this);
    menPV = menCalc->addAction(QStringLiteral("Present Value"));
    menRR = menCalc->addAction(QStringLiteral("Rate of Return"));
    menClear = MainMenu1->addMenu(QStringLiteral("Clear"));
    menClrMemo = menClear->addAction(QStringLiteral("Clear Memo"));
    menuClearTable = menClear->addAction(QStringLiteral("Clear Table"));

    ebRepeat = new Edit(client);
    ebRepeat->setGeometry(240, 8, 100, 22);
    ebRepeat->SetText(u"10");
    btRepeat = new QPushButton(QStringLiteral("Repeat"), client);
    btRepeat->setGeometry(360, 8, 80, 22);

    // The window keeps its outer size; the bar takes its height from the client area, and
    // the controls keep their places below it.
    setMenuBar(MainMenu1);

    setTabOrder(StringGrid1, Memo1);
    setTabOrder(Memo1, ebRepeat);
    setTabOrder(ebRepeat, btRepeat);

    ConnectAction(menLoad, &TForm1::menLoadClick);
    ConnectAction(menSave, &TForm1::menSaveClick);
    ConnectAction(menPV, &TForm1::menPVClick);
    ConnectAction(menRR, &TForm1::menRRClick);
    ConnectAction(menClrMemo, &TForm1::menClrMemoClick);
    ConnectAction(menuClearTable, &TForm1::menuClearTableClick);
    connect(btRepeat, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btRepeatClick(btRepeat); }); });

    RunGuarded([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::menSaveClick(QObject* /*sender*/) {
    SaveDialog1->SetFilter(kFileFilter);
    if (!SaveDialog1->Execute()) {
        return;
    }
    table::SaveCashFlowFile(GridCells(*StringGrid1), SaveDialog1->FileName());
}

void TForm1::menLoadClick(QObject* /*sender*/) {
    OpenDialog1->SetFilter(kFileFilter);
    if (!OpenDialog1->Execute()) {
        return;
    }
    GridCells cells(*StringGrid1);
    table::LoadCashFlowFile(cells, OpenDialog1->FileName(), ShowMessage);
}

void TForm1::FormCreate(QObject* /*sender*/) {
    menuClearTableClick(this);
}

void TForm1::menClrMemoClick(QObject* /*sender*/) {
    Memo1->Lines().Clear();
}

void TForm1::menPVClick(QObject* /*sender*/) {
    calc::PresentValueTable(GridCells(*StringGrid1), FormatSettings(), ShowMessage,
                            [this](std::u16string_view line) { AddLine(line); });
}

void TForm1::menRRClick(QObject* /*sender*/) {
    calc::RateOfReturn(GridCells(*StringGrid1), FormatSettings(), ShowMessage,
                       [this](std::u16string_view line) { AddLine(line); });
}

void TForm1::menuClearTableClick(QObject* /*sender*/) {
    GridCells cells(*StringGrid1);
    table::ClearTable(cells);
}

void TForm1::btRepeatClick(QObject* /*sender*/) {
    GridCells cells(*StringGrid1);
    table::RepeatFill(cells, ebRepeat->Text(), FormatSettings());
}

void TForm1::ConnectAction(QAction* action, Handler handler) {
    connect(action, &QAction::triggered, this,
            [this, action, handler] { RunGuarded([&] { (this->*handler)(action); }); });
}

std::u16string TForm1::CleanCell(std::u16string_view s) const {
    return table::CleanCell(s);
}

double TForm1::PresentValue(double x, bool& Ok) {
    const GridCells cells(*StringGrid1);
    const std::optional<double> pv = calc::PresentValue(cells, x, FormatSettings(), ShowMessage);
    Ok = pv.has_value();
    return pv.value_or(0.0);
}

void TForm1::AddLine(std::u16string_view line) {
    Memo1->Lines().Add(line);
}

}  // namespace korveline::app
