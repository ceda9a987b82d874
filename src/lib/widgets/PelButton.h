#pragma once
// A push button whose text and tool tip can be translated.
// GUI thread only.

#include <QPushButton>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelButton : public PelTranslatable<QPushButton> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    explicit PelButton(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
};

} // namespace pelworth::lib::widgets
