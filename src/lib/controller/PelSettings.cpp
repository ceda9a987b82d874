#include "lib/controller/PelSettings.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <system_error>

#include <pugixml.hpp>

#include "lib/controller/PelSettingsException.h"
#include "lib/exceptions/IOException.h"
#include "lib/exceptions/IllegalArgumentException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/exceptions/SAXException.h"
#include "lib/exceptions/TransformerException.h"
#include "lib/logging/Logger.h"
#include "lib/util/PelTools.h"
#include "lib/util/PelToolsXML.h"

namespace pelworth::lib::controller {

using exceptions::BaseException;
using exceptions::IllegalArgumentException;
using exceptions::IOException;
using exceptions::NumberFormatException;
using exceptions::SAXException;
using exceptions::TransformerException;
using util::PelTools;
using util::PelToolsXML;

namespace {

auto& log = logging::Logger::getLogger("pelworth.lib.controller.PelSettings");

constexpr const char* ELEMENT_ROOT = "SETTINGS";
constexpr const char* ELEMENT_SETTING = "SETTING";
constexpr const char* ATTRIBUTE_NAME = "NAME";
constexpr const char* ATTRIBUTE_VALUE = "VALUE";
constexpr const char* ATTRIBUTE_DESCRIPTION = "DESCRIPTION";
constexpr const char* ATTRIBUTE_TYPE = "TYPE";

// The word written to the TYPE attribute; kindOfType compares against the same words, so writing
// and reading cannot drift apart. Text leaves the switch and gets TEXT_TYPE.
std::string_view typeWord(PelSettings::Kind kind) {
    switch (kind) {
    case PelSettings::Kind::Int:
        return "int";
    case PelSettings::Kind::Double:
        return "double";
    case PelSettings::Kind::Boolean:
        return "boolean";
    case PelSettings::Kind::Text:
        break;
    }
    return PelSettings::TEXT_TYPE;
}

// Ignores letter case, so "INT" is accepted as Int. An unknown word gives none, upon which
// applyElement leaves the value alone.
std::optional<PelSettings::Kind> kindOfType(std::string_view type) {
    for (PelSettings::Kind kind : {PelSettings::Kind::Int, PelSettings::Kind::Double,
                                   PelSettings::Kind::Boolean, PelSettings::Kind::Text}) {
        if (PelTools::equalsIgnoreCase(type, typeWord(kind))) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string valueText(const PelSettings::Value& value) {
    // The case numbers are the positions of the alternatives in Value (integer, double, bool, then
    // text), so a change of their order has to be repeated here.
    switch (value.index()) {
    case 0:
        return PelTools::intToString(std::get<std::int32_t>(value));
    case 1:
        return PelTools::doubleToString(std::get<double>(value));
    case 2:
        return std::get<bool>(value) ? "true" : "false";
    default:
        return std::get<std::string>(value);
    }
}

// The value text converted by the element's TYPE; a number that is not one of its kind raises
// NumberFormatException (an empty text included).
PelSettings::Value convert(PelSettings::Kind kind, const std::string& text) {
    switch (kind) {
    case PelSettings::Kind::Int:
        if (text.empty()) {
            throw NumberFormatException("For input string: \"\"");
        }
        return PelTools::stringToInt(text);
    case PelSettings::Kind::Double:
        if (text.empty()) {
            throw NumberFormatException("empty String");
        }
        return PelTools::stringToDouble(text);
    case PelSettings::Kind::Boolean:
        // Never fails: anything but "true" in some letter case, an empty text included, means
        // false.
        return PelTools::equalsIgnoreCase(text, "true");
    case PelSettings::Kind::Text:
        break;
    }
    return text;
}

// Raises the PelSettingsException of the failure being handled: its kind name as the message, the
// failure as the cause. Called inside a catch block.
[[noreturn]] void wrap(std::string_view kind) {
    throw PelSettingsException(std::string(kind), std::current_exception());
}

// Cuts one separator left at the end of a joined text: "a; b; " becomes "a; b".
std::string withoutLastSeparator(std::string text) {
    if (text.ends_with("; ")) {
        text.resize(text.size() - 2);
    }
    return text;
}

} // namespace

// Checks the setting that was just appended as the last of its level. A refused one is removed
// again before the exception, so the level is left as it was before the declaration.
void PelSettings::checkNewSetting(ClassLevel& level) {
    const std::string name = level.settings.back().name;
    std::string problem;
    if (name.empty()) {
        problem = "a setting needs a name";
    } else if (name.ends_with("_DOC")) {
        problem = "a setting name may not end in _DOC: " + name;
    } else if (std::count_if(level.settings.begin(), level.settings.end(),
                             [&](const Setting& s) { return s.name == name; }) > 1) {
        problem = "setting declared twice in one class: " + name;
    }
    if (!problem.empty()) {
        level.settings.pop_back();
        throw IllegalArgumentException(problem);
    }
}

// chain_ runs from base to derived, so it is walked backwards, leaving out levels this object is
// not an instance of. The pointers lead into chain_ and must not be kept across a change of it.
std::vector<const PelSettings::ClassLevel*> PelSettings::chainMostDerivedFirst() const {
    std::vector<const ClassLevel*> levels;
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        if (it->isInstance(*this)) {
            levels.push_back(&*it);
        }
    }
    return levels;
}

// The first match wins, so a description redeclared in a subclass hides the base's. A key without
// a description gives an empty text, not an error.
std::string PelSettings::getFieldDescription(const std::string& key) const {
    const std::string docName = key + "_DOC";
    for (const ClassLevel* level : chainMostDerivedFirst()) {
        for (const Description& doc : level->descriptions) {
            if (doc.name == docName) {
                return doc.get(*this);
            }
        }
    }
    return "";
}

void PelSettings::generateDocumentBySettings(pugi::xml_document& document) const {
    try {
        // Appends one SETTING element per key, in the order of getKeys.
        pugi::xml_node root = document.append_child(ELEMENT_ROOT);
        std::set<std::string> taken;
        for (const ClassLevel* level : chainMostDerivedFirst()) {
            // Pointers are sorted, not the settings themselves, so the level keeps its declaration
            // order, on which the snapshot positions depend.
            std::vector<const Setting*> ordered;
            for (const Setting& setting : level->settings) {
                ordered.push_back(&setting);
            }
            std::sort(ordered.begin(), ordered.end(),
                      [](const Setting* a, const Setting* b) { return a->name < b->name; });
            for (const Setting* setting : ordered) {
                if (!taken.insert(setting->name).second) {
                    continue; // a base's member of a name the subclass redeclares
                }
                pugi::xml_node element = root.append_child(ELEMENT_SETTING);
                element.append_attribute(ATTRIBUTE_NAME) = setting->name.c_str();
                // The texts are temporaries; pugixml copies an assigned string into the document,
                // so they may end with the statement.
                element.append_attribute(ATTRIBUTE_VALUE) = valueText(setting->get(*this)).c_str();
                element.append_attribute(ATTRIBUTE_DESCRIPTION) = getFieldDescription(setting->name).c_str();
                element.append_attribute(ATTRIBUTE_TYPE) = std::string(typeWord(setting->kind)).c_str();
            }
        }
    } catch (const IllegalArgumentException&) {
        wrap("IllegalArgumentException");
    }
}

// Most derived class first, by name within a class, and a redeclared key only at its most derived
// place. The keys of PelControllerSettings come as LOG_FILE, LOG_LEVEL, LOG_TO_CONSOLE,
// LOG_TO_FILE, PROJECT_NAME, RES_LANGUAGE, RES_SKIN, after those of a subclass.
std::vector<std::string> PelSettings::getKeys() const {
    std::vector<std::string> keys;
    std::set<std::string> taken;
    for (const ClassLevel* level : chainMostDerivedFirst()) {
        std::vector<std::string> names;
        for (const Setting& setting : level->settings) {
            names.push_back(setting.name);
        }
        std::sort(names.begin(), names.end());
        for (std::string& name : names) {
            if (taken.insert(name).second) {
                keys.push_back(std::move(name));
            }
        }
    }
    return keys;
}

void PelSettings::writeSettingsToXml(const std::filesystem::path& file) const {
    pugi::xml_document document;
    generateDocumentBySettings(document);
    saveDocument(file, document);
}

void PelSettings::saveDocument(const std::filesystem::path& file, const pugi::xml_document& document) {
    try {
        if (file.has_parent_path()) {
            const std::filesystem::path folder = file.parent_path();
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            // Another program may have made it at the same moment.
            std::error_code ignored;
            if (error && !std::filesystem::is_directory(folder, ignored)) {
                // Without this the save would only say that the file is not there.
                throw TransformerException(file.string() + " (cannot make the folder " + folder.string() +
                                           ": " + error.message() + ")");
            }
        }
        PelToolsXML::saveXmlFile(file, document);
    } catch (const TransformerException&) {
        wrap("TransformerException");
    }
}

std::string PelSettings::getXMLDump() const {
    pugi::xml_document document;
    generateDocumentBySettings(document);
    try {
        return PelToolsXML::xmlToString(document);
    } catch (const TransformerException&) {
        wrap("TransformerException");
    }
}

void PelSettings::readSettingsFromXml(const std::filesystem::path& file) {
    settingsFile_ = file;
    std::unique_ptr<pugi::xml_document> document;
    try {
        document = PelToolsXML::loadXmlFile(file);
    } catch (const IOException&) {
        wrap("IOException");
    } catch (const SAXException&) {
        wrap("SAXException");
    }
    applyDocument(*document);
}

void PelSettings::applyDocument(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    // Every SETTING element below the root, at any depth, in document order.
    std::vector<pugi::xml_node> elements;
    struct Collector : pugi::xml_tree_walker {
        std::vector<pugi::xml_node>* found = nullptr;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && std::string_view(node.name()) == ELEMENT_SETTING) {
                found->push_back(node);
            }
            return true;
        }
    } collector;
    collector.found = &elements;
    pugi::xml_node walkRoot = root;
    walkRoot.traverse(collector);

    for (const pugi::xml_node& element : elements) {
        applyElement(PelToolsXML::getAttribute(element, ATTRIBUTE_NAME),
                     PelToolsXML::getAttribute(element, ATTRIBUTE_TYPE),
                     PelToolsXML::getAttribute(element, ATTRIBUTE_VALUE),
                     PelToolsXML::getAttribute(element, ATTRIBUTE_DESCRIPTION));
    }
}

void PelSettings::applyElement(const std::string& name, const std::string& type, const std::string& value,
                               const std::string& description) {
    // The description is set before the type and value are looked at, so it changes even when the
    // type is unknown or the value is refused.
    const std::vector<const ClassLevel*> levels = chainMostDerivedFirst();

    // The description: the nearest description member of that key, most derived class first.
    const std::string docName = name + "_DOC";
    bool described = false;
    for (const ClassLevel* level : levels) {
        for (const Description& doc : level->descriptions) {
            if (doc.name == docName) {
                doc.set(*this, description);
                described = true;
                break;
            }
        }
        if (described) {
            break;
        }
    }

    // The value: each class of the chain sets the member of that name it sees (its own, or the
    // nearest base's), so a redeclared key reaches both members.
    const std::optional<Kind> typeKind = kindOfType(type);
    // An element of an unknown type is skipped without an error, and its value is not set.
    if (!typeKind) {
        return;
    }
    std::optional<Value> converted;
    // Each round looks from one class towards the base. With KEY in both a subclass and its base,
    // round 0 sets the subclass member and round 1 the base's; with KEY only in the base, both
    // rounds set the same member to the same value.
    for (std::size_t from = 0; from < levels.size(); ++from) {
        const Setting* seen = nullptr;
        for (std::size_t at = from; at < levels.size() && seen == nullptr; ++at) {
            for (const Setting& setting : levels[at]->settings) {
                if (setting.name == name) {
                    seen = &setting;
                    break;
                }
            }
        }
        if (seen == nullptr) {
            continue;
        }
        // Converted once, and only when some class has a member of that name: a bad number under
        // an unknown key therefore raises nothing.
        if (!converted) {
            try {
                converted = convert(*typeKind, value);
            } catch (const NumberFormatException&) {
                wrap("NumberFormatException");
            }
        }
        // The element's type has to match the member's kind, with one exception: an int goes into
        // a double member, "5" becoming 5.0. The reverse, a double for an int member, is refused.
        if (seen->kind == *typeKind) {
            seen->set(*this, *converted);
        } else if (seen->kind == Kind::Double && *typeKind == Kind::Int) {
            seen->set(*this,
                      static_cast<double>(std::get<std::int32_t>(*converted))); // widening, as an int fits
        } else {
            try {
                // Thrown and caught on the spot because wrap takes its cause from the exception
                // being handled.
                throw IllegalArgumentException("Can not set " + std::string(typeWord(seen->kind)) +
                                               " field " + name + " to " + std::string(typeWord(*typeKind)) +
                                               " value \"" + value + "\"");
            } catch (const IllegalArgumentException&) {
                wrap("IllegalArgumentException");
            }
        }
    }
}

PelSettings::Snapshot PelSettings::takeSnapshot() const {
    Snapshot snapshot;
    for (const ClassLevel& level : chain_) {
        std::vector<Value> values;
        std::vector<std::string> descriptions;
        // A level that does not apply still gets an empty entry, which keeps position i in the
        // snapshot equal to position i in chain_.
        if (level.isInstance(*this)) {
            for (const Setting& setting : level.settings) {
                values.push_back(setting.get(*this));
            }
            for (const Description& doc : level.descriptions) {
                descriptions.push_back(doc.get(*this));
            }
        }
        snapshot.values.push_back(std::move(values));
        snapshot.descriptions.push_back(std::move(descriptions));
    }
    return snapshot;
}

// Matches values to members purely by position, so no setting, description or class level may be
// declared between takeSnapshot and this call.
void PelSettings::restoreSnapshot(const Snapshot& snapshot) {
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        const ClassLevel& level = chain_[i];
        if (!level.isInstance(*this)) {
            continue;
        }
        for (std::size_t j = 0; j < level.settings.size(); ++j) {
            level.settings[j].set(*this, snapshot.values[i][j]);
        }
        for (std::size_t j = 0; j < level.descriptions.size(); ++j) {
            level.descriptions[j].set(*this, snapshot.descriptions[i][j]);
        }
    }
}

std::filesystem::path PelSettings::backupPathFor(const std::filesystem::path& file, int number) {
    std::filesystem::path backup = file;
    backup += ".bak";
    if (number > 0) {
        backup += ".";
        backup += std::to_string(number); // not "." + ...: g++ 12 -O3 warns falsely (-Wrestrict) on that
    }
    return backup;
}

namespace {

// Which file a name stands for: its device and inode (those of the file a link leads to, or of a
// link that cannot be followed, as in a loop); none when nothing is there. A link that leads nowhere
// stands for nothing: like a missing file it gets the defaults, written where it leads, as any save
// through a link is.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 && (errno == ENOENT || ::lstat(file.c_str(), &status) != 0)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

[[noreturn]] void cannotKeep(const std::filesystem::path& file, const std::filesystem::path& backup,
                             int reason) {
    try {
        throw IOException("Settings file " + file.string() + " could not be read and could not be kept as " +
                          backup.string() + " (" + std::generic_category().message(reason) +
                          "); left as it is");
    } catch (const IOException&) {
        wrap("IOException");
    }
}

// Whether something (a file, a folder, a link) has the backup name; a name that cannot be looked
// at cannot be used either.
bool nameTaken(const std::filesystem::path& file, const std::filesystem::path& backup) {
    struct stat status {};
    if (::lstat(backup.c_str(), &status) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        cannotKeep(file, backup, errno);
    }
    return false;
}

// Keeps the file that failed to read (identity) under the first free name of its backup chain, or
// finds it already kept there (by another program starting at the same time, or by a start that
// was ended before it could replace the file), and returns that name. A second name for the file
// is made first (a hard link), so that the file stays in place until the defaults replace it;
// where that is not possible (a folder, a file system without hard links) the file is moved.
// Returns none when the name no longer stands for that file: it is to be read again.
std::optional<std::filesystem::path> keepAsBackup(const std::filesystem::path& file,
                                                  const FileIdentity& identity) {
    for (int number = 0;;) {
        const std::filesystem::path backup = PelSettings::backupPathFor(file, number);
        if (nameTaken(file, backup)) {
            if (identityOf(backup) == identity) {
                return backup;
            }
            ++number;
            continue;
        }
        if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, backup.c_str(), 0) == 0) {
            if (identityOf(backup) == identity) {
                return backup;
            }
            ::unlink(backup.c_str()); // the second name of another file: that file stays where it is
            return std::nullopt;
        }
        int reason = errno;
        if (reason == EEXIST) {
            continue; // taken at this moment: look at what took it
        }
        if (reason == ENOENT) {
            return std::nullopt; // gone meanwhile
        }
        if (reason != EPERM && reason != EXDEV && reason != EMLINK && reason != ENOTSUP && reason != ENOSYS &&
            reason != EOPNOTSUPP) {
            cannotKeep(file, backup, reason);
        }
        // No second name: move it, never over a name that is taken.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0) {
            reason = errno;
            if (reason == EINVAL || reason == ENOSYS) {
                // A file system that cannot refuse to replace: look first, then move.
                if (nameTaken(file, backup)) {
                    continue;
                }
                reason = ::rename(file.c_str(), backup.c_str()) == 0 ? 0 : errno;
            }
            if (reason == EEXIST) {
                continue;
            }
            if (reason == ENOENT) {
                return std::nullopt;
            }
            if (reason != 0) {
                cannotKeep(file, backup, reason);
            }
        }
        if (identityOf(backup) == identity) {
            return backup;
        }
        // Another program's file came under the name just before the move: put it back where it
        // was; if the name has been taken again meanwhile, it stays kept under the backup name.
        ::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
        return std::nullopt;
    }
}

// How often the read is tried again when the file changes under it (other programs starting).
constexpr int READ_ATTEMPTS = 20;

} // namespace

std::string PelSettings::Replacement::warning() const {
    std::string text = "Settings file " + file.string() + " could not be read (" + reason + "), kept it as " +
                       backup.string() + " and wrote the defaults.";
    // One line, whatever the failure's text held.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

PelSettings::LoadOutcome PelSettings::readSettingsOrWriteDefaults(const std::filesystem::path& file,
                                                                  const Tell& tell) {
    const Snapshot defaults = takeSnapshot();
    replacement_.reset();
    // The defaults as they will be written, and as a read of that text gives them (both
    // LOG_TO_CONSOLE members of a redeclared key from the one element, for example).
    pugi::xml_document written;
    generateDocumentBySettings(written);
    std::unique_ptr<pugi::xml_document> asRead;
    try {
        asRead = PelToolsXML::stringToXml(PelToolsXML::xmlToString(written));
    } catch (const SAXException&) {
        wrap("SAXException");
    } catch (const TransformerException&) {
        wrap("TransformerException");
    }
    const auto takeDefaults = [&] {
        restoreSnapshot(defaults);
        applyDocument(*asRead);
    };

    std::exception_ptr failure;
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        const std::optional<FileIdentity> before = identityOf(file);
        try {
            readSettingsFromXml(file);
            return LoadOutcome::ReadFromFile;
        } catch (const PelSettingsException&) {
            failure = std::current_exception();
        }
        restoreSnapshot(defaults); // a failed read may have set some members already
        const std::optional<FileIdentity> after = identityOf(file);
        if (!after) {
            // Nothing to keep: a first start (or another program moved an unreadable file away).
            log.fine([&] { return "Settings file " + file.string() + " not found, writing the defaults."; });
            saveDocument(file, written);
            takeDefaults();
            return LoadOutcome::DefaultsWritten;
        }
        if (before != after) {
            continue; // replaced while it was read (another program wrote it): read what is there now
        }
        // The very file that failed to read. Keep what the user had before it is replaced: one typo
        // must not lose the whole file, and a second one must not lose the first backup.
        const std::optional<std::filesystem::path> backup = keepAsBackup(file, *after);
        if (!backup) {
            continue;
        }
        replacement_ =
            Replacement{file, *backup, withoutLastSeparator(BaseException::chainText(failure, "; "))};
        takeDefaults();
        // Told before the file is replaced: a start ended in between leaves the user's file in place
        // and tells it again.
        if (tell) {
            tell(*replacement_);
        } else {
            log.warning([&] { return replacement_->warning(); });
        }
        // What is not to be replaced in place (a link, anything but a plain file, a file the user may
        // not write) loses its name first; its backup name holds it, and nothing is written into it.
        struct stat status {};
        if (::lstat(file.c_str(), &status) == 0 &&
            (!S_ISREG(status.st_mode) || ::access(file.c_str(), W_OK) != 0) && identityOf(file) == *after) {
            ::unlink(file.c_str());
        }
        saveDocument(file, written);
        return LoadOutcome::DefaultsWritten;
    }
    // The file kept changing under every read.
    std::rethrow_exception(failure);
}

} // namespace pelworth::lib::controller
