#pragma once
// The common half of every translatable widget: the two keys and two flags of PelTranslator over a
// toolkit widget (or action) Base, with the tool tip going to Base's own tool tip. Each widget adds
// where its translated text goes (setTextTranslation / getTextTranslation). GUI thread only.

#include <QString>
#include <utility>

#include "lib/widgets/PelTranslator.h"

namespace pelworth::lib::widgets {

template <typename Base> class PelTranslatable : public Base, public PelTranslator {
public:
    void setToolTipTranslationKey(const QString& key) override { toolTipTranslationKey_ = key; }
    void setToolTipTranslation(const QString& text) override { Base::setToolTip(text); }
    void setToolTipTranslate(bool translate) override { toolTipTranslate_ = translate; }
    void setTextTranslationKey(const QString& key) override { textTranslationKey_ = key; }
    void setTextTranslate(bool translate) override { textTranslate_ = translate; }
    bool isToolTipTranslate() const override { return toolTipTranslate_; }
    bool isTextTranslate() const override { return textTranslate_; }
    QString getToolTipTranslationKey() const override { return toolTipTranslationKey_; }
    QString getToolTipTranslation() const override { return Base::toolTip(); }
    QString getTextTranslationKey() const override { return textTranslationKey_; }

protected:
    // Runs Base's constructor with the given arguments (a Qt parent), then sets the four fields.
    template <typename... Args>
    explicit PelTranslatable(bool textTranslate, Args&&... args)
        : Base(std::forward<Args>(args)...), textTranslate_(textTranslate) {}

private:
    QString textTranslationKey_ = QStringLiteral("undefText");
    bool textTranslate_;
    QString toolTipTranslationKey_ = QStringLiteral("undefToolTip");
    bool toolTipTranslate_ = false;
};

} // namespace pelworth::lib::widgets
