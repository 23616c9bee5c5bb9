#include "app/file_dialog.h"

#include <QFileDialog>

#include "app/qt_text.h"
#include "app/questions.h"

namespace korveline::app {
FileDialog::FileDialog(Kind kind, QWidget* parent) : QObject(parent), kind_(kind), owner_(parent) {}

bool FileDialog::Execute() {
    return CurrentQuestions().ChooseFile(*this);
}

bool FileDialog::ShowModal() {
    const std::unique_ptr<QFileDialog> dialog = MakeQtDialog();
    if (dialog->exec() != QDialog::Accepted) {
        return false;
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        return false;
    }
    // Qt decodes file names as UTF-8 and lists none that is not, so this is valid UTF-16;
    // the core turns it back into the same bytes (files/file_name.h).
    file_name_ = FromQString(kind_ == Kind::kSave
                                 ? NameWithEnding(chosen.front(), dialog->selectedNameFilter())
                                 : chosen.front());
    return true;
}

std::unique_ptr<QFileDialog> FileDialog::MakeQtDialog() const {
    auto dialog = std::make_unique<QFileDialog>(owner_);
    // Titled as the menu item that opens it; Windows's own dialog shows a blank title
    // otherwise.
    dialog->setWindowTitle(kind_ == Kind::kSave ? QStringLiteral("Save") : QStringLiteral("Load"));
    dialog->setNameFilters(QtNameFilters(filter_));
    if (kind_ == Kind::kSave) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // Open, too, takes a name that does not exist; opening it then fails with a message.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!file_name_.empty()) {
        dialog->selectFile(ToQString(file_name_));
    }
    return dialog;
}

QStringList FileDialog::QtNameFilters(std::u16string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // The parts are taken two at a time, and a last one without a partner is dropped: "a|*.x|"
    // splits into three parts but gives one filter, and an empty filter gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
        }
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    return filters;
}

QString FileDialog::NameWithEnding(const QString& name, const QString& name_filter) {
    // The patterns stand between the last parentheses: "description (*.tsv)".
    const qsizetype open = name_filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = name_filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) {
        return name;
    }
    const QStringList patterns =
        name_filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Several patterns leave no single ending to add, so "(*.x *.y)" keeps the name as it is.
    if (patterns.size() != 1 || !patterns.front().startsWith(QLatin1String("*."))) {
        return name;
    }
    const QString ending = patterns.front().mid(1);  // ".tsv"
    // An ending must be literal text after the dot: "*.*" gives ".*", which holds a wildcard, and
    // "*." gives a bare dot, so neither is added.
    if (ending.size() < 2 || ending.contains(QLatin1Char('*')) || ending.contains(QLatin1Char('?'))
        || ending.contains(QLatin1Char('['))) {
        return name;
    }
    // Only the part after the last slash counts, so a dot in a folder's name is no ending:
    // "/a.b/flows" becomes "/a.b/flows.tsv". Without a slash, lastIndexOf gives -1 and the whole
    // name is looked at.
    const QString last_part = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (last_part.isEmpty() || last_part.mid(1).contains(QLatin1Char('.'))) {
        return name;
    }
    return name + ending;
}

}  // namespace korveline::app
