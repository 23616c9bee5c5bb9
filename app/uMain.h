#pragma once

// The main window. Its names (`TForm1`, `Form1`, `StringGrid1`, `Memo1`, `ebRepeat`,
// `menRRClick`, `FormCreate`...) are kept on purpose from the window's original design, so
// that each control and handler is found under the name it was designed with; the code
// around them is named in the house style, and new code does not copy their `T` prefix.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "numtext/format_settings.h"

QT_BEGIN_NAMESPACE
class QAction;
class QCloseEvent;
class QMenu;
class QMenuBar;
class QPushButton;
QT_END_NAMESPACE

namespace korveline::app {

class CommandOutput;
class Document;
class RepeatBox;
class FileDialog;
class Memo;
class ProfileWindow;
class RateDialog;
class StringColumn;
class StringGrid;

/// The main window: the cash-flow table, the results log, the repeat box and button, the
/// menu bar and the two file dialogs. Every command of the program is one of its handlers.
/// The window lays out its controls, routes the menus and keys to the commands, and shows
/// the Document: the table's history, its file and whether it has changed (in the title),
/// which decide whether the window may close. The window owns its components; they live
/// as long as it does.
///
/// Beside the commands: an Edit menu and a history in which every change to the table
/// (typing into a cell, Delete, Cut, Paste, Repeat, Clear Table, Load) and Clear Memo is
/// one step, undone and redone by Edit > Undo and Redo (Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y).
/// While a cell is edited, Edit's items act on the editor's text and every other command
/// first ends the edit, keeping what was typed, however the menu was opened.
class TForm1 : public QMainWindow {
public:
    /// Builds the window hidden from its fixed layout, then runs FormCreate, so the table
    /// is filled before the window is first shown. `settings` are the regional settings
    /// the commands read and write numbers by; the window keeps a copy.
    explicit TForm1(const numtext::TFormatSettings& settings, QWidget* parent = nullptr);

    ~TForm1() override;

    // The components, in the order of the layout.
    StringGrid* StringGrid1 = nullptr;  ///< the cash-flow table, at the left edge
    StringColumn* colTime = nullptr;    ///< column 0, "Time"
    StringColumn* colAmount = nullptr;  ///< column 1, "Amount"
    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuItem1 = nullptr;  ///< "File", access key F
    QMenu* menEdit = nullptr;    ///< "Edit", access key E
    QMenu* menCalc = nullptr;    ///< "Calculate", access key C
    Memo* Memo1 = nullptr;       ///< the results log
    QAction* menLoad = nullptr;
    QAction* menSave = nullptr;
    QAction* menQuit = nullptr;  ///< "Quit", Ctrl+Q
    FileDialog* SaveDialog1 = nullptr;
    FileDialog* OpenDialog1 = nullptr;
    QAction* menPV = nullptr;
    QAction* menRR = nullptr;
    // Beyond the two calculations: the answers korveline-batch also gives.
    QAction* menPVAt = nullptr;         ///< "Present Value at Rate…"
    QAction* menAllRates = nullptr;     ///< "Every Rate of Return"
    QAction* menMIRR = nullptr;         ///< "Modified Rate of Return…"
    QAction* menAppraise = nullptr;     ///< "Appraisal at Rate…"
    QAction* menProfile = nullptr;      ///< "Profile"
    ProfileWindow* Profile1 = nullptr;  ///< the picture beside the table, made when first asked
    RateDialog* RateDialog1 = nullptr;  ///< asks Present Value at Rate's rate
    RateDialog* MirrDialog1 = nullptr;  ///< asks the finance and the reinvestment rate
    RateDialog* AppraisalDialog1 = nullptr;  ///< asks Appraisal at Rate's rate
    QMenu* menClear = nullptr;               ///< "Clear", access key L
    QAction* menClrMemo = nullptr;
    QAction* menuClearTable = nullptr;
    RepeatBox* ebRepeat = nullptr;    ///< the repeat count, "10" at first; Enter runs Repeat
    QPushButton* btRepeat = nullptr;  ///< "Repeat"

    // Edit's items, in the menu's order. Cut, Copy, Paste, Delete and Select All are the
    // grid's (StringGrid::Actions).
    QAction* menUndo = nullptr;       ///< "Undo <step>", Ctrl+Z; greyed when nothing to undo
    QAction* menRedo = nullptr;       ///< "Redo <step>", Ctrl+Shift+Z and Ctrl+Y
    QAction* menCut = nullptr;        ///< Ctrl+X: copies, then empties the selected cells
    QAction* menCopy = nullptr;       ///< Ctrl+C
    QAction* menPaste = nullptr;      ///< Ctrl+V
    QAction* menDelete = nullptr;     ///< Delete: empties the selected cells
    QAction* menSelectAll = nullptr;  ///< Ctrl+A

    // The commands. Each runs inside the top-level error display; `sender` is the object
    // that raised the event and is not used.

    /// File > Save (Ctrl+S): asks for a file name and writes the complete rows to it; once
    /// written, the table counts as unchanged and the title names the file.
    void menSaveClick(QObject* sender);

    /// File > Load (Ctrl+O): asks for a file name and reads the table from it, one step of
    /// the history (with the file's name); once read, the table counts as unchanged and the
    /// title names the file.
    void menLoadClick(QObject* sender);

    /// File > Quit (Ctrl+Q): closes the window as its close box does, asking first about
    /// unsaved changes.
    void menQuitClick(QObject* sender);

    /// The window's creation: Clear Table, the starting table.
    void FormCreate(QObject* sender);

    /// Clear > Clear Memo: empties the results log, one step of the history (a log already
    /// empty: no step).
    void menClrMemoClick(QObject* sender);

    /// Calculate > Present Value: 31 lines, the present value at 0 % to 30 %. After a bad
    /// cell's message, that cell is made current, selected and scrolled into view.
    void menPVClick(QObject* sender);

    /// Calculate > Rate of Return: one line, the rate of return or "Failed to converge"; a
    /// bad cell as for Present Value.
    void menRRClick(QObject* sender);

    /// Calculate > Present Value at Rate…: asks for a rate in per cent; one line, the
    /// present value at it.
    void menPVAtClick(QObject* sender);

    /// Calculate > Every Rate of Return: the lines of korveline-batch's rates.
    void menAllRatesClick(QObject* sender);

    /// Calculate > Modified Rate of Return…: asks for the finance and the reinvestment
    /// rate; one line, the modified rate of return.
    void menMIRRClick(QObject* sender);

    /// Calculate > Appraisal at Rate…: asks for a rate in per cent; the lines of
    /// korveline-batch's appraise (present value, future value, profitability index,
    /// payback, discounted payback).
    void menAppraiseClick(QObject* sender);

    /// Calculate > Profile: shows the window of the present value against the rate beside
    /// the main window (not modal), which follows the table from then on.
    void menProfileClick(QObject* sender);

    /// Clear > Clear Table: row r gets the time "r" and an empty amount; one step of the
    /// history.
    void menuClearTableClick(QObject* sender);

    /// Repeat: copies the selected row into the rows below, one period apart, as many
    /// rows in all as the repeat box says; one step of the history.
    void btRepeatClick(QObject* sender);

    /// Loads `file_name` as File > Load does after its dialog, with the same messages,
    /// inside the top-level error display; the load dialog then starts from that name.
    /// For a file dropped on the window.
    void OpenFile(std::u16string_view file_name);

    /// Loads `file_name` as OpenFile does, as the window's starting table: not a step of
    /// the history, and unchanged. For the file named on the command line.
    void OpenStartFile(std::u16string_view file_name);

    /// The desktop's log-out (Qt's session manager's commitDataRequest): with changes, and
    /// `may_ask()` true, asks as closing does and gives false when the log-out is to be
    /// cancelled; a close that follows with nothing changed meanwhile asks nothing more.
    /// `may_ask` is called only when there are changes to ask about.
    bool LetSessionEnd(const std::function<bool()>& may_ask);

    /// The table's history, file name and saved state.
    Document& Doc() { return *document_; }

    /// The caption the window starts with and keeps after the file's name.
    static constexpr std::u16string_view kCaption = u"KORVELINE  Rate of Return calculator";

protected:
    /// Closing with changes asks first (the close question); a refusal keeps the window
    /// open.
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TForm1::*)(QObject* sender);

    /// Runs `handler` whenever `action` is triggered, inside the top-level error display,
    /// after ending an open cell edit.
    void ConnectAction(QAction* action, Handler handler);

    /// The menu bar and its menus, each menu's items made in one place.
    void MakeMenus();
    void MakeFileItems();
    void MakeEditItems();
    void MakeCalculateItems();
    void MakeClearItems();

    /// Loads the file named in OpenDialog1: as a step of the history, or, `starting`, as
    /// the starting table (Document::StartFrom).
    void LoadChosenFile(bool starting);

    numtext::TFormatSettings settings_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<CommandOutput> output_;
};

/// The one main window, made by Application::Run.
extern TForm1* Form1;

}  // namespace korveline::app
