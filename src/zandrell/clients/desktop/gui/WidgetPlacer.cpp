/*
 * Makes one text field as a Qt child of the given parent, which therefore deletes it.
 */
#include "zandrell/clients/desktop/gui/WidgetPlacer.h"

namespace pelworth::zandrell::clients::desktop::gui {

lib::widgets::PelTextField* WidgetPlacer::placeField(QWidget* parent, int x, int y, int w, int h) {
    auto* field = new lib::widgets::PelTextField(parent);
    field->setGeometry(x, y, w, h);
    return field;
}

} // namespace pelworth::zandrell::clients::desktop::gui
