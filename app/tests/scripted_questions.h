#pragma once

// A person answering the window's questions as a test scripts them: each question that a
// test gives an answer function is answered by it, without showing anything; the others
// are the real dialogs. Made, it takes the place of whoever answered before; destroyed, it
// gives the place back.

#include <functional>
#include <string_view>

#include <QWidget>

#include "app/file_dialog.h"
#include "app/questions.h"
#include "app/rate_dialog.h"

namespace korveline::app::testing {

class ScriptedQuestions final : public Questions {
public:
    ScriptedQuestions() : replaced_(SetQuestions(this)) {}

    ~ScriptedQuestions() override { SetQuestions(replaced_); }

    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

    std::function<bool(FileDialog& dialog)> file;
    std::function<bool(RateDialog& dialog)> rates;
    std::function<void(std::u16string_view message)> message;
    std::function<CloseAnswer(QWidget* window)> close;
    std::function<bool(std::u16string_view file_name)> replace;

    bool ChooseFile(FileDialog& dialog) override {
        return file ? file(dialog) : real_.ChooseFile(dialog);
    }

    bool ChooseRates(RateDialog& dialog) override {
        return rates ? rates(dialog) : real_.ChooseRates(dialog);
    }

    void Tell(std::u16string_view text) override {
        if (message) {
            message(text);
        } else {
            real_.Tell(text);
        }
    }

    CloseAnswer AskClose(QWidget* window) override {
        return close ? close(window) : real_.AskClose(window);
    }

    bool AskReplace(QWidget* window, std::u16string_view file_name) override {
        return replace ? replace(file_name) : real_.AskReplace(window, file_name);
    }

private:
    DialogQuestions real_;
    Questions* replaced_;
};

}  // namespace korveline::app::testing
