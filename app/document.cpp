#include "app/document.h"

#include <cassert>

#include <QFileInfo>
#include <QScopeGuard>

#include "app/qt_text.h"

namespace korveline::app {

// The stack signals indexChanged only after this returns, so the change callback already sees the
// restored name and saved revision.
void DocumentStep::undo() {
    Undo();
    if (document_ != nullptr && file_) {
        document_->Restore(file_->first);
    }
}

void DocumentStep::redo() {
    Redo();
    if (document_ != nullptr && file_) {
        document_->Restore(file_->second);
    }
}

Document::Document(std::function<void()> on_change, AskFn ask, SaveFn save)
    : on_change_(std::move(on_change)), ask_(std::move(ask)), save_(std::move(save)) {
    history_.setUndoLimit(kHistorySteps);
    QObject::connect(&history_, &QUndoStack::indexChanged, &history_, [this] {
        if (end_approved_at_ && *end_approved_at_ != Revision()) {
            end_approved_at_.reset();
        }
        on_change_();
    });
}

Document::~Document() {
    // Emptying the stack as it goes announces every change; the window is going too.
    history_.blockSignals(true);
}

std::uint64_t Document::Revision() const {
    const int index = history_.index();
    if (index > 0) {
        return static_cast<const DocumentStep*>(history_.command(index - 1))->after_;
    }
    // Back before every step kept: the state the oldest one started from.
    return history_.count() > 0 ? static_cast<const DocumentStep*>(history_.command(0))->before_
                                : start_revision_;
}

void Document::Record(DocumentStep* step) {
    step->document_ = this;
    step->before_ = Revision();
    step->after_ = step->ChangesTable() ? ++last_revision_ : step->before_;
    if (loading_) {  // RecordLoad gives it the file states, then pushes it
        assert(loaded_step_ == nullptr);
        loaded_step_.reset(step);
        return;
    }
    history_.push(step);
}

void Document::RecordLoad(std::u16string_view name, const std::function<void()>& load) {
    const DocumentStep::FileState before{file_name_, saved_revision_};
    {
        // The load's step is pushed once the load is over; a load that throws part-way
        // leaves it as a step without file states.
        loading_ = true;
        const auto push = qScopeGuard([this] {
            loading_ = false;
            if (loaded_step_ != nullptr) {
                history_.push(loaded_step_.release());
            }
        });
        load();
        if (loaded_step_ != nullptr) {
            loaded_step_->file_.emplace(
                before, DocumentStep::FileState{std::u16string(name), loaded_step_->after_});
        }
    }
    file_name_ = name;
    saved_revision_ = Revision();
    on_change_();
}

void Document::StartFrom(std::u16string_view name, const std::function<void()>& load,
                         const std::function<void()>& record_load) {
    if (history_.count() > 0) {
        RecordLoad(name, record_load);
        return;
    }
    load();
    history_.clear();  // read whole, the file is where the history starts
    start_revision_ = ++last_revision_;
    file_name_ = name;
    saved_revision_ = start_revision_;
    on_change_();
}

bool Document::WouldReplaceAnother(bool existing_file, bool same_file) const {
    // A new name, or a folder or device that Save refuses anyway: nothing is replaced.
    return existing_file && (file_name_.empty() || !same_file);
}

void Document::MarkSaved(std::u16string_view name) {
    file_name_ = name;
    saved_revision_ = Revision();
    on_change_();
}

void Document::Restore(const DocumentStep::FileState& state) {
    file_name_ = state.name;
    saved_revision_ = state.saved;
}

bool Document::Changed() const {
    return Revision() != saved_revision_;
}

QString Document::Title(std::u16string_view caption) const {
    QString title = ToQString(caption);
    if (!file_name_.empty()) {
        QString name = QFileInfo(ToQString(file_name_)).fileName();
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));  // Qt's escape
        return name + QStringLiteral("[*] \u2014 ") + title;
    }
    if (Changed()) {
        title.prepend(QStringLiteral("[*]"));
    }
    return title;
}

bool Document::MayClose() {
    if (!Changed()) {
        return true;
    }
    switch (ask_()) {
        case CloseAnswer::kSave:
            save_();
            return !Changed();
        case CloseAnswer::kDiscard:
            return true;
        case CloseAnswer::kCancel:
            break;
    }
    return false;
}

bool Document::LetSessionEnd(const std::function<bool()>& may_ask) {
    if (!Changed() || !may_ask()) {
        return true;
    }
    if (!MayClose()) {
        return false;
    }
    end_approved_at_ = Revision();
    return true;
}

bool Document::MayCloseNow() {
    if (std::exchange(end_approved_at_, std::nullopt) == Revision()) {
        return true;
    }
    return MayClose();
}

}  // namespace korveline::app
