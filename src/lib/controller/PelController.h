#pragma once
// The base of the front-end controllers. Given the front-end's settings it configures logging
// (autoLogging), creates the resources (translations and GUI files of the settings' language and
// skin) and offers translated texts and GUI files. Standard library only: the xboard mode uses it
// without any display.
//
// The widget half, translateComponents over a window's widget tree, lives in the widget layer:
// lib/widgets/PelTranslationTools::translateComponents(controller, widget) walks the tree and asks
// this controller's getTranslation (virtual) for every key; a desktop controller forwards its own
// translateComponents(widget) to it.
//
// Used from the thread that starts the front-end and, in the desktop, the GUI thread; no locks.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/controller/PelControllerSettings.h"
#include "lib/controller/PelResources.h"

namespace pelworth::lib::controller {

class PelController {
public:
    // Nothing set: call initController before anything else.
    PelController() = default;
    virtual ~PelController() = default;
    PelController(const PelController&) = delete;
    PelController& operator=(const PelController&) = delete;

    // Sets settings.RES_LANGUAGE and replaces the resources by new ones for that language; the new
    // table loads at its first use. The settings file is not written. Precondition: initController.
    virtual void setLanguage(const std::string& language);

    // The text of the skin's GUI file (lines ended by "\n"); see PelResources::loadGuiResource.
    // Throws PelResourcesException; NullPointerException before initController.
    virtual std::string loadGuiResource(const std::string& name);

    // Keeps the settings (not owned: the front-end owns them and keeps them for the controller's
    // life), configures logging (autoLogging), then creates the resources (autoResources), which
    // load nothing yet. Throws PelControllerException from autoLogging; the settings are kept and
    // the handlers added before the failure stay.
    virtual void initController(PelControllerSettings& settings);

    // The translation of the key, or "##TRANSLATION##" followed by the key when the table has
    // none. Throws PelResourcesException when the table cannot be loaded; NullPointerException
    // before initController.
    virtual std::string getTranslation(std::string_view key);

    // The table's entry for the key (exact, case-sensitive), or none; none for a none key, without
    // touching the resources. Throws as getTranslation.
    virtual std::optional<std::string> getStrictTranslation(std::optional<std::string_view> key);

    // A locator of the skin's GUI file ("file:..." or "builtin:..."), to be read with
    // PelResources::readLocator. Throws PelResourcesException; NullPointerException before
    // initController.
    virtual std::string getGuiResource(const std::string& name);

    // Configures logging from the settings: resets the logging system (every handler closed and
    // removed, every level cleared), gives the application logger "pelworth" the level of
    // LOG_LEVEL, and adds to it an appending file handler on the absolute LOG_FILE path (when
    // LOG_TO_FILE) and a console handler on standard error (when LOG_TO_CONSOLE), each with its
    // formatter and that level. A second call builds it all again. Reads the members of
    // PelControllerSettings, never those a subclass redeclares. Throws PelControllerException
    // "IOException" (cause: the IOException) when the log file cannot be opened or created;
    // NullPointerException before initController.
    virtual void autoLogging();

    // resources := new resources for the settings' RES_LANGUAGE and RES_SKIN.
    void autoResources();

    // The resources in use (owned by the controller), or null before initController.
    PelResources* getResources() const noexcept { return resources.get(); }
    // The settings given to initController, or null before.
    PelControllerSettings* getControllerSettings() const noexcept { return controllerSettings; }

    // Why the program's files cannot be kept in the user's home folder (PelTools::getUserHomeFolder:
    // HOME when set and not empty, else the account's entry), as one line for standard error; none
    // when the home folder is an existing folder. A front-end asks this before it writes anything.
    static std::optional<std::string> homeFolderProblem();

    // The one line that reports a failed start-up: what could not be done with which file and the
    // system's reason, taken from the cause chain ("cannot open log file /x/y.log: No such file or
    // directory"). Wrappers whose message only names their cause's kind are looked through; a
    // failure that names no file gives its own one-line text form.
    static std::string startUpFailureText(std::exception_ptr error);

    // The name of the application logger, below which every logger of the program lies.
    static constexpr const char* APPLICATION_LOGGER = "pelworth";
    // The text shown for a key the table does not have, in front of the key.
    static constexpr const char* MISSING_TRANSLATION = "##TRANSLATION##";

protected:
    std::unique_ptr<PelResources> resources;
    PelControllerSettings* controllerSettings = nullptr;

private:
    PelResources& requireResources() const;
    PelControllerSettings& requireSettings() const;
};

} // namespace pelworth::lib::controller
