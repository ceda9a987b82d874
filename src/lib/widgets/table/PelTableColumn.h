#pragma once
// One column of a table's column model: which model column it shows, its header text and its
// widths in pixels, with the toolkit's defaults (width and preferred width 75, minimum 15, no
// maximum). GUI thread only.

#include <QString>
#include <climits>

namespace pelworth::lib::widgets::table {

struct PelTableColumn {
    static constexpr int DEFAULT_WIDTH = 75;
    static constexpr int MIN_WIDTH = 15;

    // The model column shown.
    int modelIndex = 0;
    QString headerValue;
    int minWidth = MIN_WIDTH;
    int maxWidth = INT_MAX;
    int preferredWidth = DEFAULT_WIDTH;
    int width = DEFAULT_WIDTH;

    // Sets the maximum, kept at least the minimum; the current and preferred widths shrink to it.
    void setMaxWidth(int max) {
        maxWidth = max < minWidth ? minWidth : max;
        if (width > maxWidth) {
            width = maxWidth;
        }
        if (preferredWidth > maxWidth) {
            preferredWidth = maxWidth;
        }
    }
};

} // namespace pelworth::lib::widgets::table
