// The window and korveline-batch agree line for line: the same commands, given to the real
// TForm1 through its menu actions, button and dialogs and to a batch session, leave the
// same results log, the same messages and the same table, under several regional settings.

#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/file_dialog.h"
#include "app/grid_cells.h"
#include "app/memo.h"
#include "app/message_box.h"
#include "app/qt_text.h"
#include "app/rate_dialog.h"
#include "app/repeat_box.h"
#include "app/string_column.h"
#include "app/string_grid.h"
#include "app/tests/window_test.h"
#include "app/uMain.h"
#include "batch/arguments.h"
#include "batch/session.h"
#include "batch/testing/transcript.h"
#include "numtext/format_settings.h"
#include "table/cell_table.h"
#include "testing/example_settings.h"

using korveline::app::FileDialog;
using korveline::app::FromQString;
using korveline::app::RateDialog;
using korveline::app::TForm1;
using korveline::app::ToQString;
namespace batch = korveline::batch;
namespace numtext = korveline::numtext;

namespace {

// Turns a row's locale name into the settings that both sides are given. There is no error for an
// unknown name: anything but the three names tested falls through to the last return, and that is
// how the "C" rows get theirs. A misspelt locale in sameResults_data would therefore run under the
// C settings without a word.
numtext::TFormatSettings Settings(const QString& name) {
    if (name == QLatin1String("en_US")) {
        return korveline::testing::EnUsSettings();
    }
    if (name == QLatin1String("de_DE")) {
        return korveline::testing::DeDeSettings();
    }
    if (name == QLatin1String("fr_FR")) {  // as de_DE, but a narrow no-break space groups
        // A copy, so that only the grouping character differs from the German settings and any
        // other change to those is followed here.
        numtext::TFormatSettings fs = korveline::testing::DeDeSettings();
        fs.ThousandSeparator = u'\u202f';
        return fs;
    }
    return {u'.', u'\0', u"", 0, 0, 0};  // C.UTF-8
}

// A scenario in korveline-batch's own words; "@" in an argument stands for the test's
// temporary folder.
using Script = std::vector<std::string>;

}  // namespace

namespace korveline::app::testing {

// Each script runs in a window of its row's settings.
class MatchesBatchTest : public WindowTest {
    Q_OBJECT

public:
    // No window at the start: its settings come from the row, which is known only inside
    // sameResults, so that calls OpenWindow itself.
    MatchesBatchTest() : WindowTest(Start::kNoWindow) {}

private Q_SLOTS:

    // Qt Test calls this before sameResults, which then runs once for each row: 4 locales by 11
    // scripts, 44 rows.
    void sameResults_data() {
        QTest::addColumn<QString>("locale");
        // The type here must be the very one that sameResults names in QFETCH. Script is an alias
        // of it, so the scripts can be streamed in as they are.
        QTest::addColumn<std::vector<std::string>>("script");

        // Each script is one flat list of words, as on a command line: "cell", "1", "amount",
        // "110" is a single command with three arguments. Several give a number with both decimal
        // marks, such as "7.25" and "7,25", so that whichever mark a locale uses, the other one is
        // tried as well. A script needs at least one command that writes to the log or raises a
        // message, or the last check of sameResults fails.
        const std::vector<std::pair<const char*, Script>> scripts = {
            {"ten per cent",
             {"cell", "0", "amount", "-100", "cell", "1", "amount", "110", "pv", "rr"}},
            {"annuity",
             {"cell", "0", "amount", "-100", "cell", "1", "amount", "30", "select", "1", "count",
              "5", "repeat", "rr", "pv", "table"}},
            {"fractional time",
             {"cell", "0", "amount", "-100", "cell", "1", "time", "0,5", "cell", "1", "time", "0.5",
              "cell", "1", "amount", "110", "rr", "pv"}},
            {"bad cells", {"cell", "0",   "amount", "5", "cell",   "2",  "time", "abc",
                           "cell", "2",   "amount", "x", "pv",     "rr", "cell", "0",
                           "time", "\\0", "cell",   "2", "amount", "",   "rr"}},
            {"faults",
             {"cell",   "0",          "time", "-3000", "cell", "0",      "amount",   "1",
              "pv",     "clear-memo", "cell", "0",     "time", "0",      "cell",     "0",
              "amount", "-100",       "cell", "1",     "time", "0.5",    "cell",     "1",
              "amount", "10",         "rr",   "cell",  "1",    "amount", "<b>1</b>", "rr"}},
            {"files",
             {"cell", "3", "amount", "100", "cell", "7", "amount", "-50.5", "save", "@/f.tsv",
              "clear-table", "load", "@/f.tsv", "pv", "load", "@/missing.tsv", "save",
              "@/no/such/folder/f.tsv", "table"}},
            {"every rate",
             {"cell", "0",      "amount", "-100",  "cell", "1", "amount", "230",   "cell",
              "2",    "amount", "-132",   "rates", "cell", "1", "amount", "1e308", "cell",
              "3",    "time",   "-400",   "rates", "cell", "0", "amount", "x",     "rates"}},
            {"rates typed",
             {"cell", "0",     "amount", "-100",  "cell", "1",     "amount", "110",  "pv-at",
              "7.25", "pv-at", "7,25",   "pv-at", "10",   "pv-at", "-100",   "mirr", "10",
              "12",   "mirr",  "x",      "12",    "cell", "2",     "amount", "-5",   "cell",
              "1",    "time",  "0.5",    "mirr",  "6,5",  "8.25",  "cell",   "1",    "amount",
              "",     "mirr",  "1",      "1",     "cell", "0",     "time",   "?",    "pv-at",
              "3",    "mirr",  "3",      "4"}},
            {"dated",
             {"cell",     "0",        "time",   "2026-01-01", "cell",     "0",        "amount",
              "-1000",    "cell",     "1",      "time",       "1.2.2026", "cell",     "1",
              "amount",   "500",      "cell",   "2",          "time",     "2/1/2026", "cell",
              "2",        "amount",   "700",    "cell",       "3",        "time",     "2026-12-01",
              "cell",     "3",        "amount", "1000",       "rates",    "pv-at",    "7,5",
              "pv-at",    "7.5",      "mirr",   "10",         "12",       "appraise", "10",
              "appraise", "-50",      "cell",   "3",          "time",     "5",        "rates",
              "appraise", "10",       "cell",   "3",          "amount",   "",         "appraise",
              "x",        "appraise", "0"}},
            {"appraisal of periods",
             {"cell",   "0",      "amount",   "-1000",    "cell",     "1",    "amount",
              "300",    "cell",   "2",        "amount",   "400",      "cell", "3",
              "amount", "500",    "appraise", "10",       "appraise", "12,5", "cell",
              "1",      "amount", "-300",     "appraise", "5"}},
            {"repeat to the end",
             {"cell", "97",     "time", "7.0",    "cell",       "97",     "amount",
              "-1",   "select", "97",   "count",  "2147483647", "repeat", "count",
              "abc",  "select", "0",    "repeat", "table",      "rr"}},
        };
        for (const char* locale : {"en_US", "de_DE", "fr_FR", "C"}) {
            for (const auto& [name, script] : scripts) {
                // The row's name joins both parts, as in "de_DE annuity", so a failure tells the
                // locale and the script.
                QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale) << script;
            }
        }
    }

    // Parses the script once, runs the commands through a batch session and then through a window
    // with equal settings, and compares what the two left behind. The parsed commands are shared,
    // so a difference comes from carrying them out, not from reading them.
    void sameResults() {
        QFETCH(QString, locale);
        QFETCH(std::vector<std::string>, script);
        const numtext::TFormatSettings settings = Settings(locale);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // QFETCH gave a copy, so the row's own data stays as it was. Only a leading "@" is
        // replaced: with the folder /tmp/x, "@/f.tsv" becomes "/tmp/x/f.tsv". This has to come
        // before `words` is built, since its views point into these strings.
        for (std::string& word : script) {
            if (!word.empty() && word[0] == '@') {
                word = dir.path().toStdString() + word.substr(1);
            }
        }
        std::vector<std::string_view> words(script.begin(), script.end());
        const batch::Request request = batch::ParseArguments(words);
        // A script with a mistake in its words stops here instead of being compared.
        QCOMPARE(request.kind, batch::Request::Kind::kRun);

        // The batch session.
        batch::testing::Transcript transcript;
        {
            // The batch goes first and in the same folder as the window, so a file it saves is
            // already there when the window saves under that name. That is when the Replace
            // question below comes up.
            batch::Session session(settings, transcript);
            for (const batch::Command& command : request.commands) {
                session.Run(command);
            }
        }

        // The window, driven by a user's actions.
        std::u16string next_file;
        // The dialog opens while a menu action is being triggered, and the handler reads
        // `next_file` at that moment through its reference. The loop must therefore set the name
        // before it calls trigger(). `next_rates` works in the same way.
        person_.file = [&](FileDialog& dialog) {
            dialog.SetFileName(next_file);
            return true;
        };
        // korveline-batch's save replaces without a question: the person answers Replace.
        person_.replace = [](std::u16string_view) { return true; };
        // The texts for the next rate dialog: one for kPresentValueAt and kAppraise, two for
        // kModifiedRate.
        std::vector<std::u16string> next_rates;
        person_.rates = [&](RateDialog& dialog) {
            dialog.SetTexts(next_rates);
            return true;
        };
        // Filled by kTable only, and added to if a script has more than one. For a script without
        // "table" it stays empty, as it must to equal the transcript's rows.
        std::vector<batch::testing::Transcript::Row> window_rows;
        {
            QVERIFY(OpenWindow(settings));
            TForm1& form = *form_;
            for (const batch::Command& command : request.commands) {
                using K = batch::CommandKind;
                // There is no default, so a compiler that warns about unhandled enumerators points
                // here when a CommandKind is added.
                switch (command.kind) {
                    case K::kLoad:
                        next_file = command.file_name;
                        form.menLoad->trigger();
                        break;
                    case K::kSave:
                        next_file = command.file_name;
                        form.menSave->trigger();
                        break;
                    case K::kPresentValue:
                        form.menPV->trigger();
                        break;
                    case K::kRateOfReturn:
                        form.menRR->trigger();
                        break;
                    case K::kClearMemo:
                        form.menClrMemo->trigger();
                        break;
                    case K::kClearTable:
                        form.menuClearTable->trigger();
                        break;
                    case K::kSelect:
                        // Qt takes the row first, whereas WriteCell and Cells below take the
                        // column first. The command names just a row, so column 0 is made current.
                        form.StringGrid1->setCurrentCell(command.row, 0);
                        break;
                    case K::kCount:
                        // Passed on as text, not as a number, so that a count such as "abc"
                        // reaches the box just as the script has it.
                        form.ebRepeat->SetText(command.text);
                        break;
                    case K::kRepeat:
                        // Like a person's click, this does nothing while the button is disabled.
                        form.btRepeat->click();
                        break;
                    case K::kCell:
                        // Written straight into the grid, with no cell editor opened, so no
                        // unfinished edit is pending when the next command runs.
                        form.StringGrid1->WriteCell(command.column, command.row, command.text);
                        break;
                    case K::kTable:
                        // Takes every row of the grid, blank ones too, in the transcript's own Row
                        // type, so that the two lists can be compared whole.
                        for (int row = 0; row < form.StringGrid1->RowCount(); ++row) {
                            window_rows.push_back({row, form.StringGrid1->Cells(0, row),
                                                   form.StringGrid1->Cells(1, row)});
                        }
                        break;
                    case K::kLoadStandardInput:
                        // QFAIL returns from the test function, so control does not run on into
                        // the next case.
                        QFAIL("the scripts read no standard input");
                    case K::kRates:
                        form.menAllRates->trigger();
                        break;
                    case K::kPresentValueAt:
                        // The rate stays as typed, "7,25" for instance, which leaves it to the
                        // window to read it by its own settings.
                        next_rates = {command.text};
                        form.menPVAt->trigger();
                        break;
                    case K::kModifiedRate:
                        // The order counts: the dialog receives `text` first and `text2` second.
                        next_rates = {command.text, command.text2};
                        form.menMIRR->trigger();
                        break;
                    case K::kPlot:
                        QFAIL("the window draws its picture on the screen, not into a file");
                    case K::kAppraise:
                        next_rates = {command.text};
                        form.menAppraise->trigger();
                        break;
                }
            }
            // Read inside this block, where `form` is in scope. Both logs are made into a
            // QStringList because QCOMPARE then reports the first line that differs.
            const QStringList window_log = MemoLines(form);
            QStringList batch_log;
            for (const std::u16string& line : transcript.log) {
                batch_log.append(ToQString(line));
            }
            QCOMPARE(window_log, batch_log);
        }
        QStringList batch_messages;
        for (const std::u16string& text : transcript.messages) {
            batch_messages.append(ToQString(text));
        }
        // The lists must match in order as well as in wording, so a message shown twice or too
        // early fails too.
        QCOMPARE(TakeMessages(), batch_messages);
        // A plain comparison: a failure here says that the tables differ but not in which row.
        QVERIFY(window_rows == transcript.rows);
        // Two empty results would agree as well, so this makes sure that the script had something
        // to compare. Table rows alone do not count.
        QVERIFY(!transcript.log.empty() || !transcript.messages.empty());
    }
};

}  // namespace korveline::app::testing

// Supplies main(). The class has Q_OBJECT inside a .cpp file, so its moc output has to be included
// after the class, as the next line does.
QTEST_MAIN(korveline::app::testing::MatchesBatchTest)
#include "tst_window_matches_batch.moc"
