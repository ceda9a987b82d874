/*
 * Decides which files a chooser shows and writes the same extension list as a name filter for the
 * toolkit's dialog. Both ignore letter case: accept compares without it, while toNameFilter spells
 * both cases into the pattern.
 */
#include "lib/widgets/filechooser/PelFileFilter.h"

namespace pelworth::lib::widgets::filechooser {

PelFileFilter::PelFileFilter(const QStringList& extensions, const QString& description)
    : extensions_(extensions), description_(description) {}

PelFileFilter::PelFileFilter(const QStringList& extensions) : extensions_(extensions) {}

PelFileFilter::PelFileFilter(const QString& extension, const QString& description)
    : extensions_{extension}, description_(description) {}

PelFileFilter::PelFileFilter(const QString& extension) : extensions_{extension} {}

QString PelFileFilter::getDescription() const {
    return description_;
}

bool PelFileFilter::accept(const QFileInfo* file) const {
    if (file == nullptr) {
        return false;
    }
    // Tested before the name, so a folder passes even without an extension.
    if (file->isDir()) {
        return true;
    }
    const QString name = file->fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // The first test covers both no dot (-1) and a leading dot (0): "notes" and ".profile" are
    // refused, as is "game.". For "a.tar.gz" only "gz" is compared.
    if (dot <= 0 || dot == name.size() - 1) {
        return false;
    }
    const QString extension = name.mid(dot + 1);
    for (const QString& accepted : extensions_) {
        if (extension.compare(accepted, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString PelFileFilter::toNameFilter() const {
    QStringList patterns;
    for (const QString& extension : extensions_) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension) {
            // Only characters with two cases get a bracket pair; digits stay plain, so "7z" gives
            // "*.7[zZ]".
            if (c.toLower() != c.toUpper()) {
                pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
            } else if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('*') ||
                       c == QLatin1Char('?')) {
                // Inside brackets a wildcard such as '*' stands for itself.
                pattern += QLatin1Char('[') + c + QLatin1Char(']');
            } else {
                pattern += c;
            }
        }
        patterns << pattern;
    }
    const QString joined = patterns.join(QLatin1Char(' '));
    const QString label = description_.isEmpty() ? joined : description_;
    return label + QStringLiteral(" (") + joined + QLatin1Char(')');
}

} // namespace pelworth::lib::widgets::filechooser
