#pragma once
// A radio button whose text and tool tip can be translated.
// GUI thread only.

#include <QRadioButton>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelRadioButton : public PelTranslatable<QRadioButton> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    explicit PelRadioButton(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
};

} // namespace pelworth::lib::widgets
