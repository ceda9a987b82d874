#pragma once
// A table model over a matrix of texts, with column titles and column widths for its column
// model. The column count is whatever setColumncount gave (0 by default), independent of the
// header and row lengths; cells and titles outside the arrays read as empty (a view may ask for
// them). GUI thread only.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "lib/widgets/table/PelTableColumn.h"

namespace pelworth::lib::widgets::table {

class PelTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // No rows, no header, no widths, 0 columns.
    explicit PelTableModel(QObject* parent = nullptr);

    virtual void setTable(const QList<QStringList>& table);
    virtual void setHeaderWidth(const QList<int>& headerWidth);
    virtual void setHeader(const QStringList& header);
    virtual void setColumncount(int columnCount);
    // One column per entry of headerWidth: model column i, titled header[i] (empty when header is
    // shorter), at most headerWidth[i] pixels wide when that is above 0, else the default widths.
    virtual std::vector<PelTableColumn> getColumnModel() const;

    // table[row][column]; a null text outside the table.
    virtual QString getValueAt(int row, int column) const;
    // The number of rows of the table.
    virtual int getRowCount() const;
    // header[column]; a null text outside the header.
    virtual QString getColumnName(int column) const;
    virtual int getColumnCount() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int columnCount_ = 0;
    QList<QStringList> table_;
    QStringList header_;
    QList<int> headerWidth_;
};

} // namespace pelworth::lib::widgets::table
