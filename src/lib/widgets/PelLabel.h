#pragma once
// A label whose text and tool tip can be translated.
// GUI thread only.

#include <QLabel>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelLabel : public PelTranslatable<QLabel> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    explicit PelLabel(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;
};

} // namespace pelworth::lib::widgets
