#include "app/uMain.h"

#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <QUndoStack>

#include "app/application.h"
#include "app/command_output.h"
#include "app/document.h"
#include "app/file_dialog.h"
#include "app/file_drop.h"
#include "app/file_identity.h"
#include "app/grid_cells.h"
#include "app/grid_change.h"
#include "app/memo.h"
#include "app/memo_clear.h"
#include "app/menu_focus.h"
#include "app/message_box.h"
#include "app/profile_window.h"
#include "app/qt_text.h"
#include "app/questions.h"
#include "app/rate_dialog.h"
#include "app/repeat_box.h"
#include "app/screen_fit.h"
#include "app/session_end.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/undo_typing_first.h"
#include "calc/all_rates.h"
#include "calc/appraisal.h"
#include "calc/commands.h"
#include "calc/mirr.h"
#include "calc/pv_at.h"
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
// The least client area a screen too small for the layout leaves the window: the repeat
// box and button and a few lines of the log.
constexpr QSize kLeastClient(kRepeatButtonPlace.right() + 1, 200);

constexpr std::u16string_view kFileFilter = u"tab separated values|*.tsv";

}  // namespace

TForm1* Form1 = nullptr;

TForm1::TForm1(const numtext::TFormatSettings& settings, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      document_(std::make_unique<Document>(
          [this] {
              setWindowTitle(document_->Title(kCaption));
              setWindowModified(document_->Changed());
          },
          [this] { return CurrentQuestions().AskClose(this); },
          [this] { RunGuarded([this] { menSaveClick(this); }); })) {
    setWindowTitle(ToQString(kCaption));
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
    StringGrid1->ShowNumbersBy(settings_);  // numbers right-aligned, as in a spreadsheet

    MainMenu1 = new QMenuBar(this);
    MakeMenus();
    SaveDialog1 = new FileDialog(FileDialog::Kind::kSave, this);
    OpenDialog1 = new FileDialog(FileDialog::Kind::kOpen, this);

    Memo1 = new Memo(client);
    Memo1->setGeometry(kMemoLeft, kMemoTop, kMemoWidth, kClientHeight - kMemoTop);
    output_ = std::make_unique<CommandOutput>(Memo1->Lines(), *StringGrid1);

    ebRepeat = new RepeatBox(client);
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
    // On a screen too small for the layout, within the screen, the log as high as the window.
    KeepWithinScreen(*this, *Memo1, kLeastClient);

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

    connect(btRepeat, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btRepeatClick(btRepeat); }); });
    // Enter in the repeat box runs Repeat, as the button beside it does.
    connect(ebRepeat, &QLineEdit::returnPressed, this,
            [this] { RunGuarded([this] { btRepeatClick(ebRepeat); }); });

    RunGuarded([this] { FormCreate(this); });

    // The history starts after the fresh table is made: that table is the starting one.
    StringGrid1->SetHistory([this](GridChange* step) { document_->Record(step); });
    UndoTypingFirst(Memo1);
    UndoTypingFirst(ebRepeat);
    // The desktop's log-out asks as closing the window does.
    AnswerSessionEnd(
        this, [this](const std::function<bool()>& may_ask) { return LetSessionEnd(may_ask); });
    AcceptFileDrops(this, {Memo1->viewport(), ebRepeat}, [this](const std::u16string& name) {
        OpenFile(name);
        activateWindow();
    });
}

void TForm1::MakeMenus() {
    // Access keys on the bar and on every item, the captions' text as it is. Each menu's
    // items are made in its own Make...Items.
    MenuItem1 = MainMenu1->addMenu(QStringLiteral("&File"));
    menEdit = MainMenu1->addMenu(QStringLiteral("&Edit"));
    menCalc = MainMenu1->addMenu(QStringLiteral("&Calculate"));
    menClear = MainMenu1->addMenu(QStringLiteral("C&lear"));
    MakeFileItems();
    MakeEditItems();
    MakeCalculateItems();
    MakeClearItems();
    KeepFocusAroundMenus(this, MainMenu1, StringGrid1);
    // F10 opens the first menu, as on other Linux desktops; the arrows go on from there.
    auto* open_bar = new QAction(this);
    open_bar->setShortcut(Qt::Key_F10);
    addAction(open_bar);
    connect(open_bar, &QAction::triggered, this,
            [this] { MainMenu1->setActiveAction(MenuItem1->menuAction()); });
}

void TForm1::MakeFileItems() {
    menLoad = MenuItem1->addAction(QStringLiteral("&Load"));
    menLoad->setShortcut(QKeySequence::Open);
    menSave = MenuItem1->addAction(QStringLiteral("&Save"));
    menSave->setShortcut(QKeySequence::Save);
    ConnectAction(menLoad, &TForm1::menLoadClick);
    ConnectAction(menSave, &TForm1::menSaveClick);
    MenuItem1->addSeparator();
    menQuit = MenuItem1->addAction(QStringLiteral("&Quit"));
    menQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    ConnectAction(menQuit, &TForm1::menQuitClick);
}

void TForm1::MakeEditItems() {
    menUndo = document_->History().createUndoAction(this, QStringLiteral("&Undo"));
    menUndo->setShortcuts(QKeySequence::Undo);
    menRedo = document_->History().createRedoAction(this, QStringLiteral("&Redo"));
    menRedo->setShortcuts(RedoKeys());
    menEdit->addAction(menUndo);
    menEdit->addAction(menRedo);
    menEdit->addSeparator();

    const StringGrid::EditActions& edit = StringGrid1->Actions();
    menCut = edit.cut;
    menCopy = edit.copy;
    menPaste = edit.paste;
    menDelete = edit.del;
    menSelectAll = edit.select_all;
    menEdit->addActions({menCut, menCopy, menPaste, menDelete});
    menEdit->addSeparator();
    menEdit->addAction(menSelectAll);
}

void TForm1::MakeCalculateItems() {
    menPV = menCalc->addAction(QStringLiteral("&Present Value"));
    menRR = menCalc->addAction(QStringLiteral("&Rate of Return"));
    ConnectAction(menPV, &TForm1::menPVClick);
    ConnectAction(menRR, &TForm1::menRRClick);

    // Beyond the two calculations: the answers korveline-batch also gives.
    menCalc->addSeparator();
    menPVAt = menCalc->addAction(QStringLiteral("Present Value &at Rate…"));
    menAllRates = menCalc->addAction(QStringLiteral("&Every Rate of Return"));
    menMIRR = menCalc->addAction(QStringLiteral("&Modified Rate of Return…"));
    menAppraise = menCalc->addAction(QStringLiteral("Apprai&sal at Rate…"));
    ConnectAction(menPVAt, &TForm1::menPVAtClick);
    ConnectAction(menAllRates, &TForm1::menAllRatesClick);
    ConnectAction(menMIRR, &TForm1::menMIRRClick);
    ConnectAction(menAppraise, &TForm1::menAppraiseClick);
    menCalc->addSeparator();
    menProfile = menCalc->addAction(QStringLiteral("Pr&ofile"));
    ConnectAction(menProfile, &TForm1::menProfileClick);
    RateDialog1 = new RateDialog(u"Present Value at Rate", {{u"&Rate (%):", u"Rate in per cent"}},
                                 settings_, this);
    MirrDialog1 = new RateDialog(
        u"Modified Rate of Return",
        {{u"&Finance rate (%):", u"Finance rate in per cent, for the negative amounts"},
         {u"R&einvestment rate (%):", u"Reinvestment rate in per cent, for the positive amounts"}},
        settings_, this);
    AppraisalDialog1 = new RateDialog(u"Appraisal at Rate", {{u"&Rate (%):", u"Rate in per cent"}},
                                      settings_, this);
}

void TForm1::MakeClearItems() {
    menClrMemo = menClear->addAction(QStringLiteral("Clear &Memo"));
    menuClearTable = menClear->addAction(QStringLiteral("Clear &Table"));
    ConnectAction(menClrMemo, &TForm1::menClrMemoClick);
    ConnectAction(menuClearTable, &TForm1::menuClearTableClick);
}

TForm1::~TForm1() {
    // The grid and the log outlive these members: nothing more goes to the history.
    StringGrid1->SetHistory({});
}

void TForm1::menSaveClick(QObject* /*sender*/) {
    SaveDialog1->SetFilter(kFileFilter);
    if (!SaveDialog1->Execute()) {
        return;
    }
    // The dialog takes an existing name without asking; a file other than the table's own
    // is replaced only when the person says so.
    const std::u16string name = SaveDialog1->FileName();
    if (document_->WouldReplaceAnother(IsExistingFile(name),
                                       IsSameFile(name, document_->FileName()))
        && !CurrentQuestions().AskReplace(this, name)) {
        return;
    }
    table::SaveCashFlowFile(GridCells(*StringGrid1), name);
    document_->MarkSaved(name);
}

void TForm1::menLoadClick(QObject* /*sender*/) {
    OpenDialog1->SetFilter(kFileFilter);
    if (!OpenDialog1->Execute()) {
        return;
    }
    LoadChosenFile(false);
}

void TForm1::OpenFile(std::u16string_view file_name) {
    OpenDialog1->SetFileName(file_name);
    RunGuarded([this] { LoadChosenFile(false); });
}

void TForm1::OpenStartFile(std::u16string_view file_name) {
    OpenDialog1->SetFileName(file_name);
    RunGuarded([this] { LoadChosenFile(true); });
}

void TForm1::LoadChosenFile(bool starting) {
    GridCells cells(*StringGrid1);
    const std::u16string name = OpenDialog1->FileName();
    const auto load = [&] { table::LoadCashFlowFile(cells, name, ShowMessage); };
    const auto record_load = [&] { StringGrid1->RecordChange(QStringLiteral("Load"), load); };
    if (starting) {
        document_->StartFrom(name, load, record_load);
    } else {
        document_->RecordLoad(name, record_load);
    }
}

void TForm1::FormCreate(QObject* /*sender*/) {
    menuClearTableClick(this);
}

void TForm1::menClrMemoClick(QObject* /*sender*/) {
    if (Memo1->Lines().Text().isEmpty()) {
        return;
    }
    document_->Record(new MemoClear(Memo1->Lines()));
}

void TForm1::menPVClick(QObject* /*sender*/) {
    calc::PresentValueTable(GridCells(*StringGrid1), settings_, output_->Messages(),
                            output_->Lines());
}

void TForm1::menRRClick(QObject* /*sender*/) {
    calc::RateOfReturn(GridCells(*StringGrid1), settings_, output_->Messages(), output_->Lines());
}

void TForm1::menPVAtClick(QObject* /*sender*/) {
    if (!CurrentQuestions().ChooseRates(*RateDialog1)) {
        return;
    }
    calc::PresentValueAtRate(GridCells(*StringGrid1), RateDialog1->Texts()[0], settings_,
                             output_->Messages(), output_->Lines());
}

void TForm1::menAllRatesClick(QObject* /*sender*/) {
    calc::AllRatesCommand(GridCells(*StringGrid1), settings_, output_->Messages(),
                          output_->Lines());
}

void TForm1::menMIRRClick(QObject* /*sender*/) {
    if (!CurrentQuestions().ChooseRates(*MirrDialog1)) {
        return;
    }
    calc::ModifiedRateOfReturn(GridCells(*StringGrid1), MirrDialog1->Texts()[0],
                               MirrDialog1->Texts()[1], settings_, output_->Messages(),
                               output_->Lines());
}

void TForm1::menAppraiseClick(QObject* /*sender*/) {
    if (!CurrentQuestions().ChooseRates(*AppraisalDialog1)) {
        return;
    }
    calc::AppraisalAtRate(GridCells(*StringGrid1), AppraisalDialog1->Texts()[0], settings_,
                          output_->Messages(), output_->Lines());
}

void TForm1::menProfileClick(QObject* /*sender*/) {
    if (Profile1 == nullptr) {
        Profile1 = new ProfileWindow(*StringGrid1, settings_, this);
        Profile1->PlaceBeside(*this);  // on the screen, beside the table where it fits
        // Quit, Save, Load, Undo and Redo by their keys from the picture too.
        Profile1->ShareShortcuts({menQuit, menSave, menLoad, menUndo, menRedo});
    }
    Profile1->show();
    Profile1->raise();
    Profile1->activateWindow();
}

void TForm1::menQuitClick(QObject* /*sender*/) {
    close();
}

void TForm1::menuClearTableClick(QObject* /*sender*/) {
    GridCells cells(*StringGrid1);
    StringGrid1->RecordChange(QStringLiteral("Clear Table"), [&] { table::ClearTable(cells); });
}

void TForm1::btRepeatClick(QObject* /*sender*/) {
    GridCells cells(*StringGrid1);
    StringGrid1->RecordChange(QStringLiteral("Repeat"),
                              [&] { table::RepeatFill(cells, ebRepeat->Text(), settings_); });
}

bool TForm1::LetSessionEnd(const std::function<bool()>& may_ask) {
    return document_->LetSessionEnd(may_ask);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->setAccepted(document_->MayCloseNow());
}

void TForm1::ConnectAction(QAction* action, Handler handler) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
        // The command sees the cell as typed, and the edit ends, as in a spreadsheet.
        StringGrid1->CloseEditor();
        RunGuarded([&] { (this->*handler)(action); });
    });
}

}  // namespace korveline::app
