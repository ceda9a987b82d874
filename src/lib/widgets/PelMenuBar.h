#pragma once
// A menu bar: it has no text of its own (the text flag starts off, setTextTranslation does nothing,
// getTextTranslation is always empty); the translation walk passes through it to its menus.
// GUI thread only.

#include <QMenuBar>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelMenuBar : public PelTranslatable<QMenuBar> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag off, tool-tip flag off.
    explicit PelMenuBar(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
};

} // namespace pelworth::lib::widgets
