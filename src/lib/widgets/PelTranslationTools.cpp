#include "lib/widgets/PelTranslationTools.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

#include "lib/widgets/PelTranslator.h"

namespace pelworth::lib::widgets {

namespace {

void translateOne(controller::PelController& controller, PelTranslator& translator) {
    if (translator.isTextTranslate()) {
        const std::string key = translator.getTextTranslationKey().toStdString();
        translator.setTextTranslation(QString::fromStdString(controller.getTranslation(key)));
    }
    if (translator.isToolTipTranslate()) {
        const std::string key = translator.getToolTipTranslationKey().toStdString();
        translator.setToolTipTranslation(QString::fromStdString(controller.getTranslation(key)));
    }
}

void walk(controller::PelController& controller, QObject* object, QSet<QObject*>& visited) {
    if (object == nullptr || visited.contains(object)) {
        return;
    }
    visited.insert(object);
    if (auto* translator = dynamic_cast<PelTranslator*>(object)) {
        translateOne(controller, *translator);
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        // A menu's entry in its parent menu or menu bar leads to the menu itself.
        walk(controller, action->menu<QMenu*>(), visited);
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        // Menu items first (in menus and menu bars these are the entries, in their order), then
        // the child widgets and actions the widget owns.
        for (QAction* action : widget->actions()) {
            walk(controller, action, visited);
        }
    }
    // A copy: a translation may not change the tree, but the list must stay valid regardless.
    const QObjectList children = object->children();
    for (QObject* child : children) {
        if (child->isWidgetType() || qobject_cast<QAction*>(child) != nullptr) {
            walk(controller, child, visited);
        }
    }
}

} // namespace

void PelTranslationTools::translateComponents(controller::PelController& controller, QObject* component) {
    QSet<QObject*> visited;
    walk(controller, component, visited);
}

} // namespace pelworth::lib::widgets
