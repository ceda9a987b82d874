#pragma once
// A widget whose visible text and tool tip are filled from the translation table. It carries a key
// for each and a flag that says whether the translation walk (PelTranslationTools) translates it;
// the widget never looks anything up itself. GUI thread only.

#include <QString>

namespace pelworth::lib::widgets {

class PelTranslator {
public:
    virtual ~PelTranslator() = default;

    // Key of the tool tip (initially "undefToolTip").
    virtual void setToolTipTranslationKey(const QString& key) = 0;
    // Shows the text as the tool tip (a null text removes it).
    virtual void setToolTipTranslation(const QString& text) = 0;
    // Whether the walk translates the tool tip (initially off).
    virtual void setToolTipTranslate(bool translate) = 0;
    // Key of the visible text (initially "undefText").
    virtual void setTextTranslationKey(const QString& key) = 0;
    // Shows the text where the widget shows its text (see each widget).
    virtual void setTextTranslation(const QString& text) = 0;
    // Whether the walk translates the text (initially on, except for a menu bar).
    virtual void setTextTranslate(bool translate) = 0;
    virtual bool isToolTipTranslate() const = 0;
    virtual bool isTextTranslate() const = 0;
    virtual QString getToolTipTranslationKey() const = 0;
    // The current tool tip, translated or not; a null text when there is none.
    virtual QString getToolTipTranslation() const = 0;
    virtual QString getTextTranslationKey() const = 0;
    // The current text, translated or not.
    virtual QString getTextTranslation() const = 0;
};

} // namespace pelworth::lib::widgets
