#pragma once
// A tabbed pane. Its translated text is kept as the pane's name, an identifying text that is never
// displayed: tab titles are set by the pane's owner.
// GUI thread only.

#include <QTabWidget>

#include "lib/widgets/PelTranslatable.h"

namespace pelworth::lib::widgets {

class PelTabbedPane : public PelTranslatable<QTabWidget> {
    Q_OBJECT

public:
    // An empty widget; keys "undefText" and "undefToolTip", text flag on, tool-tip flag off.
    explicit PelTabbedPane(QWidget* parent = nullptr);

    void setTextTranslation(const QString& text) override;
    QString getTextTranslation() const override;

private:
    QString componentName_;
};

} // namespace pelworth::lib::widgets
