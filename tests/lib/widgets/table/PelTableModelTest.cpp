/*
 * Fills a table model from plain arrays and reads it back through its own getters and through the
 * calls a Qt view makes. Rows, titles and the column count are set separately and need not agree,
 * so the tests also read cells and titles that are not there. A second test turns titles and
 * widths into column descriptions.
 */
#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QTableView>

#include "lib/widgets/table/PelTableModel.h"

using pelworth::lib::widgets::table::PelTableColumn;
using pelworth::lib::widgets::table::PelTableModel;

TEST(PelTableModelTest, CellsTitlesAndCountsComeFromTheArrays) {
    PelTableModel model;
    EXPECT_EQ(model.getColumnCount(), 0);
    EXPECT_EQ(model.getRowCount(), 0);
    // The last row has one cell only, for the short-row checks below.
    model.setTable({{"e4", "e5"}, {"Nf3", "Nc6"}, {"Bb5"}});
    model.setHeader({"White", "Black"});
    EXPECT_EQ(model.getRowCount(), 3);
    EXPECT_EQ(model.getColumnCount(), 0); // whatever setColumncount gave
    model.setColumncount(2);
    EXPECT_EQ(model.getColumnCount(), 2);
    EXPECT_EQ(model.getValueAt(1, 1), "Nc6");
    EXPECT_EQ(model.getColumnName(0), "White");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "e4");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Black");
    // A short row and a missing title read as nothing, also when a view asks for them.
    EXPECT_TRUE(model.getValueAt(2, 1).isNull());
    // The null text has to reach a view as an invalid QVariant, not as an empty string.
    EXPECT_FALSE(model.data(model.index(2, 1)).isValid());
    // Now wider than both the rows and the titles, so the view below asks for cells and a title
    // that do not exist.
    model.setColumncount(3);
    EXPECT_TRUE(model.getColumnName(2).isNull());
    // The view does not own the model. Declared after it, the view is destroyed first.
    QTableView view;
    view.setModel(&model);
    view.show();
    EXPECT_EQ(view.model()->columnCount(), 3);
}

TEST(PelTableModelTest, ColumnModelFollowsTheHeaderWidths) {
    PelTableModel model;
    model.setHeader({"Move", "Score", "Depth"});
    // A width of 0 sets no maximum, 50 becomes the maximum, current and preferred width alike, and
    // 10 is too narrow and is raised to the minimum.
    model.setHeaderWidth({0, 50, 10});
    const auto columns = model.getColumnModel();
    // Stops the test on a wrong count, because the lines below index the columns unchecked.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].modelIndex, 0);
    EXPECT_EQ(columns[0].headerValue, "Move");
    EXPECT_EQ(columns[0].maxWidth, INT_MAX);
    EXPECT_EQ(columns[0].width, PelTableColumn::DEFAULT_WIDTH);
    EXPECT_EQ(columns[1].maxWidth, 50);
    EXPECT_EQ(columns[1].width, 50);
    EXPECT_EQ(columns[1].preferredWidth, 50);
    // The maximum never goes below the minimum width.
    EXPECT_EQ(columns[2].maxWidth, PelTableColumn::MIN_WIDTH);
    EXPECT_EQ(columns[2].width, PelTableColumn::MIN_WIDTH);
    EXPECT_EQ(columns[2].headerValue, "Depth");
}
