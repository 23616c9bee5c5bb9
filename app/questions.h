#pragma once

#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

class FileDialog;
class RateDialog;

/// What a person answers when the window with unsaved changes is being closed.
enum class CloseAnswer { kSave, kDiscard, kCancel };

/// The questions the program asks a person, and the messages it tells: the one place where
/// the program waits for an answer. The program asks through CurrentQuestions; the real
/// dialogs answer (DialogQuestions) unless a test has put a scripted person in their place
/// (SetQuestions).
class Questions {
public:
    virtual ~Questions() = default;

    /// A file name, in `dialog` (its kind, filter and starting name): true with the chosen
    /// name then in the dialog's FileName; false when the person cancelled.
    virtual bool ChooseFile(FileDialog& dialog) = 0;

    /// One or more rates, in `dialog`: true with the texts then in its Texts; false when
    /// the person cancelled.
    virtual bool ChooseRates(RateDialog& dialog) = 0;

    /// Tells `message` and returns once the person has seen it.
    virtual void Tell(std::u16string_view message) = 0;

    /// Whether the unsaved changes of `window` are to be saved, discarded, or the closing
    /// cancelled.
    virtual CloseAnswer AskClose(QWidget* window) = 0;

    /// Whether the existing file `file_name`, which is not the document's own, is to be
    /// replaced by Save: true for Replace, false for Cancel.
    virtual bool AskReplace(QWidget* window, std::u16string_view file_name) = 0;
};

/// The real dialogs: the file dialog, the rate dialog, the message box, the close
/// question and the replace question, each modal.
class DialogQuestions final : public Questions {
public:
    bool ChooseFile(FileDialog& dialog) override;
    bool ChooseRates(RateDialog& dialog) override;
    void Tell(std::u16string_view message) override;
    CloseAnswer AskClose(QWidget* window) override;
    bool AskReplace(QWidget* window, std::u16string_view file_name) override;
};

/// Whom the program asks now: the real dialogs, or what SetQuestions put in their place.
Questions& CurrentQuestions();

/// Makes `questions` whom the program asks from now on (nullptr: the real dialogs); the
/// caller keeps it alive until it is replaced. Gives the one replaced (nullptr for the real
/// dialogs).
Questions* SetQuestions(Questions* questions);

}  // namespace korveline::app
