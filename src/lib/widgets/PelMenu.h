#pragma once
// A menu whose title and tool tip can be translated; the translation walk also visits its items.
// GUI thread only.

#include <QMenu>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelMenu : public PelTranslatable<QMenu> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    explicit PelMenu(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
};

} // namespace pelworth::lib::widgets
