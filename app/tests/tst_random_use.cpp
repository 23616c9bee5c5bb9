// The window under random use: for each of four kinds of settings, a seed and a number
// of steps (fixed ones, unless the environment names others: randomUse_data), each step
// typing a random text into a random cell (through the model or an open cell editor) or
// the repeat box, moving the selection, or choosing a random command. Every message box
// is counted and closed (most through the test's hook, some as the real box, closed by
// a key or its button). After every step the window's invariants are checked, and each
// command's effect is compared with the core run on a copy of the table taken just
// before it. A failure names the seed, the step and its action, and the steps before it;
// the same seed replays the same steps.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/document.h"
#include "app/file_dialog.h"
#include "app/grid_cells.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/qt_text.h"
#include "app/repeat_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "calc/commands.h"
#include "numtext/format_settings.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"
#include "table/repeat_fill.h"
#include "table/table_ops.h"
#include "testing/example_settings.h"

using korveline::app::FileDialog;
using korveline::app::FromQString;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace calc = korveline::calc;
namespace numtext = korveline::numtext;
namespace table = korveline::table;

namespace {

// The row count the window's grid must have. CommonChecks compares the grid with it, and the
// copies, comparisons and expected tables loop over it, so rows run from 0 to 99.
constexpr int kRows = 100;
// The outcome name "Present Value: 31 lines" carries this number as plain text, and randomUse
// looks that name up, so a change here needs the same change in both places.
constexpr int kCommandLines = 31;   // Present Value's lines
constexpr int kDefaultSteps = 500;  // each row's, unless KORVELINE_RANDOM_STEPS says
// Save and Load compare the filter of the shown dialog with this text unit for unit.
const QString kFilter = QStringLiteral("tab separated values|*.tsv");

// Regional settings, built in code so that nothing depends on the machine's locale.
numtext::TFormatSettings Settings(int kind) {
    // `kind` is the index into the `kinds` names in randomUse_data, which label the rows. A case
    // added or moved here has to be added or moved there too; an index above 2 falls to the last
    // settings.
    switch (kind) {
        case 0:
            return korveline::testing::EnUsSettings();
        case 1:
            return korveline::testing::DeDeSettings();
        case 2: {
            // Odd separators, and a symbol, layouts and decimals unlike the others' too.
            numtext::TFormatSettings fs = korveline::testing::OddSettings();
            fs.CurrencyString = u"CHF";
            fs.CurrencyFormat = 2;
            fs.NegCurrFormat = 14;
            fs.CurrencyDecimals = 3;
            return fs;
        }
        default:  // a locale without a decimal separator or grouping
            // With u'\0' as a separator, a string built as one unit of it holds a NUL and is not
            // empty. Number's case 1, for example, then gives the two units NUL and "5", which
            // exercises texts with an embedded NUL as well.
            return {u'\0', u'\0', u"", 1, 5, 0};
    }
}

// Portable across standard libraries: the distributions of <random> are not.
class Rng {
public:
    // The engine's sequence for a given seed is fixed by the C++ standard, so the seed alone
    // decides the draws. Each draw takes one value from it: adding, removing or reordering a draw
    // anywhere in the session changes what the rest of a seed's run does.
    explicit Rng(std::uint64_t seed) : engine_(seed) {}

    // Gives 0 to n - 1. `n` must be greater than zero, as it is the divisor of the remainder.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

    bool OneIn(int n) { return Below(n) == 0; }

    // Both ends are included: Between(2, 20) draws Below(19), which is 0 to 18, and adds 2.
    int Between(int low, int high) { return low + Below(high - low + 1); }

    // The result refers into the caller's array, so it may be used only while that array lives.
    // CellText and RepeatText pick from local arrays and return the text by value, which copies it
    // in time.
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::mt19937_64 engine_;
};

// A text as a failure message shows it: controls, NUL and non-ASCII as \uXXXX, long
// texts cut.
QString Shown(std::u16string_view text) {
    QString out = QStringLiteral("\"");
    // The limit of 60 counts UTF-16 units of the source text, before escaping, so a shown text can
    // be up to six times as long. The total length is added below when something was cut.
    for (std::size_t i = 0; i < text.size() && i < 60; ++i) {
        const char16_t unit = text[i];
        if (unit >= 0x20 && unit < 0x7F) {
            out += QChar(unit);
        } else {
            out += QStringLiteral("\\u%1").arg(int{unit}, 4, 16, QLatin1Char('0'));
        }
    }
    if (text.size() > 60) {
        out += QStringLiteral("...(%1 units)").arg(text.size());
    }
    return out + QLatin1Char('"');
}

// The conversion to UTF-16 units comes first, so lone surrogates and NULs in a QString are shown
// by the same rules as those in a cell text.
QString Shown(const QString& text) {
    return Shown(FromQString(text));
}

QString Shown(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts) {
        out.append(Shown(text));
    }
    return QLatin1Char('[') + out.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// A cell text as the file keeps it: a lone surrogate, which UTF-8 cannot hold, as "?".
std::u16string AsFileKeepsIt(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A high surrogate directly followed by a low one is a valid pair: both units are copied,
        // and ++i steps over the second so that the loop does not judge it as a lone one.
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out += unit;
            out += text[++i];
        } else {
            // Reached by ordinary units and by surrogates without a partner. One unit becomes one
            // unit: "5" followed by a lone low surrogate becomes "5?", and the length stays the
            // same.
            out += high || low ? u'?' : unit;
        }
    }
    return out;
}

// Splitting an empty text would give a list with one empty line. The early empty list makes
// "nothing added to the log" count as zero lines, on which the outcomes in Calculate depend.
QStringList LinesOf(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

using Rows = std::vector<std::array<std::u16string, 2>>;

// What a step must leave as it was.
struct Expect {
    bool table_same = true;  // every cell as before the step (unless a command says)
    bool memo_same = true;
    // Off unless the action asks for it, as several actions move the selection on purpose. It
    // compares the selected row only, not the column.
    bool selection_same = false;
};

// One session of random use of one window.
class RandomSession {
public:
    // `form` is kept by reference and must outlive the session; `fs` is copied. The settings given
    // here must be the ones the window was opened with, because the core's runs use them to
    // predict the window's results.
    RandomSession(TForm1& form, const numtext::TFormatSettings& fs, std::uint64_t seed,
                  const QString& folder)
        : form_(form), grid_(*form.StringGrid1), fs_(fs), rng_(seed), folder_(folder) {
        // The twin folder lies inside the session's folder and is made before the first step, so
        // Save finds it in its listing both before and after a command and does not take it for a
        // leftover.
        twin_folder_ = folder_ + QStringLiteral("/twin");
        QDir().mkpath(twin_folder_);
        // This draws from rng_ and builds a path from folder_, so both must be set by then. Its
        // draws come before those of the first step and are part of what a seed replays.
        WriteHostileFile();
        repeat_text_ = form_.ebRepeat->text();
    }

    // The hooks' side: every message box and every file dialog the window shows.
    void OnMessage(std::u16string_view text);
    // The result answers the dialog: true accepts it with the name set on it, false cancels it.
    bool OnDialog(FileDialog& dialog);
    void CloseModal();

    // One random step; an empty text when every check held.
    QString Step();

    // Holds up to twelve actions, the newest last. When Step returns a failure, the last entry is
    // the failed step's, and randomUse takes it off the end as such.
    const std::deque<QString>& History() const { return history_; }

    // How often each outcome came up, to show what the seed reached.
    const std::map<QString, int>& Outcomes() const { return outcomes_; }

private:
    // Each of these actions draws its own values, notes what it does, does it to the window, and
    // returns an empty text or the first thing found wrong. Those that change the table by typing
    // write the same text into before_, so that the comparison afterwards allows for that cell and
    // no other.
    QString TypeIntoCell();
    QString TypeThroughEditor();
    QString TypeIntoRepeatBox();
    QString MoveSelection();
    QString PresentValue();
    QString RateOfReturn();

    // What a calculation gave: the outcome counted, and whether the window may give it.
    struct Outcome {
        // Serves as the key in outcomes_, so it has to match the names randomUse requires at the
        // end of a run.
        QString name;
        // False fails the step before the lines and boxes are compared with the core's.
        bool allowed;
    };

    using CalcCommand = void (*)(const table::CellTable&, const numtext::TFormatSettings&,
                                 const calc::MessageOut&, const calc::AddLineFn&);

    // A calculation chosen from the Calculate menu, against the core on a copy of the table:
    // `outcome_of` judges the numbers of new log lines and message boxes.
    QString Calculate(const QString& name, QAction* action, CalcCommand command,
                      const std::function<Outcome(qsizetype, qsizetype)>& outcome_of);

    QString ClearMemo();
    QString UndoThenRedo();
    QString ClearTable();
    QString Repeat();
    QString Save();
    QString Load();

    QString CommonChecks();
    QString CheckUnchanged(const Expect& expect);

    // Chooses the action from its menu, by the mouse or through the action itself.
    QString Choose(QAction* action, QMenu* menu);

    // What the core does on a copy of the table, with the message box's texts.
    table::MemoryTable Copy() const;
    QStringList RunCore(const std::function<void(const table::ShowMessageFn&)>& command);

    QString FirstDifference(const table::CellTable& expected) const;
    QStringList TakeBoxes();
    QLineEdit* OpenEditor() const;

    std::u16string CellText(int col);
    std::u16string RepeatText();
    std::u16string Number();
    int RandomRow();

    // Replaces the whole text, so it has to run before Choose, which appends to it. An action
    // should note itself before it can fail; otherwise the failure message has an empty action.
    void Note(const QString& what) { action_ = what; }

    void Count(const QString& outcome) { ++outcomes_[outcome]; }

    void WriteHostileFile();

    TForm1& form_;
    korveline::app::StringGrid& grid_;
    numtext::TFormatSettings fs_;
    Rng rng_;
    QString folder_;
    QString twin_folder_;
    QString hostile_file_;

    QString action_;
    // Step appends one entry at its end, or just before its early return when the window does not
    // become active.
    std::deque<QString> history_;
    QString repeat_text_;  // what the repeat box must hold

    // The state before the step.
    table::MemoryTable before_;
    QString memo_before_;

    QStringList boxes_;        // texts shown in this step and not yet checked, in order
    QStringList step_boxes_;   // every text shown in this step
    bool real_boxes_ = false;  // this step shows the real box, closed by CloseModal
    QStringList real_seen_;    // texts of the real boxes CloseModal closed
    int real_close_way_ = 0;

    // Two levels carry three states: no outer value means that no dialog is expected, an outer
    // value without an inner one means a dialog to be cancelled, and an inner value is the file
    // name to choose.
    std::optional<std::optional<QString>> answer_;  // for the next dialog: a name or cancel
    // Counts the dialogs of the current step, the unexpected ones included; Save and Load require
    // exactly one.
    int dialogs_ = 0;
    FileDialog::Kind dialog_kind_ = FileDialog::Kind::kOpen;
    QString dialog_filter_;

    std::map<QString, Rows> saved_;  // what a load of each file saved so far must give
    std::map<QString, int> outcomes_;
    // The hooks run inside the window's own calls and cannot return a failure to Step. They append
    // here, and CommonChecks reports and empties it. Step does not reset it, so something that
    // went wrong between two steps is still reported.
    QString unexpected_;  // what went wrong outside a step's own checks
};

// --- Random texts -------------------------------------------------------------------------

std::u16string RandomSession::Number() {
    const std::u16string dec(1, fs_.DecimalSeparator);
    const std::u16string whole = FromQString(QString::number(rng_.Between(-250, 250)));
    // Cases 4 and 5 both fall to the default, so a third of these texts are plain whole numbers.
    // The others try a fraction, a separator without digits before it, one without digits after
    // it, and an exponent.
    switch (rng_.Below(6)) {
        case 0:
            return whole + dec + FromQString(QString::number(rng_.Between(0, 99)));
        case 1:
            return dec + u"5";
        case 2:
            return whole + dec;
        case 3:
            return whole + u"E" + FromQString(QString::number(rng_.Between(-3, 3)));
        default:
            return whole;
    }
}

std::u16string RandomSession::CellText(int col) {
    const std::u16string dec(1, fs_.DecimalSeparator);
    // Below(100) gives 0 to 99, so 70 values of 100 take the number branch. The rest pick from the
    // list of odd texts further down, which mixes valid numbers in unusual forms with texts that
    // are none.
    if (rng_.Below(100) < 70) {  // mostly numbers, so that commands get past the parse
        // The two columns get different numbers: times are small, halves or far below zero, while
        // the other column gets Number's values or very large ones.
        if (col == table::kColTime) {
            if (rng_.OneIn(6)) {  // x^-time leaves the double range part way through the rates
                return FromQString(QString::number(-rng_.Between(2700, 6000)));
            }
            if (rng_.OneIn(2)) {  // fractional times
                // One digit, the separator and a 5: under settings with a decimal comma, for
                // example, "4,5".
                return FromQString(QString::number(rng_.Between(0, 9))) + dec + u"5";
            }
            return FromQString(QString::number(rng_.Between(-3, 30)));
        }
        if (rng_.OneIn(8)) {  // near the top of the range: a fault at some growth factor
            const std::u16string big[] = {u"1E308", u"-1E308", u"1" + dec + u"5E308", u"9E307"};
            return rng_.Pick(big);
        }
        return Number();
    }
    const std::u16string thousands(1, fs_.ThousandSeparator);
    // Built by count and value, because a NUL written in a plain literal would end the text when
    // it is converted to a string.
    const std::u16string nul(1, u'\0');
    // The list is built anew on each call, since several entries contain the separators of the
    // session's settings. Where a separator is u'\0', those entries contain a NUL in its place.
    const std::u16string hostile[] = {
        u"",
        u" ",
        u" 12",
        u"12 ",
        u"abc",
        u"1e308",
        u"-1E308",
        u"1.7976931348623157e308",
        u"1e400",
        u"1e-320",
        u"-3000",
        u"3000",
        u"2147483648",
        u"1" + thousands + u"000",
        u"0" + dec + u"5",
        u"-0" + dec + u"25",
        u"1" + dec + u"5" + dec + u"5",
        nul,
        nul + nul,
        nul + u"12",
        u"12" + nul,
        u"\t5",
        u"1\r\n2",
        u"\r",
        u"\x1A",
        u"\x01\x02\x7F",
        u"<b>x</b>",
        u"&amp;",
        u"%s%n%d%m",
        u"\u20AC5",
        u"\u0663",
        u"\uFEFF5",
        u"1\u202F000",
        u"\xD800",
        u"5\xDC00",
        u"\U0001F600",
        u"inf",
        u"NaN",
        u"--5",
        u"+5",
        u"0x10",
        u"1e",
        std::u16string(400, u'9'),
        std::u16string(5000, u'1'),
        u"0" + dec + std::u16string(400, u'0') + u"1",
    };
    return rng_.Pick(hostile);
}

std::u16string RandomSession::RepeatText() {
    // 60 draws of 100 give a count from 2 to 20, so that Repeat often has rows to write. The
    // others try the edges: zero, one, negative numbers, both sides of the upper int limit,
    // blanks, signs, other notations, other digits and no digits at all.
    if (rng_.Below(100) < 60) {
        return FromQString(QString::number(rng_.Between(2, 20)));
    }
    const std::u16string nul(1, u'\0');
    const std::u16string texts[] = {
        u"10",           u"2",          u"1",          u"0",           u"-5",  u"3",
        u"50",           u"2147483647", u"2147483648", u"-2147483648", u"abc", u"",
        u" 3",           u"3 ",         u"+4",         u"0x10",        u"1e2", u"99999999999",
        u"\u0661\u0660", nul + u"5",    u"5" + nul,    u"<b>7</b>",
    };
    return rng_.Pick(texts);
}

int RandomSession::RandomRow() {
    // Of ten draws, seven give one of the first ten rows, two give any row, and one gives one of
    // the last three (97 to 99). Crowding the top lets neighbouring rows fill up and be typed
    // over, and the bottom rows test the table's end.
    const int way = rng_.Below(10);
    if (way < 7) {
        return rng_.Between(0, 9);
    }
    if (way < 9) {
        return rng_.Between(0, kRows - 1);
    }
    return rng_.Between(kRows - 3, kRows - 1);
}

// A file that is no saved table: long lines, controls, invalid UTF-8, and more lines than
// the table has rows.
void RandomSession::WriteHostileFile() {
    QByteArray bytes;
    // The NUL piece is made by count and value, as a plain literal would convert to an empty
    // array.
    const QByteArray pieces[] = {"1",
                                 "\t",
                                 "-100",
                                 "x",
                                 "\r",
                                 "\r\n",
                                 "\n",
                                 "\x1A",
                                 "\xFF\xFE",
                                 "\xC0\xAF",
                                 QByteArray(1, '\0'),
                                 "2,5",
                                 "2.5",
                                 "1e308",
                                 "\xE2\x82\xAC"};
    // 130 lines against the 100 rows of the table. Between(0, 6) also allows a line of no pieces,
    // and pieces with line ends in them add further lines.
    for (int line = 0; line < 130; ++line) {
        const int parts = rng_.Between(0, 6);
        for (int part = 0; part < parts; ++part) {
            const int piece = rng_.Below(static_cast<int>(std::size(pieces)));
            bytes += pieces[piece];
        }
        bytes += "\r\n";
    }
    hostile_file_ = folder_ + QStringLiteral("/hostile.tsv");
    QFile file(hostile_file_);
    // When the file cannot be opened nothing is written and no error is raised here. Load then
    // still compares the window with the core on the same path.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// --- Hooks ----------------------------------------------------------------------------------

void RandomSession::OnMessage(std::u16string_view text) {
    // Two lists, because they are used up differently: a command takes boxes_ to check it, and
    // what is left counts as unexpected, while step_boxes_ keeps every text until Step compares it
    // with what the real boxes showed.
    boxes_.append(ToQString(text));
    step_boxes_.append(ToQString(text));
    if (!real_boxes_) {
        return;
    }
    // The real box, as the program shows it; CloseModal closes it from inside its loop.
    real_close_way_ = rng_.Below(4);
    // The timer has to be started before Tell, which does not come back until its box is closed.
    // It fires inside the box's own event loop, where CloseModal can then work on the open box.
    QTimer::singleShot(0, &form_, [this] { CloseModal(); });
    korveline::app::DialogQuestions().Tell(text);
}

bool RandomSession::OnDialog(FileDialog& dialog) {
    ++dialogs_;
    // Kind and filter are kept for the command to check once the window's handler has returned. A
    // second dialog in the same step overwrites them, which the count in dialogs_ shows.
    dialog_kind_ = dialog.DialogKind();
    dialog_filter_ = ToQString(dialog.Filter());
    if (!answer_) {
        unexpected_ += QStringLiteral("a file dialog nobody expected; ");
        return false;
    }
    // The exchange uses the answer up, so a further dialog in the same step finds none and is
    // reported as unexpected. The star removes the outer optional, which the check above has shown
    // to be set; what remains is a name or a cancel.
    const std::optional<QString> answer = *std::exchange(answer_, std::nullopt);
    if (!answer) {
        return false;
    }
    dialog.SetFileName(FromQString(*answer));
    return true;
}

// Called from two places: the timer that OnMessage starts for a real box, and the steady watch
// timer in randomUse. A call that finds no modal window does nothing, so it does not matter which
// of the two comes first.
void RandomSession::CloseModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    // Anything but a message box, and any message box in a step that should show none, is recorded
    // and closed. Leaving it open would keep the window's call, and with it the test, waiting.
    if (box == nullptr || !real_boxes_) {
        unexpected_ += QStringLiteral("a modal %1 nobody expected; ")
                           .arg(QString::fromLatin1(modal->metaObject()->className()));
        modal->close();
        return;
    }
    // The text is read before the box is closed. Step compares these texts, in order, with those
    // the program passed to the hook.
    real_seen_.append(box->text());
    Count(QStringLiteral("real box closed"));
    if (box->textFormat() != Qt::PlainText) {
        unexpected_ += QStringLiteral("a box not showing plain text; ");
    }
    switch (real_close_way_) {
        case 0:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case 1:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case 2:
            // value(0) gives a null pointer when the box has no buttons, where direct indexing
            // would go out of range. The box then stays visible and is reported below.
            if (QAbstractButton* ok = box->buttons().value(0)) {
                QTest::mouseClick(ok, Qt::LeftButton);
            }
            break;
        default:
            box->close();
            break;
    }
    // The key, click or close has been handled by now, so a box still visible did not react to it.
    // That is recorded as a failure, and the box is then ended directly.
    if (box->isVisible()) {
        unexpected_ +=
            QStringLiteral("the message box stayed open (way %1); ").arg(real_close_way_);
        box->done(0);  // never leave it waiting
    }
}

// --- The step -------------------------------------------------------------------------------

QString RandomSession::Step() {
    // The window manager's part, which the offscreen platform leaves out: when a popup
    // menu or a message box has closed, the main window is made active again, so that
    // keys and focus behave as on a desktop.
    if (!form_.isActiveWindow()) {
        form_.activateWindow();
        QCoreApplication::processEvents();  // mostly enough; no sleep then
        if (!form_.isActiveWindow() && !QTest::qWaitForWindowActive(&form_, 2000)) {
            // randomUse takes the last history entry as the failed action, so this early return
            // must add one as well.
            history_.push_back(QStringLiteral("make the window active"));
            return QStringLiteral("the window could not be made active");
        }
    }
    // The state is taken after the window has been made active and its waiting events have run,
    // and before the action draws or does anything. It is what CheckUnchanged compares with.
    before_ = Copy();
    memo_before_ = form_.Memo1->toPlainText();
    boxes_.clear();
    step_boxes_.clear();
    real_seen_.clear();
    // One step in eight shows the real boxes. In the others the hook records the text and returns
    // at once, which is faster.
    real_boxes_ = rng_.OneIn(8);
    answer_.reset();
    dialogs_ = 0;
    action_.clear();

    struct Action {
        int weight;
        QString (RandomSession::*run)();
    };

    // The weights are shares of their sum, 111 at present, so typing into a cell is 22 of 111
    // steps. Changing a weight or the order gives existing seeds another course.
    static constexpr Action kActions[] = {
        {22, &RandomSession::TypeIntoCell},
        {10, &RandomSession::TypeThroughEditor},
        {6, &RandomSession::TypeIntoRepeatBox},
        {12, &RandomSession::MoveSelection},
        {10, &RandomSession::PresentValue},
        {10, &RandomSession::RateOfReturn},
        {3, &RandomSession::ClearMemo},
        {8, &RandomSession::ClearTable},
        {10, &RandomSession::Repeat},
        {7, &RandomSession::Save},
        {7, &RandomSession::Load},
        {6, &RandomSession::UndoThenRedo},
    };
    int total = 0;
    for (const Action& action : kActions) {
        total += action.weight;
    }
    int pick = rng_.Below(total);
    QString failure;
    // Walks down the weights. A pick of 35 is not below 22 and becomes 13, is not below 10 and
    // becomes 3, and 3 is below 6, which selects TypeIntoRepeatBox. As the pick is less than the
    // sum, one entry is always reached.
    for (const Action& action : kActions) {
        if (pick < action.weight) {
            failure = (this->*action.run)();
            break;
        }
        pick -= action.weight;
    }
    // The real box holds each message as it is, never broken by inserted characters.
    if (real_boxes_ && failure.isEmpty() && real_seen_ != step_boxes_) {
        failure = QStringLiteral("the real boxes showed %1, the program gave %2")
                      .arg(Shown(real_seen_), Shown(step_boxes_));
    }
    // The common checks run only when the action itself found nothing, so the first thing wrong is
    // the one reported.
    if (failure.isEmpty()) {
        failure = CommonChecks();
    }
    if (real_boxes_) {
        action_ += QStringLiteral(" (real boxes)");
    }
    history_.push_back(action_);
    // Twelve entries with the current one, so a failure message lists at most eleven steps before
    // it.
    if (history_.size() > 12) {
        history_.pop_front();
    }
    return failure;
}

QString RandomSession::CommonChecks() {
    // The events a step leaves behind (editors closing, deferred deletes) are run, and
    // one posted now must be delivered: the window's loop still turns.
    bool delivered = false;
    // A queued call is posted as an event and does not run here. processEvents on the next line
    // has to deliver it, together with what the action left in the queue.
    QMetaObject::invokeMethod(
        &form_, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    if (!delivered) {
        return QStringLiteral("a posted event was not delivered");
    }
    if (!unexpected_.isEmpty()) {
        // Returns the collected text and empties it in one go.
        return std::exchange(unexpected_, {});
    }
    // Actions that expect boxes have removed them with TakeBoxes by now, so whatever is left came
    // from an action that should show none, or came too late.
    if (!boxes_.isEmpty()) {
        return QStringLiteral("message boxes nobody expected: ") + Shown(boxes_);
    }
    if (grid_.RowCount() != kRows || grid_.columnCount() != 2) {
        return QStringLiteral("the grid has %1 rows and %2 columns")
            .arg(grid_.RowCount())
            .arg(grid_.columnCount());
    }
    if (QApplication::activeModalWidget() != nullptr) {
        return QStringLiteral("a modal window is open");
    }
    // A menu that Choose opened with the mouse must have closed again after its item was clicked;
    // an open popup would take the keys and clicks of the next step.
    if (QApplication::activePopupWidget() != nullptr) {
        return QStringLiteral("a popup is open");
    }
    const QWidget* controls[] = {&form_, &grid_, form_.Memo1, form_.ebRepeat, form_.btRepeat};
    for (const QWidget* control : controls) {
        if (!control->isEnabled() || !control->isVisible()) {
            return QStringLiteral("%1 is disabled or hidden")
                .arg(QString::fromLatin1(control->metaObject()->className()));
        }
    }
    if (grid_.Selected() < 0 || grid_.Selected() >= kRows) {
        return QStringLiteral("the selected row is %1").arg(grid_.Selected());
    }
    // repeat_text_ changes only in TypeIntoRepeatBox, so this catches any other action that alters
    // the box.
    if (form_.ebRepeat->text() != repeat_text_) {
        return QStringLiteral("the repeat box holds %1, not %2")
            .arg(Shown(form_.ebRepeat->text()), Shown(repeat_text_));
    }
    if (const QLineEdit* editor = OpenEditor()) {
        const QModelIndex current = grid_.currentIndex();
        // The editor widens to the right as its text grows: its left edge names the cell.
        const QModelIndex under = grid_.indexAt(editor->geometry().topLeft() + QPoint(2, 2));
        const QString cell = ToQString(grid_.Cells(current.column(), current.row()));
        // An open editor must lie over the current cell and show that cell's text, so a command
        // that rewrites the cell, such as a load or a clear, must not leave the editor with the
        // old one.
        if (under != current || editor->text() != cell) {
            return QStringLiteral(
                       "the open editor shows %1 over (%2, %3); the current cell "
                       "(%4, %5) holds %6")
                .arg(Shown(editor->text()))
                .arg(under.column())
                .arg(under.row())
                .arg(current.column())
                .arg(current.row())
                .arg(Shown(cell));
        }
    }
    return {};
}

// "Unchanged" is measured against before_ as it stands now. The typing actions first put their own
// text into it, so the comparison covers every cell, with the typed one expected at its new value.
QString RandomSession::CheckUnchanged(const Expect& expect) {
    if (expect.table_same) {
        if (QString difference = FirstDifference(before_); !difference.isEmpty()) {
            return QStringLiteral("the table changed: ") + difference;
        }
    }
    if (expect.memo_same && form_.Memo1->toPlainText() != memo_before_) {
        return QStringLiteral("the results log changed");
    }
    if (expect.selection_same && grid_.Selected() != before_.Selected()) {
        return QStringLiteral("the selection moved from row %1 to row %2")
            .arg(before_.Selected())
            .arg(grid_.Selected());
    }
    return {};
}

// --- Typing ---------------------------------------------------------------------------------

QString RandomSession::TypeIntoCell() {
    // Often the selected row, as a user types where the selection is.
    const int row = rng_.OneIn(3) ? grid_.Selected() : RandomRow();
    // The column is drawn before the text because CellText makes different numbers for each
    // column.
    const int col = rng_.Below(2);
    const std::u16string text = CellText(col);
    // One time in three the text goes in through the model's setData with the edit role, otherwise
    // through the grid's WriteCell. Both must store the same thing.
    const bool through_model = rng_.OneIn(3);
    Note(QStringLiteral("type %1 into cell (%2, %3)%4")
             .arg(Shown(text))
             .arg(col)
             .arg(row)
             .arg(through_model ? QStringLiteral(" through the model") : QString()));
    // Typed text is a step of the history, as a cell editor's typing is.
    grid_.RecordChange(QStringLiteral("Typing"), [&] {
        if (through_model) {
            grid_.model()->setData(grid_.model()->index(row, col), ToQString(text), Qt::EditRole);
        } else {
            grid_.WriteCell(col, row, text);
        }
    });
    // The text must come back unit for unit, including NULs, line ends and lone surrogates,
    // whichever way it was written.
    if (grid_.Cells(col, row) != text) {
        return QStringLiteral("the cell holds %1").arg(Shown(grid_.Cells(col, row)));
    }
    before_.SetCell(col, row, text);
    // Writing into a cell must not move the selection, even when the cell lies in another row.
    return CheckUnchanged({.selection_same = true});
}

QString RandomSession::TypeThroughEditor() {
    const int row = RandomRow();
    const int col = rng_.Below(2);
    const QModelIndex index = grid_.model()->index(row, col);
    // Scrolling first brings the cell into view; visualRect then gives a place inside the
    // viewport, where the mouse events of the double click can hit it.
    grid_.scrollTo(index);
    grid_.setCurrentCell(row, col);
    grid_.setFocus();
    const int open_way = rng_.Below(3);
    QString how;
    switch (open_way) {
        case 0:
            how = QStringLiteral("F2");
            QTest::keyClick(&grid_, Qt::Key_F2);
            break;
        case 1:
            // As the window system sends it: press, release, the second press as the
            // double click, release.
            how = QStringLiteral("double click");
            QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {},
                              grid_.visualRect(index).center());
            QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {},
                               grid_.visualRect(index).center());
            QTest::mouseRelease(grid_.viewport(), Qt::LeftButton, {},
                                grid_.visualRect(index).center());
            break;
        default:
            how = QStringLiteral("typing 7");
            // The 7 does two things: it opens the editor and is its first text. Unless Ctrl+A and
            // Backspace remove it below, it stays part of what is typed.
            QTest::keyClick(&grid_, Qt::Key_7);
            break;
    }
    QLineEdit* editor = OpenEditor();
    if (editor == nullptr) {
        // The full note further down needs the keys that were sent, so this early failure writes
        // its own.
        Note(QStringLiteral("open an editor on (%1, %2) by %3").arg(col).arg(row).arg(how));
        return QStringLiteral("no editor opened");
    }
    // Keystrokes: printable runs, keys that move the caret or delete, and texts a
    // keyboard layout or an input method can send (controls are refused by the editor).
    const std::u16string cell = CellText(col);
    QString keys;
    // Sends one key and appends its name to `keys`, so that a failure message tells the keystrokes
    // in the order they were sent.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const char* name) {
        QTest::keyClick(editor, key, modifiers);
        keys += QString::fromLatin1(name) + QLatin1Char(' ');
    };
    // One time in three the old text is kept, and the new one is put in where the caret stands.
    if (rng_.Below(3) != 0) {  // mostly a new text, as a user replaces a cell
        press(Qt::Key_A, Qt::ControlModifier, "Ctrl+A");
        press(Qt::Key_Backspace, {}, "Backspace");
    }
    const std::pair<Qt::Key, const char*> moves[] = {{Qt::Key_Home, "Home"},
                                                     {Qt::Key_End, "End"},
                                                     {Qt::Key_Left, "Left"},
                                                     {Qt::Key_Backspace, "Backspace"},
                                                     {Qt::Key_Delete, "Delete"}};
    if (rng_.OneIn(3)) {
        const auto& [key, name] = rng_.Pick(moves);
        press(key, {}, name);
    }
    // A view into `cell`, which has to stay alive until the loop and the note are done. The limit
    // also keeps the texts of hundreds or thousands of digits short.
    const std::u16string_view text =
        std::u16string_view(cell).substr(0, 40);  // typing a megabyte is no test
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0x20 && unit < 0x7F) {
            QTest::keyClick(editor, static_cast<char>(unit));
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            // Both halves of a surrogate pair go in one key event, as one character from an input
            // method would; ++i then skips the second half. A surrogate without a following unit
            // takes the last branch, alone.
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, ToQString(text.substr(i, 2)),
                                Qt::NoModifier);
            ++i;
        } else {
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(QChar(unit)),
                                Qt::NoModifier);
        }
    }
    keys += Shown(text) + QLatin1Char(' ');
    if (rng_.OneIn(4)) {
        const auto& [key, name] = rng_.Pick(moves);
        press(key, {}, name);
    }
    // The expected text is read from the editor and not put together from the keys, because the
    // editor may refuse some characters and the caret keys change where the others land.
    const QString typed = editor->text();
    Count(QStringLiteral("editor typed into"));
    const int close_way = rng_.Below(5);
    // The indexes match the cases of the switch below. 0 and 4 both leave the editor open, which
    // is two times in five, so that later steps meet an open editor.
    const char* closes[] = {"left open", "Return", "Escape", "Tab", "left open"};
    Note(QStringLiteral("edit (%1, %2): open by %3, keys %4, %5")
             .arg(col)
             .arg(row)
             .arg(how, keys, QString::fromLatin1(closes[close_way])));
    // What the user types is stored with every keystroke.
    if (ToQString(grid_.Cells(col, row)) != typed) {
        return QStringLiteral("the editor shows %1, the cell holds %2")
            .arg(Shown(typed), Shown(grid_.Cells(col, row)));
    }
    switch (close_way) {
        case 1:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case 2:
            // Escape closes the editor but must not take back the text: the check after the switch
            // is the same for each way of closing.
            QTest::keyClick(editor, Qt::Key_Escape);
            break;
        case 3:
            QTest::keyClick(editor, Qt::Key_Tab);  // on to the next control, keeping the text
            break;
        default:
            break;
    }
    if (ToQString(grid_.Cells(col, row)) != typed) {
        return QStringLiteral("after closing the editor the cell holds %1, not %2")
            .arg(Shown(grid_.Cells(col, row)), Shown(typed));
    }
    before_.SetCell(col, row, FromQString(typed));
    // The selection is left out, because setCurrentCell moved it on purpose.
    return CheckUnchanged({});
}

QString RandomSession::TypeIntoRepeatBox() {
    const std::u16string text = RepeatText();
    if (rng_.OneIn(3)) {
        form_.ebRepeat->setFocus();
        QTest::keyClick(form_.ebRepeat, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form_.ebRepeat, Qt::Key_Delete);
        // Only printable ASCII goes in by keys. A text such as NUL and "5" is typed as "5", and
        // one without such characters leaves the box empty; the check below expects exactly the
        // typed part.
        QString printable;
        for (const char16_t unit : text) {
            if (unit >= 0x20 && unit < 0x7F) {
                printable += QChar(unit);
            }
        }
        Note(QStringLiteral("type %1 into the repeat box by keys").arg(Shown(printable)));
        QTest::keyClicks(form_.ebRepeat, printable);
        if (form_.ebRepeat->text() != printable) {
            return QStringLiteral("the repeat box holds %1").arg(Shown(form_.ebRepeat->text()));
        }
    } else {
        Note(QStringLiteral("set the repeat box to %1").arg(Shown(text)));
        form_.ebRepeat->SetText(text);
        // Set directly, the box must give back the text unit for unit, including a NUL.
        if (form_.ebRepeat->Text() != text) {
            return QStringLiteral("the repeat box holds %1").arg(Shown(form_.ebRepeat->Text()));
        }
    }
    // From here on this is the text CommonChecks expects after each step, until the next change by
    // this action.
    repeat_text_ = form_.ebRepeat->text();
    return CheckUnchanged({.selection_same = true});
}

QString RandomSession::MoveSelection() {
    const int row = RandomRow();
    const int col = rng_.Below(2);
    // Stays empty when a key is pressed: where a key leads depends on the current cell and the
    // grid's height, so only the range check in CommonChecks applies then.
    std::optional<int> expected_row;
    switch (rng_.Below(3)) {
        case 0:
            Note(QStringLiteral("make (%1, %2) current").arg(col).arg(row));
            grid_.setCurrentCell(row, col);
            expected_row = row;
            break;
        case 1: {
            Note(QStringLiteral("click cell (%1, %2)").arg(col).arg(row));
            const QModelIndex index = grid_.model()->index(row, col);
            // The click goes to a place in the viewport, so the cell has to be scrolled into view
            // before visualRect is asked for it.
            grid_.scrollTo(index);
            QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {},
                              grid_.visualRect(index).center());
            expected_row = row;
            break;
        }
        default: {
            const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_Up, {}},
                {Qt::Key_Down, {}},
                {Qt::Key_Left, {}},
                {Qt::Key_Right, {}},
                {Qt::Key_PageUp, {}},
                {Qt::Key_PageDown, {}},
                {Qt::Key_Home, {}},
                {Qt::Key_End, {}},
                {Qt::Key_Tab, {}},
                {Qt::Key_Home, Qt::ControlModifier},
                {Qt::Key_End, Qt::ControlModifier},
            };
            const auto& [key, modifiers] = rng_.Pick(keys);
            Note(QStringLiteral("press %1 in the grid")
                     .arg(QKeySequence(QKeyCombination(modifiers, key)).toString()));
            grid_.setFocus();
            QTest::keyClick(&grid_, key, modifiers);
            break;
        }
    }
    if (expected_row && grid_.Selected() != *expected_row) {
        return QStringLiteral("the selected row is %1").arg(grid_.Selected());
    }
    return CheckUnchanged({});  // an open editor's text is already in its cell
}

// --- Commands -------------------------------------------------------------------------------

QString RandomSession::Choose(QAction* action, QMenu* menu) {
    // Three times in four the action is triggered directly. Otherwise the mouse opens the menu and
    // clicks the item. `menu` must be the one that contains `action`, as its geometry gives the
    // place of the second click.
    if (!rng_.OneIn(4)) {
        action->trigger();
        return {};
    }
    // Appended to the note the caller has already made, so the history tells which way was taken.
    action_ += QStringLiteral(" [by mouse]");
    Count(QStringLiteral("menu by mouse"));
    QMenuBar* bar = form_.MainMenu1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!menu->isVisible()) {
        return QStringLiteral("the menu %1 did not open").arg(menu->title());
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return {};
}

table::MemoryTable RandomSession::Copy() const {
    table::MemoryTable copy;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 2; ++col) {
            copy.SetCell(col, row, grid_.Cells(col, row));
        }
    }
    // The selected row belongs to the state too: RepeatFill gets its table through such a copy,
    // and the step's checks read the row from before_.
    copy.SetSelected(grid_.Selected());
    return copy;
}

// Runs the command on the copy the caller has captured and returns the texts of its messages in
// order. Texts the command shows itself and those of errors it throws reach one list, so the
// callers can compare it directly with the boxes the window showed.
QStringList RandomSession::RunCore(
    const std::function<void(const table::ShowMessageFn&)>& command) {
    QStringList shown;
    const table::ShowMessageFn show = [&shown](std::u16string_view text) {
        shown.append(ToQString(text));
    };
    // The top-level error display the window's handlers run in, onto the same list.
    korveline::app::testing::ScriptedQuestions person;
    person.message = show;
    korveline::app::RunGuarded([&] { command(show); });
    return shown;
}

// Compares cell texts only, row by row, and returns the first mismatch or an empty text. The
// selected row is not part of it.
QString RandomSession::FirstDifference(const table::CellTable& expected) const {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 2; ++col) {
            if (grid_.Cells(col, row) != expected.Cells(col, row)) {
                // Both cell texts are passed in one arg call, so a percent sign with a digit
                // inside the first is not taken for a place marker of the second.
                return QStringLiteral("cell (%1, %2) holds %3, not %4")
                    .arg(col)
                    .arg(row)
                    .arg(Shown(grid_.Cells(col, row)), Shown(expected.Cells(col, row)));
            }
        }
    }
    return {};
}

// Hands the boxes to the command that expects them and leaves the list empty, which CommonChecks
// later requires.
QStringList RandomSession::TakeBoxes() {
    return std::exchange(boxes_, {});
}

QLineEdit* RandomSession::OpenEditor() const {
    for (QLineEdit* editor : grid_.viewport()->findChildren<QLineEdit*>()) {
        // A closed editor can remain a child of the viewport until its deferred delete has run, so
        // only a visible one counts as open.
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

QString RandomSession::PresentValue() {
    return Calculate(QStringLiteral("Present Value"), form_.menPV, calc::PresentValueTable,
                     [](qsizetype lines, qsizetype boxes) -> Outcome {
                         // Two results are allowed: all 31 lines without a box, or fewer lines,
                         // possibly none, with one box. 12 lines and one box, for example, are a
                         // run that broke off part way; 31 lines with a box, or 12 without one,
                         // fail the step.
                         const bool whole = lines == kCommandLines && boxes == 0;
                         const bool cut = lines < kCommandLines && boxes == 1;
                         return {whole ? QStringLiteral("Present Value: 31 lines")
                                 : lines == 0
                                     ? QStringLiteral("Present Value: a box")
                                     : QStringLiteral("Present Value: some lines and a box"),
                                 whole || cut};
                     });
}

QString RandomSession::RateOfReturn() {
    return Calculate(QStringLiteral("Rate of Return"), form_.menRR, calc::RateOfReturn,
                     [](qsizetype lines, qsizetype boxes) -> Outcome {
                         // Exactly one of a line and a box is allowed. When there is neither, or
                         // both, the name falls to "a box" but `allowed` is false, so the step
                         // fails anyway.
                         const bool line = lines == 1 && boxes == 0;
                         const bool box = lines == 0 && boxes == 1;
                         return {line ? QStringLiteral("Rate of Return: a line")
                                      : QStringLiteral("Rate of Return: a box"),
                                 line || box};
                     });
}

QString RandomSession::Calculate(const QString& name, QAction* action, CalcCommand command,
                                 const std::function<Outcome(qsizetype, qsizetype)>& outcome_of) {
    Note(name);
    // The core runs before the window's command, because that command may move the current cell
    // and add to the log. Both therefore start from the same table, and the core's run touches
    // only the copy.
    table::MemoryTable copy = Copy();
    QStringList core_lines;
    const QStringList core_boxes = RunCore([&](const table::ShowMessageFn& show) {
        command(copy, fs_, show,
                [&](std::u16string_view line) { core_lines.append(ToQString(line)); });
    });
    if (QString failure = Choose(action, form_.menCalc); !failure.isEmpty()) {
        return failure;
    }
    const QStringList boxes = TakeBoxes();
    const QString memo = form_.Memo1->toPlainText();
    // A calculation may only append, so the old log must be the beginning of the new one. This
    // also makes the cut below valid.
    if (!memo.startsWith(memo_before_)) {
        return QStringLiteral("the lines already in the log changed");
    }
    const QStringList lines =
        LinesOf(memo_before_.isEmpty() ? memo : memo.mid(memo_before_.size() + 1));
    const Outcome outcome = outcome_of(lines.size(), boxes.size());
    // Counted before the comparison with the core, as the outcome tells what the seed reached, not
    // whether it was right.
    Count(outcome.name);
    if (!outcome.allowed) {
        return QStringLiteral("%1 lines and the boxes %2").arg(lines.size()).arg(Shown(boxes));
    }
    if (lines != core_lines || boxes != core_boxes) {
        return QStringLiteral("lines %1 and boxes %2; the core gives %3 and %4")
            .arg(Shown(lines), Shown(boxes), Shown(core_lines), Shown(core_boxes));
    }
    // A bad cell's message names its row last; the window makes that row's cell current.
    // (Read without a regular expression: the quoted cell may hold a lone surrogate.)
    const QString kEnd = QStringLiteral(" is no good.");
    const QString kRow = QStringLiteral(" in row ");
    if (!boxes.isEmpty() && boxes.back().endsWith(kEnd)) {
        const QString& box = boxes.back();
        // The last occurrence is the right one, because the quoted cell comes earlier in the
        // message and could itself contain these words.
        const qsizetype at = box.lastIndexOf(kRow);
        // Cuts out what stands between the two fixed parts. In "x in row 7 is no good." the first
        // part starts at 1 and is 8 long, the ending is 12 of 22 characters, so mid(9, 1) gives
        // "7". The number is compared with the selected row as it is, without an offset.
        const QString row = box.mid(at + kRow.size(), box.size() - kEnd.size() - at - kRow.size());
        if (at < 0 || grid_.Selected() != row.toInt()) {
            return QStringLiteral("the bad cell's row %1 is not current (row %2 is)")
                .arg(row)
                .arg(grid_.Selected());
        }
        // The selection is not compared with the one before the step, as the message has just
        // moved it to the bad cell.
        return CheckUnchanged({.memo_same = false});
    }
    return CheckUnchanged({.memo_same = false, .selection_same = true});
}

// Undo, then Redo, by the keys (which an open cell editor takes first while it has typing
// of its own to undo) or by the Edit menu: every cell is back as it was, whatever the step.
QString RandomSession::UndoThenRedo() {
    Note(QStringLiteral("Undo, Redo"));
    // Read before any key is sent. It decides whether the menu way can be tried at all and whether
    // there must be a step to undo again at the end.
    const bool had_step = form_.Doc().History().canUndo();
    if (rng_.OneIn(2)) {
        Count(QStringLiteral("undo and redo by keys"));
        // The keys go to whatever has the focus, so an open editor gets them before the window
        // does. The focus is asked for again for the redo, since the undo may have changed it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        // Both key combinations for redo are tried, and both must have the same result.
        if (rng_.OneIn(2)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                            Qt::ControlModifier | Qt::ShiftModifier);
        }
    } else if (had_step) {
        Count(QStringLiteral("undo and redo by the menu"));
        if (QString failure = Choose(form_.menUndo, form_.menEdit); !failure.isEmpty()) {
            return failure;
        }
        // Undo must have moved a step to the redo side. Without this check, an Undo that did
        // nothing, followed by a Redo that did nothing, would pass as a table put back.
        if (!form_.Doc().History().canRedo()) {
            return QStringLiteral("Undo left nothing to redo");
        }
        if (QString failure = Choose(form_.menRedo, form_.menEdit); !failure.isEmpty()) {
            return failure;
        }
    }
    if (had_step && !form_.Doc().History().canUndo()) {
        return QStringLiteral("Redo did not put the step back");
    }
    // The table is compared with the state before the undo. The log and the selection are left out
    // of the comparison.
    return CheckUnchanged({.memo_same = false});
}

QString RandomSession::ClearMemo() {
    Note(QStringLiteral("Clear Memo"));
    if (QString failure = Choose(form_.menClrMemo, form_.menClear); !failure.isEmpty()) {
        return failure;
    }
    if (!form_.Memo1->toPlainText().isEmpty()) {
        return QStringLiteral("the results log is not empty");
    }
    return CheckUnchanged({.memo_same = false, .selection_same = true});
}

QString RandomSession::ClearTable() {
    Note(QStringLiteral("Clear Table"));
    if (QString failure = Choose(form_.menuClearTable, form_.menClear); !failure.isEmpty()) {
        return failure;
    }
    // The expected table: each time cell holds its own row number, 0 to 99, and the other column
    // is as a new MemoryTable has it.
    table::MemoryTable cleared;
    for (int row = 0; row < kRows; ++row) {
        cleared.SetCell(table::kColTime, row, FromQString(QString::number(row)));
    }
    if (QString difference = FirstDifference(cleared); !difference.isEmpty()) {
        return QStringLiteral("after Clear Table ") + difference;
    }
    return CheckUnchanged({.table_same = false, .selection_same = true});
}

QString RandomSession::Repeat() {
    table::MemoryTable copy = Copy();
    // RepeatFill gets no message function; a refusal reaches the list through the error display in
    // RunCore. The core works on the copy before the button is pressed, while the grid still holds
    // the old rows.
    const QStringList core_boxes = RunCore(
        [&](const table::ShowMessageFn&) { table::RepeatFill(copy, form_.ebRepeat->Text(), fs_); });
    // A mouse click, the space key and a direct click on the button must all do the same, so the
    // checks after the switch are shared.
    switch (rng_.Below(3)) {
        case 0:
            Note(QStringLiteral("Repeat from row %1, count %2 [click]")
                     .arg(grid_.Selected())
                     .arg(Shown(form_.ebRepeat->text())));
            QTest::mouseClick(form_.btRepeat, Qt::LeftButton);
            break;
        case 1:
            Note(QStringLiteral("Repeat from row %1, count %2 [Space on the button]")
                     .arg(grid_.Selected())
                     .arg(Shown(form_.ebRepeat->text())));
            form_.btRepeat->setFocus();
            QTest::keyClick(form_.btRepeat, Qt::Key_Space);
            break;
        default:
            Note(QStringLiteral("Repeat from row %1, count %2")
                     .arg(grid_.Selected())
                     .arg(Shown(form_.ebRepeat->text())));
            form_.btRepeat->click();
            break;
    }
    const QStringList boxes = TakeBoxes();
    if (boxes != core_boxes) {
        return QStringLiteral("boxes %1; the core gives %2").arg(Shown(boxes), Shown(core_boxes));
    }
    // before_ still holds the table from before the step, so an empty difference means that
    // nothing was written, be it a refused count or rows that already held the same texts.
    if (FirstDifference(before_).isEmpty()) {
        Count(QStringLiteral("Repeat: nothing written"));
    } else if (grid_.Cells(table::kColTime, grid_.Selected()).find(fs_.DecimalSeparator)
               != std::u16string::npos) {
        Count(QStringLiteral("Repeat: fractional times written"));
    } else {
        Count(QStringLiteral("Repeat: rows written"));
    }
    if (QString difference = FirstDifference(copy); !difference.isEmpty()) {
        return QStringLiteral("after Repeat ") + difference;
    }
    return CheckUnchanged({.table_same = false, .selection_same = true});
}

QString RandomSession::Save() {
    const QString names[] = {QStringLiteral("a.tsv"), QStringLiteral("b.tsv"),
                             QStringLiteral("with blank \u00FC.tsv")};
    const int way = rng_.Below(10);
    std::optional<QString> path;
    std::optional<QString> twin;  // where the core writes the same table
    // Of ten draws, 0 to 6 save to one of three names, so that files get overwritten; 7 names a
    // file in a folder that does not exist, 8 names a folder, and 9 leaves the path empty, which
    // cancels the dialog.
    if (way < 7) {
        const QString& name = rng_.Pick(names);
        path = folder_ + QLatin1Char('/') + name;
        twin = twin_folder_ + QLatin1Char('/') + name;
    } else if (way == 7) {
        path = folder_ + QStringLiteral("/missing/x.tsv");
    } else if (way == 8) {
        path = folder_;  // a folder as the file
    }
    Note(QStringLiteral("Save to %1").arg(path ? *path : QStringLiteral("(cancelled)")));
    const QStringList entries_before =
        QDir(folder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    // Stays empty when the file does not exist yet or cannot be read. A failed save must leave
    // exactly these bytes.
    QByteArray file_before;
    if (path) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly)) {
            file_before = file.readAll();
        }
    }
    // Sets the outer optional even when `path` is empty, so a cancelled dialog counts as expected.
    // It has to be set before Choose, during which the dialog asks for it.
    answer_ = path;
    if (QString failure = Choose(form_.menSave, form_.MenuItem1); !failure.isEmpty()) {
        return failure;
    }
    if (dialogs_ != 1 || dialog_kind_ != FileDialog::Kind::kSave || dialog_filter_ != kFilter) {
        return QStringLiteral("%1 dialogs shown, the last with the filter %2")
            .arg(dialogs_)
            .arg(Shown(dialog_filter_));
    }
    const QStringList boxes = TakeBoxes();
    // Listed before the core runs below, so the entries show what the window's save alone left in
    // the folder.
    const QStringList entries =
        QDir(folder_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    if (!path) {
        if (!boxes.isEmpty() || entries != entries_before) {
            return QStringLiteral("a cancelled Save did something");
        }
        return CheckUnchanged({.selection_same = true});
    }
    // Copied after the window's save; the CheckUnchanged at the end confirms that the table is
    // still the one from before the step. The core then writes it to the twin folder, or tries the
    // same failing path, so that its messages can be compared with the window's.
    const table::MemoryTable copy = Copy();
    const QStringList core_boxes = RunCore([&](const table::ShowMessageFn&) {
        table::SaveCashFlowFile(copy, FromQString(twin ? *twin : *path));
    });
    if (boxes != core_boxes) {
        return QStringLiteral("boxes %1; the core gives %2").arg(Shown(boxes), Shown(core_boxes));
    }
    for (const QString& entry : entries) {  // no temporary file left behind
        // The one new entry allowed is the saved file itself, and only when there was no box.
        if (!entries_before.contains(entry)
            && !(twin && boxes.isEmpty() && entry == QFileInfo(*path).fileName())) {
            return QStringLiteral("Save left %1 in the folder").arg(Shown(entry));
        }
    }
    QFile file(*path);
    const QByteArray file_after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!boxes.isEmpty()) {
        Count(QStringLiteral("Save: a box"));
        if (file_after != file_before) {
            return QStringLiteral("a failed Save changed the file");
        }
        return CheckUnchanged({.selection_same = true});
    }
    QFile twin_file(*twin);
    // The two files must agree byte for byte.
    if (!twin_file.open(QIODevice::ReadOnly) || twin_file.readAll() != file_after) {
        return QStringLiteral("the file differs from the core's");
    }
    Rows rows;
    for (int row = 0; row < kRows; ++row) {
        // Only complete rows are recorded, one after the other, as a load returns them. If rows 0
        // and 3 are the complete ones, they are expected back in rows 0 and 1. Each text is
        // recorded in the form CleanCell and the UTF-8 file give it.
        if (table::IsCompleteRow(copy, row)) {
            rows.push_back({AsFileKeepsIt(table::CleanCell(copy.Cells(table::kColTime, row))),
                            AsFileKeepsIt(table::CleanCell(copy.Cells(table::kColAmount, row)))});
        }
    }
    Count(QStringLiteral("Save: written"));
    // Replaces what an earlier save recorded under the same path, since that file has been
    // overwritten.
    saved_[*path] = std::move(rows);
    return CheckUnchanged({.selection_same = true});
}

QString RandomSession::Load() {
    const int way = rng_.Below(20);
    std::optional<QString> path;
    // Of twenty draws, 0 to 10 load a file saved earlier; before the first save they fall to the
    // next case. 11 to 13 name a file that does not exist, 14 and 15 the file that is no saved
    // table, 16 a folder, and 17 to 19 cancel.
    if (way < 11 && !saved_.empty()) {
        // The map is ordered by path, and the paths share one folder, so the choice depends on the
        // names alone and the same seed picks the same file although the temporary folder differs
        // between runs.
        auto file = saved_.begin();
        std::advance(file, rng_.Below(static_cast<int>(saved_.size())));
        path = file->first;
    } else if (way < 14) {
        path = folder_ + QStringLiteral("/never saved.tsv");
    } else if (way < 16) {
        path = hostile_file_;
    } else if (way == 16) {
        path = folder_;
    }
    Note(QStringLiteral("Load %1").arg(path ? *path : QStringLiteral("(cancelled)")));
    table::MemoryTable copy = Copy();
    QStringList core_boxes;
    // When the dialog is to be cancelled, the copy stays as the grid was and no box is expected,
    // so the comparisons below check that nothing happened.
    if (path) {
        core_boxes = RunCore([&](const table::ShowMessageFn& show) {
            table::LoadCashFlowFile(copy, FromQString(*path), show);
        });
    }
    answer_ = path;
    if (QString failure = Choose(form_.menLoad, form_.MenuItem1); !failure.isEmpty()) {
        return failure;
    }
    if (dialogs_ != 1 || dialog_kind_ != FileDialog::Kind::kOpen || dialog_filter_ != kFilter) {
        return QStringLiteral("%1 dialogs shown, the last with the filter %2")
            .arg(dialogs_)
            .arg(Shown(dialog_filter_));
    }
    const QStringList boxes = TakeBoxes();
    if (boxes != core_boxes) {
        return QStringLiteral("boxes %1; the core gives %2").arg(Shown(boxes), Shown(core_boxes));
    }
    // Compares the entire table, whether the load worked, failed or was cancelled: the window must
    // hold what the core made of the copy.
    if (QString difference = FirstDifference(copy); !difference.isEmpty()) {
        return QStringLiteral("after Load ") + difference;
    }
    if (path && !boxes.isEmpty()) {
        Count(QStringLiteral("Load: a box"));
    }
    // A file this session saved comes back as it was saved.
    if (const auto saved = path ? saved_.find(*path) : saved_.end(); saved != saved_.end()) {
        if (!boxes.isEmpty()) {
            return QStringLiteral("a saved file did not load: ") + Shown(boxes);
        }
        Count(QStringLiteral("Load: a saved file"));
        const Rows& rows = saved->second;
        // Only the saved rows are compared here; the rows below them were covered by the
        // comparison with the core's table. This check does not rely on the core's load, so an
        // error made by window and core alike would still show.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            for (int col = 0; col < 2; ++col) {
                const std::u16string cell = grid_.Cells(col, static_cast<int>(row));
                if (cell != rows[row][static_cast<std::size_t>(col)]) {
                    return QStringLiteral("cell (%1, %2) loaded as %3, saved as %4")
                        .arg(col)
                        .arg(row)
                        .arg(Shown(cell), Shown(rows[row][static_cast<std::size_t>(col)]));
                }
            }
        }
    }
    // A load must leave the log and the selected row as they were, even when it shows a box.
    return CheckUnchanged({.table_same = false, .selection_same = true});
}

}  // namespace

namespace korveline::app::testing {

// Each row makes its window in its own settings; the session answers the questions.
class RandomUseTest : public WindowTest {
    Q_OBJECT

public:
    RandomUseTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:

    // One row per kind of settings. KORVELINE_RANDOM_SEED gives every row that seed (a
    // failure names the seed and the row), KORVELINE_RANDOM_STEPS the steps of each: a long
    // run, or the run of a failure, is repeated by the same two. Without them, the seeds 1
    // to 4 and kDefaultSteps steps.
    void randomUse_data() {
        // The three columns are filled in this order by the row added at the end, and randomUse
        // fetches them by these names.
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("settings");
        QTest::addColumn<int>("steps");
        std::optional<quint64> seed;
        if (qEnvironmentVariableIsSet("KORVELINE_RANDOM_SEED")) {
            bool ok = false;
            seed = qEnvironmentVariable("KORVELINE_RANDOM_SEED").toULongLong(&ok);
            QVERIFY2(ok, "KORVELINE_RANDOM_SEED is no whole number");
        }
        int steps = kDefaultSteps;
        if (qEnvironmentVariableIsSet("KORVELINE_RANDOM_STEPS")) {
            bool ok = false;
            steps = qEnvironmentVariable("KORVELINE_RANDOM_STEPS").toInt(&ok);
            QVERIFY2(ok && steps > 0, "KORVELINE_RANDOM_STEPS is no count of steps");
        }
        const char* const kinds[] = {"en_US", "de_DE", "odd separators", "no decimal separator"};
        for (int kind = 0; kind < static_cast<int>(std::size(kinds)); ++kind) {
            // A seed from the environment goes to all four rows; otherwise row 0 gets seed 1, and
            // so on up to row 3 with seed 4.
            const quint64 row_seed = seed.value_or(static_cast<quint64>(kind) + 1);
            QTest::addRow("seed %llu, %s", static_cast<unsigned long long>(row_seed), kinds[kind])
                << row_seed << kind << steps;
        }
    }

    void randomUse() {
        QFETCH(quint64, seed);
        QFETCH(int, settings);
        QFETCH(int, steps);
        // Printed before anything can fail, so the log of a broken run shows the two settings that
        // repeat it.
        qInfo("seed %llu, %d steps (KORVELINE_RANDOM_SEED=%llu KORVELINE_RANDOM_STEPS=%d)",
              static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed),
              steps);
        // Holds the files of this run and is removed when the function returns. It is declared
        // before the session, which works in it, and so outlives it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const numtext::TFormatSettings fs = Settings(settings);
        // The window has to be opened with the same settings the session is given below, or the
        // core's results would differ from the window's.
        QVERIFY(OpenWindow(fs));
        TForm1& form = *form_;

        RandomSession session(form, fs, seed, dir.path());
        // The hooks refer to the local session, so they are meant for the time the steps run.
        person_.message = [&session](std::u16string_view text) { session.OnMessage(text); };
        person_.file = [&session](FileDialog& dialog) { return session.OnDialog(dialog); };
        person_.replace = [](std::u16string_view) { return true; };  // saves over its own files
        // The session shows real message boxes and closes them itself; the safety net: a
        // modal window the step did not close would wait for a person.
        modal_expected_ = "QMessageBox";
        // Declared after the session its handler uses, so it is destroyed first. The timer also
        // fires inside the event loop of a modal window, which is what lets it close one.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, &form, [&session] { session.CloseModal(); });
        watch.start();
        for (int step = 0; step < steps; ++step) {
            const QString failure = session.Step();
            if (!failure.isEmpty()) {
                QStringList history(session.History().begin(), session.History().end());
                // Step puts its own action last in the history, on its early return too, so the
                // list is not empty here and what remains are the steps before the failure.
                const QString action = history.takeLast();
                QFAIL(
                    qPrintable(QStringLiteral("seed %1 step %2: %3: %4\n  steps before it:\n    %5")
                                   .arg(seed)
                                   .arg(step)
                                   .arg(action, failure, history.join(QStringLiteral("\n    ")))));
            }
        }
        QStringList reached;
        for (const auto& [outcome, count] : session.Outcomes()) {
            reached.append(QStringLiteral("%1 %2").arg(outcome).arg(count));
        }
        qInfo("reached: %s", qPrintable(reached.join(QStringLiteral(", "))));
        // A seed that never got a command past the parse would check little.
        const char* needed[] = {"Present Value: 31 lines", "Present Value: a box",
                                "Rate of Return: a line",  "Rate of Return: a box",
                                "Repeat: rows written",    "Save: written",
                                "Load: a saved file",      "editor typed into",
                                "menu by mouse",           "real box closed"};
        for (const char* outcome : needed) {
            QVERIFY2(session.Outcomes().count(QString::fromLatin1(outcome)) != 0,
                     qPrintable(QStringLiteral("seed %1 never reached \"%2\"")
                                    .arg(seed)
                                    .arg(QString::fromLatin1(outcome))));
        }
    }
};

}  // namespace korveline::app::testing

// The test class is declared in this .cpp with Q_OBJECT, so the code moc generates for it has to
// be included after the class, at the end of the file.
QTEST_MAIN(korveline::app::testing::RandomUseTest)
#include "tst_random_use.moc"
