#pragma once
// The translations of one language and the GUI files of one skin. Each is looked up first in the
// file system relative to the working folder (below "resources"), then among the resources built
// into the program (PelBuiltInResources). The translation table loads at its first use and is kept;
// GUI files are read anew on every call. Standard library only: usable without a display.
//
// Places, with LANG the language and SKIN the skin:
//   translations  resources/translations/translations_LANG.properties, else translations.properties
//   GUI file      resources/gui/SKIN/NAME
// Used from the thread that starts the front-end and, in the desktop, the GUI thread; no locks.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelworth::lib::controller {

class PelResources {
public:
    // A translation table: key to text (UTF-8), keys compared exactly.
    using Translations = std::map<std::string, std::string, std::less<>>;

    // Resources for the language ("en") and skin ("default") below the folder "resources" with the
    // translation prefix "translations". Loads nothing.
    PelResources(std::string language, std::string skin);
    // The same below another folder and with another translation prefix; loads the translation
    // table at once. Throws PelResourcesException when it can be found in neither place.
    PelResources(std::string resDirectory, std::string translationPrefix, std::string language,
                 std::string skin);
    virtual ~PelResources() = default;

    // Sets the language and loads its translation table at once (the old table is kept when the
    // new one cannot be loaded). Throws PelResourcesException.
    virtual void setLanguage(const std::string& language);

    // The text of the GUI file of the skin: each line followed by "\n" (line ends of any kind
    // become "\n"; the last line gets one too). Throws PelResourcesException: "GUI Resource file
    // not found with classloader (resources/gui/SKIN/NAME)" when it is in neither place, "GUI file
    // load failed" (cause: the IOException) when it cannot be read.
    virtual std::string loadGuiResource(const std::string& name);

    // The translation table, loading it first when it is not loaded yet. The reference stays valid
    // until the next setLanguage. Throws PelResourcesException ("File: ... Jar: ...") when it can
    // be found or read in neither place; the next call then tries again.
    virtual const Translations& getTranslationsProperties();

    // A locator through which the GUI file can be opened with readLocator: "file:" and the
    // absolute path for a file in the file system, "builtin:" and the resource name for a built-in
    // one. Throws PelResourcesException ("File: ... Jar: ...") when it is in neither place.
    virtual std::string getGuiResource(const std::string& name);

    const std::string& getLanguage() const noexcept { return language_; }
    // True once a translation table is loaded.
    bool isTranslationsLoaded() const noexcept { return translations_.has_value(); }

    // The bytes behind a locator of getGuiResource. Throws PelResourcesException for an unknown
    // locator or a missing resource, and "GUI file load failed" (cause: the IOException) when a
    // file cannot be read.
    static std::string readLocator(std::string_view locator);

    // Reads a table in the property-file format: Latin-1 text, one key=value (or key:value, or
    // key value) entry per logical line; lines starting with # or ! are comments; a line ending
    // in an odd number of backslashes continues on the next; escapes \t \n \r \f \uXXXX and
    // backslash before any other character. The result is UTF-8; a later key replaces an earlier
    // one. Throws lib::exceptions::IllegalArgumentException "Malformed \uxxxx encoding." for a
    // bad \u escape.
    static Translations parseProperties(std::string_view latin1Text);

private:
    void loadTranslations();
    Translations loadTranslationsFromFS() const;
    Translations loadTranslationsFromJar() const;
    std::string loadGuiResourceFromFS(const std::string& name) const;
    std::string loadGuiResourceFromJar(const std::string& name) const;
    std::string getGuiResourceFromFs(const std::string& name) const;
    std::string getGuiResourceFromJar(const std::string& name) const;

    std::optional<Translations> translations_;
    std::string language_;
    std::string skin_;
    std::string resDirectory_ = "resources";
    const std::string translationsDir_ = "translations";
    const std::string guiDir_ = "gui";
    const std::string translationsExtension_ = ".properties";
    std::string translationPrefix_ = "translations";
    const std::string jarTranslationsDir_ = "resources/translations";
    const std::string jarGuiDir_ = "resources/gui";
};

} // namespace pelworth::lib::controller
