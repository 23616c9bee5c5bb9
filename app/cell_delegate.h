#pragma once

#include <QStyledItemDelegate>

namespace korveline::app {

class StringGrid;

/// The editor and painter of a StringGrid's cells. It stores the editor's text into its
/// cell with every keystroke, keeps a cell of any length whole (the line editor's own
/// limit is lifted), hands Tab and Shift+Tab to StringGrid::TabFromEditor and Enter to
/// StringGrid::EnterDown,
/// keeps the editor open while the menu bar borrows the focus, and paints only as much of a cell as
/// its rectangle shows (StringGrid::kPaintedUnitsPerPixel). Owned by its grid.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    StringGrid* grid_;
};

}  // namespace korveline::app
