#pragma once

#include <functional>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace korveline::app {

/// Whether the desktop's session may end: given `may_ask`, which asks the session manager
/// whether a person may be asked now (call it only when there is something to ask about).
using LetSessionEndFn = std::function<bool(const std::function<bool()>& may_ask)>;

/// Answers the desktop's log-out (Qt's session manager's commitDataRequest) for as long as
/// `context` lives: `let_end` false cancels the log-out. The session manager's attention is
/// asked for only when `let_end` calls `may_ask`, and handed back after it.
void AnswerSessionEnd(QObject* context, LetSessionEndFn let_end);

}  // namespace korveline::app
