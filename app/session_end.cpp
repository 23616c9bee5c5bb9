/*
 * Connects a handler that carries `let_end`'s answer to the session manager. The application
 * object must already exist, as `qApp` is the sender.
 */
#include "app/session_end.h"

#include <utility>

#include <QGuiApplication>
#include <QSessionManager>

namespace korveline::app {

void AnswerSessionEnd(QObject* context, LetSessionEndFn let_end) {
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, context,
                     [let_end = std::move(let_end)](QSessionManager& manager) {
                         bool asked = false;
                         const bool may_end = let_end([&] {
                             asked = true;
                             return manager.allowsInteraction();
                         });
                         if (!may_end) {
                             manager.cancel();
                         }
                         // release() gives back what allowsInteraction() asked for, even when that
                         // was refused; unasked, there is nothing to hand back.
                         if (asked) {
                             manager.release();
                         }
                     });
}

}  // namespace korveline::app
