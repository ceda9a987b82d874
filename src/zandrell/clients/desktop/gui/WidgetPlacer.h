#pragma once
// Builds the widgets of the desktop's fixed-layout panels (game setup, engine settings): each widget
// made at its place and size inside its parent, which owns it. GUI thread only.

#include <QString>
#include <QWidget>

#include "lib/widgets/PelTextField.h"

namespace pelworth::zandrell::clients::desktop::gui {

class WidgetPlacer {
public:
    // A new Widget owned by parent, with the text, the translation key of its text (null: none set)
    // and the geometry x, y, w, h in the parent.
    template <typename Widget>
    static Widget* place(QWidget* parent, const char* text, const char* key, int x, int y, int w, int h) {
        auto* widget = new Widget(parent);
        widget->setText(QString::fromUtf8(text));
        if (key != nullptr) {
            widget->setTextTranslationKey(QString::fromUtf8(key));
        }
        widget->setGeometry(x, y, w, h);
        return widget;
    }

    // A new empty text field owned by parent, with the geometry x, y, w, h in the parent.
    static lib::widgets::PelTextField* placeField(QWidget* parent, int x, int y, int w, int h);
};

} // namespace pelworth::zandrell::clients::desktop::gui
