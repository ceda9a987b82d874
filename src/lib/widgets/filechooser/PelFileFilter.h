#pragma once
// A file-type filter for file choosers: folders always pass (so the chooser can navigate), files
// pass when their extension (the text after the last dot, which must be neither the first nor the
// last character of the name) equals one of the given extensions in any letter case.
// GUI thread only.

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace pelworth::lib::widgets::filechooser {

class PelFileFilter {
public:
    // The extensions without their dot ("pgn") and the text shown in the chooser's file-type list
    // (a null text: none).
    PelFileFilter(const QStringList& extensions, const QString& description);
    explicit PelFileFilter(const QStringList& extensions);
    PelFileFilter(const QString& extension, const QString& description);
    explicit PelFileFilter(const QString& extension);
    virtual ~PelFileFilter() = default;

    // The description given at construction; a null text when none was given.
    virtual QString getDescription() const;
    // Whether the chooser shows the file: false for null, true for a folder, else by extension.
    virtual bool accept(const QFileInfo* file) const;
    bool accept(const QFileInfo& file) const { return accept(&file); }

    // The filter in the toolkit file dialog's form: the description (or the patterns when there is
    // none) followed by the patterns in parentheses, each letter matched in either case, e.g.
    // "PGN - Portable Game Notation (*.[pP][gG][nN])".
    QString toNameFilter() const;

private:
    QStringList extensions_;
    QString description_;
};

} // namespace pelworth::lib::widgets::filechooser
