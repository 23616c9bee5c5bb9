/*
 * Turns pasted text into rows of cells, and words the message for a block that did not fit the
 * table.
 */
#include "app/paste_block.h"

namespace korveline::app {
namespace {

// "1 row", "2 rows".
QString Count(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

}  // namespace

// CR LF becomes LF first, so that one test finds either kind of final line break. Just one is
// dropped: "a\n\n" gives two rows, the second with one empty cell, as empty text does. Rows may
// differ in length.
QList<QStringList> PasteBlock(const QString& text) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (body.endsWith(QLatin1Char('\n'))) {
        body.chop(1);
    }
    QList<QStringList> block;
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        block.append(line.split(QLatin1Char('\t')));
    }
    return block;
}

QString PasteLeftOutMessage(qsizetype rows, qsizetype columns, int top, const QString& column,
                            qsizetype kept_rows, qsizetype kept_columns) {
    QStringList left_out;
    qsizetype left_out_count = 0;
    if (kept_rows < rows) {
        left_out.append(Count(rows - kept_rows, "row", "rows"));
        left_out_count += rows - kept_rows;
    }
    if (kept_columns < columns) {
        left_out.append(Count(columns - kept_columns, "column", "columns"));
        left_out_count += columns - kept_columns;
    }
    // The column heading goes in with the last group, whose values are put in together, so a "%7"
    // in a heading stays as it is. At least one kept count must be below its total, or the
    // sentence names nothing left out.
    return QStringLiteral(
               "The pasted block has %1 and %2; from row %3, %4, the table holds %5 and %6 of "
               "it, so %7 %8 not pasted.")
        .arg(Count(rows, "row", "rows"), Count(columns, "column", "columns"))
        .arg(top)
        .arg(column, Count(kept_rows, "row", "rows"), Count(kept_columns, "column", "columns"),
             left_out.join(QStringLiteral(" and ")),
             QLatin1String(left_out_count == 1 ? "was" : "were"));
}

}  // namespace korveline::app
