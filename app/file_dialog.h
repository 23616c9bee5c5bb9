#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QFileDialog;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// A file dialog for opening or saving one file: set `Filter`, call `Execute`, then read
/// `FileName`. Each dialog starts with the name last chosen in it (empty at first). The
/// open dialog accepts the name of a file that does not exist; the save dialog accepts an
/// existing file without asking. Owned by its parent window.
class FileDialog : public QObject {
public:
    enum class Kind { kOpen, kSave };

    FileDialog(Kind kind, QWidget* parent);

    Kind DialogKind() const { return kind_; }

    /// Pairs of description and pattern, each part ended by "|":
    /// "tab separated values|*.tsv"; a pattern may list several, separated by ";".
    const std::u16string& Filter() const { return filter_; }

    void SetFilter(std::u16string_view filter) { filter_ = filter; }

    /// The name last chosen; the dialog starts from it.
    const std::u16string& FileName() const { return file_name_; }

    void SetFileName(std::u16string_view name) { file_name_ = name; }

    /// Asks the person for a file name (Questions::ChooseFile of CurrentQuestions). True
    /// when the person chose a file, whose name is then in FileName; false when the person
    /// cancelled, and FileName stays as it was.
    bool Execute();

    /// The real dialog, shown modally: Execute's result as the person gives it. The save
    /// dialog gives the name the ending of the chosen filter (NameWithEnding).
    bool ShowModal();

    /// The Qt dialog Execute shows, set up from Kind (its title "Save" or "Load"), Filter
    /// and FileName, not yet shown.
    std::unique_ptr<QFileDialog> MakeQtDialog() const;

    /// Filter in the form Qt's file dialogs take:
    ///   QtNameFilters(u"tab separated values|*.tsv") -> {"tab separated values (*.tsv)"}
    ///   QtNameFilters(u"a|*.x;*.y|b|*")              -> {"a (*.x *.y)", "b (*)"}
    static QStringList QtNameFilters(std::u16string_view filter);

    /// `name` as the save dialog gives it under the chosen `name_filter` (in Qt's form):
    /// with the filter's ending added when the filter has one ("*.tsv") and the name's last
    /// part has none, a leading dot not counting; otherwise as it is.
    ///   NameWithEnding("/tmp/flows", "tab separated values (*.tsv)")    -> "/tmp/flows.tsv"
    ///   NameWithEnding("/tmp/flows.txt", "tab separated values (*.tsv)") -> "/tmp/flows.txt"
    ///   NameWithEnding("/tmp/.flows", "tab separated values (*.tsv)")   -> "/tmp/.flows.tsv"
    ///   NameWithEnding("/tmp/flows", "every file (*)")                  -> "/tmp/flows"
    static QString NameWithEnding(const QString& name, const QString& name_filter);

private:
    Kind kind_;
    QWidget* owner_;
    std::u16string filter_;
    std::u16string file_name_;
};

}  // namespace korveline::app
