// The window's start on the offscreen platform: construct, fill the table, show, first
// paint; beside a bare QMainWindow holding the same widget types with the same texts, in
// one run. Reports each median, their ratio, and the heap each window keeps while shown.
// Then the grid's repaint after the selection moves one row, with ten short cells on
// screen and with ten cells of 10 MiB of text each. Then the history: typing into a cell
// with the window's history and without it (per keystroke), and the heap the history keeps
// over ten edits beside ten cells of 10 MiB and ten edits that empty those cells.
//
//   build/<dir>/bench/window_bench [benchmark flags]

#include <cstddef>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTest>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include "app/document.h"
#include "app/file_dialog.h"
#include "app/grid_cells.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/profile_window.h"
#include "app/repeat_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/uMain.h"
#include "numtext/format_settings.h"

namespace {

using korveline::app::TForm1;

// The same widgets as TForm1, built the plain Qt way: the yardstick for the window's
// own layer.
class BareWindow final : public QMainWindow {
public:
    BareWindow() {
        setWindowTitle(QStringLiteral("KORVELINE  Rate of Return calculator"));
        move(0, 0);
        resize(600, 839);
        auto* client = new QWidget(this);
        setCentralWidget(client);
        grid = new QTableWidget(100, 2, client);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(21);
        grid->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Amount")});
        grid->setColumnWidth(0, 100);
        grid->setColumnWidth(1, 100);
        grid->setGeometry(0, 0, 225, 839);
        auto* bar = new QMenuBar(this);
        QMenu* file = bar->addMenu(QStringLiteral("File"));
        QMenu* calc = bar->addMenu(QStringLiteral("Calculate"));
        auto* memo = new QPlainTextEdit(client);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setGeometry(240, 40, 360, 780);
        file->addAction(QStringLiteral("Load"));
        file->addAction(QStringLiteral("Save"));
        calc->addAction(QStringLiteral("Present Value"));
        calc->addAction(QStringLiteral("Rate of Return"));
        QMenu* clear = bar->addMenu(QStringLiteral("Clear"));
        clear->addAction(QStringLiteral("Clear Memo"));
        clear->addAction(QStringLiteral("Clear Table"));
        auto* count = new QLineEdit(QStringLiteral("10"), client);
        count->setGeometry(240, 8, 100, 22);
        auto* repeat = new QPushButton(QStringLiteral("Repeat"), client);
        repeat->setGeometry(360, 8, 80, 22);
        setMenuBar(bar);
        for (int row = 0; row < 100; ++row) {
            grid->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        }
    }

    QTableWidget* grid = nullptr;
};

// Notes the first paint of the widget it watches.
class PaintSpy final : public QObject {
public:
    explicit PaintSpy(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return false;
    }

    bool painted = false;
};

// Shows `window` and runs the event loop until `probe` has been painted.
bool ShowAndPaint(QWidget& window, QWidget* probe) {
    auto* spy = new PaintSpy(probe);
    window.show();
    // A bound keeps a window that never paints from hanging the run.
    for (int round = 0; round < 100000 && !spy->painted; ++round) {
        QCoreApplication::processEvents();
    }
    const bool painted = spy->painted;
    delete spy;
    return painted;
}

std::unique_ptr<TForm1> MakeForm1() {
    static const korveline::numtext::TFormatSettings settings;
    return std::make_unique<TForm1>(settings);  // FormCreate fills the table
}

QWidget* Probe(TForm1& window) {
    return window.StringGrid1->viewport();
}

QWidget* Probe(BareWindow& window) {
    return window.grid->viewport();
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <class MakeWindow>
void MeasureStart(benchmark::State& state, MakeWindow make) {
    for (auto _ : state) {
        auto window = make();
        if (!ShowAndPaint(*window, Probe(*window))) {
            state.SkipWithError("the window was never painted");
            break;
        }
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
    // What one shown window keeps on the heap, measured once the timing is done.
    Settle();
    const std::size_t before = HeapInUse();
    auto window = make();
    ShowAndPaint(*window, Probe(*window));
    const std::size_t after = HeapInUse();
    window.reset();
    Settle();
    state.counters["heap_KiB"] = static_cast<double>(after > before ? after - before : 0) / 1024.0;
}

void BM_Form1Start(benchmark::State& state) {
    MeasureStart(state, MakeForm1);
}

void BM_BareWindowStart(benchmark::State& state) {
    MeasureStart(state, [] { return std::make_unique<BareWindow>(); });
}

// A TForm1 shown and painted; none, and the run marked as failed, when it never paints.
std::unique_ptr<TForm1> ShownForm1(benchmark::State& state) {
    auto form = MakeForm1();
    if (!ShowAndPaint(*form, Probe(*form))) {
        state.SkipWithError("the window was never painted");
        return nullptr;
    }
    return form;
}

// Ten cells of the amount column on screen hold `units` characters each; each iteration
// moves the selection one row down (wrapping within those ten) and repaints the grid.
void MeasureRepaint(benchmark::State& state, qsizetype units) {
    auto form = ShownForm1(state);
    if (!form) {
        return;
    }
    korveline::app::StringGrid& grid = *form->StringGrid1;
    for (int row = 0; row < 10; ++row) {
        QString text(units, QLatin1Char(static_cast<char>('0' + row)));
        text[0] = QLatin1Char('-');
        grid.setItem(row, 1, new QTableWidgetItem(text));
    }
    grid.setCurrentCell(0, 1);
    grid.viewport()->repaint();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 10;
        grid.setCurrentCell(row, 1);
        grid.viewport()->repaint();  // paints now, the whole visible grid
    }
    form.reset();
    Settle();
}

void BM_RepaintSmallCells(benchmark::State& state) {
    MeasureRepaint(state, 8);
}

void BM_RepaintHugeCells(benchmark::State& state) {
    MeasureRepaint(state, qsizetype{10} << 20);
}

// Sends one key press and release to `widget`, as typing does.
void Type(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Each iteration is one keystroke into an open cell editor: 32 digits typed, then 32
// Backspaces, over and over; with the window's history recording every keystroke, or
// without a history.
void MeasureTyping(benchmark::State& state, bool history) {
    auto form = ShownForm1(state);
    if (!form) {
        return;
    }
    korveline::app::StringGrid& grid = *form->StringGrid1;
    if (!history) {
        grid.SetHistory(nullptr);
    }
    grid.setFocus();
    grid.setCurrentCell(3, 1);
    Type(&grid, Qt::Key_1, QStringLiteral("1"));
    QLineEdit* editor = grid.OpenEditor();
    if (editor == nullptr) {
        state.SkipWithError("no cell editor opened");
        return;
    }
    int key = 0;
    for (auto _ : state) {
        if (key++ % 64 < 32) {
            Type(editor, Qt::Key_5, QStringLiteral("5"));
        } else {
            Type(editor, Qt::Key_Backspace, QString());
        }
    }
    state.counters["steps"] = form->Doc().History().count();
    form.reset();
    Settle();
}

void BM_TypingWithHistory(benchmark::State& state) {
    MeasureTyping(state, true);
}

void BM_TypingWithoutHistory(benchmark::State& state) {
    MeasureTyping(state, false);
}

// The heap the history keeps: ten cells of the amount column hold 10 MiB characters each
// (20 MiB as UTF-16, 200 MiB in all). Ten edits beside them (a time typed into another
// cell each), then ten edits of them (Delete on each in turn, so the history holds what was
// deleted), then every step undone and redone. Each counter is the heap's growth in KiB
// from before the edits; a history that copied the table at each step would grow by
// gigabytes, one that copied each changed cell by the 200 MiB deleted.
void BM_HistoryMemory(benchmark::State& state) {
    constexpr qsizetype kUnits = qsizetype{10} << 20;
    constexpr int kCells = 10;
    auto form = ShownForm1(state);
    if (!form) {
        return;
    }
    korveline::app::StringGrid& grid = *form->StringGrid1;
    for (int row = 0; row < kCells; ++row) {
        grid.RestoreCell(1, row, QString(kUnits, QLatin1Char(static_cast<char>('0' + row))));
    }
    Settle();
    const auto grown_kib = [before = HeapInUse()] {
        const std::size_t now = HeapInUse();
        return (static_cast<double>(now) - static_cast<double>(before)) / 1024.0;
    };
    for (auto _ : state) {
        for (int edit = 0; edit < kCells; ++edit) {
            grid.RecordChange(QStringLiteral("Typing"),
                              [&] { grid.WriteCell(0, 20 + edit, u"7"); });
        }
        Settle();
        state.counters["beside_KiB"] = grown_kib();
        for (int row = 0; row < kCells; ++row) {
            grid.setCurrentCell(row, 1);
            grid.EmptySelectedCells();
        }
        Settle();
        state.counters["deleted_KiB"] = grown_kib();
        state.counters["steps"] = form->Doc().History().count();
        while (form->Doc().History().canUndo()) {
            form->Doc().History().undo();
        }
        Settle();
        state.counters["undone_KiB"] = grown_kib();
        while (form->Doc().History().canRedo()) {
            form->Doc().History().redo();
        }
        Settle();
        state.counters["redone_KiB"] = grown_kib();
    }
    form.reset();
    Settle();
}

// Repetitions for the medians, interleaved at random (see main) so that a change in the
// machine's load during the run falls on both windows alike.
void MedianOfRepetitions(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BareWindowStart)->Apply(MedianOfRepetitions);
BENCHMARK(BM_Form1Start)->Apply(MedianOfRepetitions);
BENCHMARK(BM_RepaintSmallCells)->Apply(MedianOfRepetitions);
BENCHMARK(BM_RepaintHugeCells)->Apply(MedianOfRepetitions);
BENCHMARK(BM_TypingWithHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TypingWithoutHistory)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- The message box showing a long text ----------------------------------------------------
// A bad cell's message quotes the whole cell. Each iteration makes the box ShowMessage
// shows for a text of range(0) characters without a blank, shows it and runs the event
// loop until its text has been painted; then closes it, untimed (aim < 100 ms).
void BM_MessageBoxShow(benchmark::State& state) {
    const std::u16string text(static_cast<std::size_t>(state.range(0)), u'7');
    const QString text_name =
        QString::fromUtf16(korveline::app::kMessageTextName.data(),
                           static_cast<qsizetype>(korveline::app::kMessageTextName.size()));
    for (auto _ : state) {
        std::unique_ptr<QMessageBox> box = korveline::app::MakeMessageBox(text, nullptr);
        auto* view = box->findChild<QPlainTextEdit*>(text_name);
        if (view == nullptr || !ShowAndPaint(*box, view->viewport())) {
            state.SkipWithError("the box's text was never painted");
            return;
        }
        state.PauseTiming();
        box.reset();
        Settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_MessageBoxShow)->Arg(131'072)->Arg(1'048'576)->Apply(MedianOfRepetitions);

// --- The profile picture beside the table ----------------------------------------------------
// 100 rows of flows (amounts changing sign twice), the Profile window open at its first size.
std::unique_ptr<TForm1> FormWithProfile(bool open) {
    auto form = MakeForm1();
    korveline::app::StringGrid& grid = *form->StringGrid1;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const int amount = row == 0 ? -1000 : row < 60 ? 40 : -15;
        grid.WriteCell(1, row, QString::number(amount).toStdU16String());
    }
    ShowAndPaint(*form, Probe(*form));
    if (open) {
        form->menProfile->trigger();
        form->activateWindow();  // the person goes on typing in the table
        Settle();
    }
    return form;
}

// The picture made again after an edit: the model (every rate, the curve) and its pixels at
// the window's size (aim < 16 ms).
void BM_ProfileRedraw(benchmark::State& state) {
    auto form = FormWithProfile(true);
    int amount = 40;
    for (auto _ : state) {
        form->StringGrid1->WriteCell(1, 1, QString::number(++amount).toStdU16String());
        form->Profile1->Refresh();
    }
    form.reset();
    Settle();
}

// One edit typed into a cell as a person types it: the digits (which open the editor), Enter,
// and the events that follow; with the Profile window open or not
// (aim: within 1.2 times). The window redraws once typing pauses, so a steady typist never
// waits for it.
void MeasureTypedEdits(benchmark::State& state, bool profile) {
    auto form = FormWithProfile(profile);
    korveline::app::StringGrid& grid = *form->StringGrid1;
    grid.setFocus();
    int row = 0;
    for (auto _ : state) {
        grid.setCurrentCell(row, 1);
        QTest::keyClick(&grid, Qt::Key_4);  // opens the cell's editor with "4"
        QLineEdit* editor = grid.OpenEditor();
        if (editor == nullptr) {
            state.SkipWithError("typing opened no editor");
            break;
        }
        QTest::keyClick(editor, Qt::Key_1);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        row = (row + 1) % 50;
    }
    if (grid.Cells(1, 0) != u"41") {
        state.SkipWithError("the typing never reached the cell");
    }
    form.reset();
    Settle();
}

void BM_TypingWithoutProfile(benchmark::State& state) {
    MeasureTypedEdits(state, false);
}

void BM_TypingWithProfile(benchmark::State& state) {
    MeasureTypedEdits(state, true);
}

BENCHMARK(BM_ProfileRedraw)->Apply(MedianOfRepetitions);
BENCHMARK(BM_TypingWithoutProfile)->Apply(MedianOfRepetitions);
BENCHMARK(BM_TypingWithProfile)->Apply(MedianOfRepetitions);

// Prints the ratio of the medians and the difference in heap after the usual table.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") {
                continue;
            }
            Median& median = medians_[run.run_name.function_name];
            median.real_time = run.GetAdjustedRealTime();
            median.cpu_time = run.GetAdjustedCPUTime();
            if (const auto heap = run.counters.find("heap_KiB"); heap != run.counters.end()) {
                median.heap_kib = heap->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto with = medians_.find("BM_TypingWithHistory");
        const auto without = medians_.find("BM_TypingWithoutHistory");
        if (with != medians_.end() && without != medians_.end() && without->second.real_time > 0) {
            // Both clocks: on a shared machine the wall clock also counts waiting for a core.
            std::fprintf(stdout,
                         "\ntyping into a cell, median time a keystroke: with the history "
                         "%.1f us wall, %.1f us CPU; without %.1f us wall, %.1f us CPU; CPU "
                         "ratio %.2f\n",
                         with->second.real_time, with->second.cpu_time, without->second.real_time,
                         without->second.cpu_time,
                         without->second.cpu_time > 0
                             ? with->second.cpu_time / without->second.cpu_time
                             : 0.0);
        }
        const auto small = medians_.find("BM_RepaintSmallCells");
        const auto huge = medians_.find("BM_RepaintHugeCells");
        if (small != medians_.end() && huge != medians_.end() && small->second.real_time > 0) {
            std::fprintf(stdout,
                         "\ngrid repaint after moving the selection, median wall time: ten "
                         "10 MiB cells %.3f ms, ten short cells %.3f ms, ratio %.2f "
                         "(aim < 16 ms)\n",
                         huge->second.real_time, small->second.real_time,
                         huge->second.real_time / small->second.real_time);
        }
        const auto form = medians_.find("BM_Form1Start");
        const auto bare = medians_.find("BM_BareWindowStart");
        if (form == medians_.end() || bare == medians_.end() || bare->second.real_time <= 0) {
            return;
        }
        // Both clocks: on a shared machine the wall clock also counts waiting for a core.
        std::fprintf(
            stdout,
            "\nwindow start, median wall time: TForm1 %.3f ms, bare QMainWindow %.3f ms, "
            "ratio %.3f (aim <= 1.2)\n"
            "window start, median CPU time: TForm1 %.3f ms, bare QMainWindow %.3f ms, "
            "ratio %.3f\n"
            "heap kept while shown: TForm1 %.0f KiB, bare %.0f KiB, extra %.0f KiB "
            "(aim <= 2048)\n",
            form->second.real_time, bare->second.real_time,
            form->second.real_time / bare->second.real_time, form->second.cpu_time,
            bare->second.cpu_time,
            bare->second.cpu_time > 0 ? form->second.cpu_time / bare->second.cpu_time : 0.0,
            form->second.heap_kib, bare->second.heap_kib,
            form->second.heap_kib - bare->second.heap_kib);
    }

private:
    struct Median {
        double real_time = 0;
        double cpu_time = 0;
        double heap_kib = 0;
    };

    std::map<std::string, Median> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int arg_count = static_cast<int>(args.size());
    benchmark::Initialize(&arg_count, args.data());
    if (benchmark::ReportUnrecognizedArguments(arg_count, args.data())) {
        return 1;
    }
    QApplication application(argc, argv);
    // The first window of a run loads fonts and styles; neither measurement should pay it.
    {
        auto form = MakeForm1();
        ShowAndPaint(*form, Probe(*form));
        BareWindow bare;
        ShowAndPaint(bare, Probe(bare));
    }
    Settle();
    // Colours only on a terminal, as the library's own reporter does.
    SummaryReporter reporter(isatty(fileno(stdout)) != 0 ? SummaryReporter::OO_ColorTabular
                                                         : SummaryReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
