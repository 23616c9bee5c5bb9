#include "app/uMain.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>

#include "app/application.h"
#include "app/edit_box.h"
#include "app/file_dialog.h"
#include "app/grid_cells.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "calc/commands.h"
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
constexpr int kMemoLeft = 240;
constexpr int kMemoTop = 40;
constexpr int kMemoWidth = 360;
constexpr QRect kRepeatBoxPlace(240, 8, 100, 22);
constexpr QRect kRepeatButtonPlace(360, 8, 80, 22);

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
    Memo1->setGeometry(kMemoLeft, kMemoTop, kMemoWidth, kClientHeight - kMemoTop);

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
    ebRepeat->setGeometry(kRepeatBoxPlace);
    ebRepeat->SetText(u"10");
    btRepeat = new QPushButton(QStringLiteral("Repeat"), client);
    btRepeat->setGeometry(kRepeatButtonPlace);

    // The window keeps its outer size; the bar takes its height from the client area, and
    // the controls keep their places below it. The memo gives up the bar's height, so its
    // bottom edge, its last line and its scroll bars stay inside the window; from here on
    // it keeps this place and size whatever the window's size.
    setMenuBar(MainMenu1);
    ensurePolished();  // the bar's height depends on the style and the font
    layout()->activate();
    Memo1->resize(kMemoWidth, centralWidget()->height() - kMemoTop);

    // For screen readers: what each control holds. Nothing visible changes.
    StringGrid1->setAccessibleName(QStringLiteral("Cash flows"));
    StringGrid1->setAccessibleDescription(
        QStringLiteral("The cash-flow table: the time in periods and the amount of each flow, "
                       "one flow a row"));
    Memo1->setAccessibleName(QStringLiteral("Results"));
    Memo1->setAccessibleDescription(
        QStringLiteral("The results log: present values and rates of return, newest last"));
    ebRepeat->setAccessibleName(QStringLiteral("Repeat count"));
    ebRepeat->setAccessibleDescription(
        QStringLiteral("How many rows Repeat fills, the selected row included"));
    btRepeat->setAccessibleName(QStringLiteral("Repeat"));
    btRepeat->setAccessibleDescription(
        QStringLiteral("Copies the selected row into the rows below it, one period apart"));
    btRepeat->setAutoDefault(true);  // Enter on the focused button runs it, as Space does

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
    LoadChosenFile();
}

void TForm1::OpenFile(std::u16string_view file_name) {
    OpenDialog1->SetFileName(file_name);
    RunGuarded([this] { LoadChosenFile(); });
}

void TForm1::LoadChosenFile() {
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

void TForm1::AddLine(std::u16string_view line) {
    Memo1->Lines().Add(line);
}

}  // namespace korveline::app
