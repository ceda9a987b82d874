#pragma once
// A border layout: at most one widget in each of five places. North and South take the whole
// width at their preferred height, West and East the height left between them at their preferred
// width, and Center everything that remains. No margins and no gaps. The preferred size is the
// widest row (North, South, or West + Center + East) by the heights stacked up. A place that is
// taken is given up when a new widget is added there (the earlier widget stays with its owner but
// is no longer placed). GUI thread only.

#include <QLayout>
#include <QRect>
#include <QSize>
#include <array>

namespace pelworth::lib::widgets {

class PelBorderLayout : public QLayout {
    Q_OBJECT

public:
    enum Position { North = 0, South = 1, East = 2, West = 3, Center = 4 };

    // An empty layout; with a parent widget it becomes that widget's layout.
    explicit PelBorderLayout(QWidget* parent = nullptr);
    ~PelBorderLayout() override;

    // Adds the widget at the position (it becomes a child of the layout's widget).
    void addWidget(QWidget* widget, Position position);
    // Adds at Center.
    void addWidget(QWidget* widget) { addWidget(widget, Center); }
    // Takes ownership of the item and places it at Center (what QLayout's own addWidget calls).
    void addItem(QLayoutItem* item) override;
    // Takes ownership of the item and places it at the position.
    void addItem(QLayoutItem* item, Position position);
    // The widget at the position, or null.
    QWidget* widgetAt(Position position) const;

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The occupied places in the order North, South, East, West, Center; index of the i-th one.
    int slotOfIndex(int index) const;
    QSize computeSize(bool preferred) const;

    std::array<QLayoutItem*, 5> items_{};
};

} // namespace pelworth::lib::widgets
