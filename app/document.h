#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include "app/questions.h"

namespace korveline::app {

class Document;

/// One step of a Document's history: a change that undo takes back and redo does again.
/// The document numbers the states of its table: a step that changes the table leads to a
/// state of its own (a revision never given before), any other step (Clear Memo) leaves the
/// table's revision as it was. A step may also carry the document's file name and saved
/// state before and after it (a Load), which undo and redo put back with the table.
class DocumentStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;

    void undo() final;
    void redo() final;

protected:
    /// What undo and redo do to the table (or the log).
    virtual void Undo() = 0;
    virtual void Redo() = 0;

    /// Whether the step changes the table, the part of the document that is saved.
    virtual bool ChangesTable() const { return true; }

    /// For a step that takes `other` into itself (mergeWith): the state after it is now the
    /// one after `other`.
    void TakeRevisionOf(const DocumentStep& other) { after_ = other.after_; }

private:
    friend class Document;

    struct FileState {
        std::u16string name;
        std::uint64_t saved = 0;  // the revision that the file holds
    };

    Document* document_ = nullptr;
    std::uint64_t before_ = 0;
    std::uint64_t after_ = 0;
    std::optional<std::pair<FileState, FileState>> file_;  // before and after
};

/// The document a window shows, free of any widget and of the file system: the table's
/// history (Qt's undo stack), the name of the file last loaded or saved, whether the table
/// differs from that file (or from the fresh table before either), the title that says so,
/// and whether the window may close or the desktop's session end.
class Document {
public:
    /// What the document does to ask about unsaved changes, and to save them.
    using AskFn = std::function<CloseAnswer()>;
    using SaveFn = std::function<void()>;

    /// `on_change` runs whenever the title or the unsaved state may have changed; `ask`
    /// asks whether unsaved changes are to be saved (the close question), and `save` saves
    /// them (File > Save), whenever the window's close or the desktop's log-out needs it.
    Document(std::function<void()> on_change, AskFn ask, SaveFn save);

    /// Gives up the history without a word to anybody: no change is reported any more.
    ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    /// How many steps the history keeps; the oldest go first.
    static constexpr int kHistorySteps = 100;

    /// The history: one step per change of the table, and Clear Memo.
    QUndoStack& History() { return history_; }

    const QUndoStack& History() const { return history_; }

    /// Makes `step`, a change already made, the newest step of the history (it may merge
    /// into the one before, as typing does).
    void Record(DocumentStep* step);

    /// Runs `load`, which reads the file `name` into the table and records its change as a
    /// step (Record); then the table is the file's, and the title names it. The step
    /// carries the name and saved state before and after it, so undo puts back both with
    /// the table. A `load` that throws changes neither name nor saved state.
    void RecordLoad(std::u16string_view name, const std::function<void()>& load);

    /// The file the window starts on. With the history still empty, `load` reads it into
    /// the table; once read whole, that table is the starting state, not a step: unchanged
    /// and named `name`, as the fresh table was. A `load` that throws leaves the table as
    /// far as it was read, and neither name nor saved state. With steps in the history
    /// already, the file is read as File > Load reads one: RecordLoad(name, record_load).
    void StartFrom(std::u16string_view name, const std::function<void()>& load,
                   const std::function<void()>& record_load);

    /// After the table was written to `name`: the table as it is now is the saved one.
    void MarkSaved(std::u16string_view name);

    /// The file last loaded or saved; empty before either.
    const std::u16string& FileName() const { return file_name_; }

    /// Whether saving would write over an existing file other than FileName, given what
    /// the file system says of the name chosen: whether it is an `existing_file`, and
    /// whether it is the `same_file` as FileName (by another name, or through a link: the
    /// document's own).
    bool WouldReplaceAnother(bool existing_file, bool same_file) const;

    /// Whether the table differs from what was last loaded or saved, or from the starting
    /// table before either (undoing back to that state counts as no difference).
    bool Changed() const;

    /// The window's title after `caption`, with Qt's unsaved mark placeholder "[*]": the
    /// file's name then the caption, "flows.tsv[*] — KORVELINE…"; without a file, the
    /// caption, marked "[*]" in front while the table has changed.
    QString Title(std::u16string_view caption) const;

    /// The desktop's log-out: with changes, and `may_ask()` true, asks as the close does
    /// and gives false when the log-out is to be cancelled; a close that follows
    /// (MayCloseNow) with the table unchanged meanwhile asks nothing more. Without changes
    /// (`may_ask` is not called then), or unable to ask, gives true.
    bool LetSessionEnd(const std::function<bool()>& may_ask);

    /// The window's close: true when a log-out let it go with the table as it is now
    /// (once); otherwise true without changes; with them, asks: Save saves and gives true
    /// only when the table was saved; Discard gives true; Cancel false.
    bool MayCloseNow();

private:
    friend class DocumentStep;

    // Whether the window may go now: the question of MayCloseNow.
    bool MayClose();

    // The table's revision at the history's present index.
    std::uint64_t Revision() const;

    // A step carrying file states puts `state` back.
    void Restore(const DocumentStep::FileState& state);

    QUndoStack history_;
    std::function<void()> on_change_;
    AskFn ask_;
    SaveFn save_;
    std::uint64_t last_revision_ = 0;            // the newest revision given
    std::uint64_t start_revision_ = 0;           // the table's before any step
    std::uint64_t saved_revision_ = 0;           // the table's when last loaded or saved
    bool loading_ = false;                       // inside RecordLoad's load
    std::unique_ptr<DocumentStep> loaded_step_;  // its step, pushed once the load is over
    std::u16string file_name_;
    std::optional<std::uint64_t> end_approved_at_;  // the revision a log-out let go
};

}  // namespace korveline::app
