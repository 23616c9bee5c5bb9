#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korveline::app {

/// Pasted text as a block of cells: lines (ended by CR LF or LF; one line break at the very
/// end ends the last line rather than starting an empty one), each split at its tabs.
///   PasteBlock("1\t2\r\n3\t4\n") -> {{"1", "2"}, {"3", "4"}}
///   PasteBlock("a")              -> {{"a"}}
QList<QStringList> PasteBlock(const QString& text);

/// What the message box says when a pasted block of `rows` x `columns` cells, placed at row
/// `top` of the column headed `column`, kept only `kept_rows` x `kept_columns` of them:
///   PasteLeftOutMessage(3, 3, 98, "Time", 2, 2) ->
///   "The pasted block has 3 rows and 3 columns; from row 98, Time, the table holds
///   2 rows and 2 columns of it, so 1 row and 1 column were not pasted."
QString PasteLeftOutMessage(qsizetype rows, qsizetype columns, int top, const QString& column,
                            qsizetype kept_rows, qsizetype kept_columns);

}  // namespace korveline::app
