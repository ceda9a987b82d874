/*
 * Serves a matrix of texts to Qt views and builds the column descriptions for a table. The rows,
 * titles, widths and column count are set separately and need not agree in size, so reads go
 * through bounds-checked getters that return a null text outside the data. The Qt overrides turn
 * that null into an empty variant.
 */
#include "lib/widgets/table/PelTableModel.h"

#include <algorithm>

namespace pelworth::lib::widgets::table {

PelTableModel::PelTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void PelTableModel::setTable(const QList<QStringList>& table) {
    // The reset pair makes attached views drop their old indexes and read the rows again.
    beginResetModel();
    table_ = table;
    endResetModel();
}

void PelTableModel::setHeaderWidth(const QList<int>& headerWidth) {
    headerWidth_ = headerWidth;
}

void PelTableModel::setHeader(const QStringList& header) {
    header_ = header;
    // With no columns the last section would be -1, so no signal is sent.
    if (columnCount_ > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
    }
}

void PelTableModel::setColumncount(int columnCount) {
    beginResetModel();
    columnCount_ = columnCount;
    endResetModel();
}

std::vector<PelTableColumn> PelTableModel::getColumnModel() const {
    std::vector<PelTableColumn> columns;
    // The width list, not the column count, sets how many columns come out.
    for (int i = 0; i < headerWidth_.size(); ++i) {
        PelTableColumn column;
        column.modelIndex = i;
        if (headerWidth_[i] > 0) {
            // A width of 40 also shrinks the default 75 to 40; 10 is raised to the minimum 15; 200
            // leaves the current width at 75.
            column.setMaxWidth(headerWidth_[i]);
        }
        column.headerValue = getColumnName(i);
        columns.push_back(column);
    }
    return columns;
}

QString PelTableModel::getValueAt(int row, int column) const {
    // Rows may differ in length, so the column is checked against its own row, after the row index
    // is known to be valid.
    if (row < 0 || row >= table_.size() || column < 0 || column >= table_[row].size()) {
        return QString();
    }
    return table_[row][column];
}

int PelTableModel::getRowCount() const {
    return static_cast<int>(table_.size());
}

QString PelTableModel::getColumnName(int column) const {
    if (column < 0 || column >= header_.size()) {
        return QString();
    }
    return header_[column];
}

int PelTableModel::getColumnCount() const {
    return columnCount_;
}

int PelTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : getRowCount();
}

int PelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(0, getColumnCount());
}

QVariant PelTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    const QString value = getValueAt(index.row(), index.column());
    return value.isNull() ? QVariant() : QVariant(value);
}

QVariant PelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString name = getColumnName(section);
        return name.isNull() ? QVariant() : QVariant(name);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace pelworth::lib::widgets::table
