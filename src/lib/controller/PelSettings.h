#pragma once
// Base of every settings class: an object whose declared public members are its settings, written
// to a settings file (XML, one SETTING element per key, with its description) and read back from it.
//
// A settings class declares its keys in its constructor, one call per member, after its base's
// constructor has declared the base's keys:
//
//   struct EngineSettings : PelSettings {
//       int GAME_MODE = 0;
//       std::string GAME_MODE_DOC = "Game mode.";
//       EngineSettings() {
//           declareSetting("GAME_MODE", &EngineSettings::GAME_MODE, &EngineSettings::GAME_MODE_DOC);
//       }
//   };
//
// The file lists the keys of the most derived class first, then those of each base in turn, each
// class's keys in ascending order of their names (by character code). A key that a subclass
// declares again is written once, with the subclass's value and description; reading a file sets
// the member of that name in every class of the chain that declares it.
//
// No locking: an object is built, read and written on one thread at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "lib/exceptions/IllegalArgumentException.h"

namespace pugi {
class xml_document;
}

namespace pelworth::lib::controller {

class PelSettings {
public:
    // The four kinds of setting, written in the TYPE attribute as "int", "double", "boolean" and
    // TEXT_TYPE; the reader compares TYPE ignoring letter case.
    enum class Kind { Int, Double, Boolean, Text };
    // The TYPE word of a text setting.
    static constexpr std::string_view TEXT_TYPE = "String";
    // The value of one setting.
    using Value = std::variant<std::int32_t, double, bool, std::string>;

    virtual ~PelSettings() = default;

    // Writes every setting, with its description, to the file (indented XML with the declaration),
    // replacing any earlier content; creates the file's folder and its missing parents first.
    // Raises PelSettingsException whose message names the failure kind ("TransformerException"
    // when the file cannot be written) with that failure as cause.
    virtual void writeSettingsToXml(const std::filesystem::path& file) const;

    // Sets the settings and descriptions named in the file; members no element names keep their
    // values, elements that name no member and elements of an unknown TYPE leave the values alone.
    // Raises PelSettingsException: "IOException" (missing or unreadable file), "SAXException" (not
    // well-formed XML, also an empty file), "NumberFormatException" (a VALUE that is not a number of
    // its TYPE), "IllegalArgumentException" (a TYPE the member cannot take). A failed read keeps the
    // values set before the failing element.
    virtual void readSettingsFromXml(const std::filesystem::path& file);

    // The document that writeSettingsToXml would write, as one unindented text.
    virtual std::string getXMLDump() const;

    // How readSettingsOrWriteDefaults ended.
    enum class LoadOutcome {
        ReadFromFile,   // the file was read
        DefaultsWritten // the file was missing or unreadable: the defaults written to it are in force
    };

    // An unreadable settings file that readSettingsOrWriteDefaults replaced with the defaults.
    struct Replacement {
        std::filesystem::path file;   // the settings file, now holding the defaults
        std::filesystem::path backup; // where the user's file was kept
        std::string reason;           // why it could not be read, on one line
        // The warning, on one line, naming both files.
        std::string warning() const;
    };
    // Tells the user of a replacement. Called once the user's file is kept as a backup and before
    // the defaults are written over it, with the object holding the defaults.
    using Tell = std::function<void(const Replacement&)>;

    // Start-up of a settings object whose members still hold their defaults: reads the file. A file
    // that does not exist is written with the defaults, never backed up. A file that exists but
    // fails to read is kept beside it under the first free name of "<name>.bak", "<name>.bak.1",
    // ... (an earlier backup is never replaced; a backup that already is that very file, as an
    // interrupted start leaves it, is used again), the defaults are put back, tell (by default: a
    // warning naming both files in the log) says so, and the defaults are written over the file.
    // Only the very file that failed to read is kept (the same file by device and inode before and
    // after the read); a file that another program replaced or removed meanwhile is read again.
    // The object ends with the values of the defaults' text as a read of it gives them; the file
    // is not read back. Safe against other programs doing the same on the same file at the same
    // time. Raises PelSettingsException when the defaults cannot be written, and "IOException"
    // when an existing file cannot be kept as a backup (the file is then left as it is). What it
    // replaced is recorded in getReplacement().
    LoadOutcome readSettingsOrWriteDefaults(const std::filesystem::path& file, const Tell& tell = {});

    // The file the last readSettingsOrWriteDefaults of this object replaced, or none. A front-end
    // that reads its settings before logging is set up reports it itself.
    const std::optional<Replacement>& getReplacement() const noexcept { return replacement_; }

    // The file the values came from: the one last given to readSettingsFromXml or
    // readSettingsOrWriteDefaults; empty when none was. For messages that name a setting.
    const std::filesystem::path& getSettingsFile() const noexcept { return settingsFile_; }

    // The names beside the file where readSettingsOrWriteDefaults keeps an unreadable file:
    // number 0 gives "<name>.bak", number n "<name>.bak.n".
    static std::filesystem::path backupPathFor(const std::filesystem::path& file, int number = 0);

    // The keys in the order of the written file (most derived class first, each class ascending,
    // a redeclared key once). For tests and diagnostics.
    std::vector<std::string> getKeys() const;

protected:
    PelSettings() = default;
    // A copy keeps the key table of the copied object (valid: the tables hold no object addresses).
    PelSettings(const PelSettings&) = default;
    PelSettings(PelSettings&&) = default;
    // Assignment copies no key table: the target keeps the keys of its own class. The settings file
    // goes with the values.
    PelSettings& operator=(const PelSettings& other) {
        settingsFile_ = other.settingsFile_;
        return *this;
    }
    PelSettings& operator=(PelSettings&& other) noexcept {
        settingsFile_ = std::move(other.settingsFile_);
        return *this;
    }

    // Declares the public member of class C as the setting named name (its kind follows the
    // member's type: int32, double, bool or std::string), with description the text member that
    // describes it (named name + "_DOC" in the file's sense; nullptr: description ""). Call it in
    // C's constructor; C must be the class whose constructor calls it. Raises
    // IllegalArgumentException for an empty name, a name ending in "_DOC" or a name C already
    // declared.
    template <class C, class T>
    void declareSetting(std::string name, T C::*member, std::string C::*description = nullptr) {
        static_assert(std::is_base_of_v<PelSettings, C>, "settings members belong to a PelSettings class");
        static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> ||
                          std::is_same_v<T, bool> || std::is_same_v<T, std::string>,
                      "a setting is an int, a double, a bool or a std::string");
        Setting setting;
        setting.name = std::move(name);
        setting.kind = kindOf<T>();
        setting.get = [member](const PelSettings& self) -> Value {
            return static_cast<const C&>(self).*member;
        };
        setting.set = [member](PelSettings& self, const Value& value) {
            static_cast<C&>(self).*member = std::get<T>(value);
        };
        levelFor<C>().settings.push_back(std::move(setting));
        checkNewSetting(levelFor<C>());
        if (description != nullptr) {
            declareDescription<C>(levelFor<C>().settings.back().name, description);
        }
    }

    // Declares the text member of class C that describes key (looked up as key + "_DOC"), for a
    // class that describes a key without declaring the key itself. declareSetting with a
    // description already does this.
    template <class C> void declareDescription(const std::string& key, std::string C::*description) {
        static_assert(std::is_base_of_v<PelSettings, C>, "settings members belong to a PelSettings class");
        Description doc;
        doc.name = key + "_DOC";
        doc.get = [description](const PelSettings& self) { return static_cast<const C&>(self).*description; };
        doc.set = [description](PelSettings& self, const std::string& text) {
            static_cast<C&>(self).*description = text;
        };
        levelFor<C>().descriptions.push_back(std::move(doc));
    }

private:
    struct Setting {
        std::string name;
        Kind kind = Kind::Text;
        std::function<Value(const PelSettings&)> get;
        std::function<void(PelSettings&, const Value&)> set;
    };
    struct Description {
        std::string name; // key + "_DOC"
        std::function<std::string(const PelSettings&)> get;
        std::function<void(PelSettings&, const std::string&)> set;
    };
    // The keys one class of the chain declares itself.
    struct ClassLevel {
        std::type_index type = typeid(void);
        // True when the object is an instance of that class (false in a sliced copy).
        bool (*isInstance)(const PelSettings&) = nullptr;
        std::vector<Setting> settings;
        std::vector<Description> descriptions;
    };

    template <class T> static constexpr Kind kindOf() {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return Kind::Int;
        } else if constexpr (std::is_same_v<T, double>) {
            return Kind::Double;
        } else if constexpr (std::is_same_v<T, bool>) {
            return Kind::Boolean;
        } else {
            return Kind::Text;
        }
    }

    template <class C> ClassLevel& levelFor() {
        for (ClassLevel& level : chain_) {
            if (level.type == std::type_index(typeid(C))) {
                return level;
            }
        }
        ClassLevel level;
        level.type = std::type_index(typeid(C));
        level.isInstance = [](const PelSettings& self) { return dynamic_cast<const C*>(&self) != nullptr; };
        chain_.push_back(std::move(level));
        return chain_.back();
    }

    static void checkNewSetting(ClassLevel& level);

    // The class levels of this object, most derived first (skipping levels a sliced copy lacks).
    std::vector<const ClassLevel*> chainMostDerivedFirst() const;
    // The description of a key: the nearest description member, most derived class first; "".
    std::string getFieldDescription(const std::string& key) const;
    // The whole settings document; a value that cannot be written raises the PelSettingsException
    // of that failure.
    void generateDocumentBySettings(pugi::xml_document& document) const;
    // The settings of every SETTING element of the document (the rules of readSettingsFromXml).
    void applyDocument(const pugi::xml_document& document);
    // The document saved to the file, creating the file's folder first.
    static void saveDocument(const std::filesystem::path& file, const pugi::xml_document& document);
    // One element of a read: description, then the value along the chain.
    void applyElement(const std::string& name, const std::string& type, const std::string& value,
                      const std::string& description);
    // All values and descriptions, for putting the defaults back.
    struct Snapshot {
        std::vector<std::vector<Value>> values;
        std::vector<std::vector<std::string>> descriptions;
    };
    Snapshot takeSnapshot() const;
    void restoreSnapshot(const Snapshot& snapshot);

    // Declared class levels, base class first (the order of the constructors).
    std::vector<ClassLevel> chain_;
    std::optional<Replacement> replacement_;
    std::filesystem::path settingsFile_;
};

} // namespace pelworth::lib::controller
