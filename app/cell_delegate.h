#pragma once

#include <QStyledItemDelegate>

namespace korveline::app {

class StringGrid;

/// The editor and painter of a StringGrid's cells. It stores the editor's text into its
/// cell with every keystroke, keeps a cell of any length whole (the line editor's own
/// limit is lifted), hands Tab and Shift+Tab to StringGrid::TabFromEditor and Enter to
/// StringGrid::EnterDown,
/// keeps the editor open while the menu bar borrows the focus, paints only as much of a cell as
/// its rectangle shows (StringGrid::kPaintedUnitsPerPixel), aligns numbers right and other
/// text left, and shows a text wider than its cell in the cell's tooltip. Owned by its grid.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

    /// A cell's tooltip: its whole text when that is wider than the cell shows it (up to
    /// kMostInToolTip units), as plain text; none otherwise.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    /// The most UTF-16 units of a cell's text that its tooltip shows; a longer text ends
    /// in an ellipsis there.
    static constexpr qsizetype kMostInToolTip = qsizetype{1} << 12;

protected:
    /// Aligns a cell's text: right when it reads as a number (StringGrid::ShowsAsNumber),
    /// left otherwise, centred in height.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    StringGrid* grid_;
};

}  // namespace korveline::app
