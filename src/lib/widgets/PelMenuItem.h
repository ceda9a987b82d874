#pragma once
// A menu item (an action shown in a menu) whose text and tool tip can be translated.
// Its tool tip is the one given through setToolTipTranslation only: an action without one reports
// none, where the toolkit would report the item's text. GUI thread only.

#include <QAction>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelMenuItem : public PelTranslatable<QAction> {
    Q_OBJECT

public:
    // An item without text; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    // The parent (usually the menu that shows it) owns it.
    explicit PelMenuItem(QObject* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
    void setToolTipTranslation(const QString& text) override;
    QString getToolTipTranslation() const override;

private:
    QString toolTip_;
};

} // namespace pelworth::lib::widgets
