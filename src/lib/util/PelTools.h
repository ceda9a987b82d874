#pragma once
// General static tools of the framework: fixed-width text, bit masks, number and date text, text
// files, folder listings, command-line and log-level lookups. Nothing here keeps state or catches
// anything: failures reach the caller as the exception kind named with each tool. Any thread may
// call any of them.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/logging/Level.h"
#include "lib/util/DateFormat.h"

namespace pelworth::lib::util {

class PelTools {
public:
    PelTools() = delete;

    static constexpr std::string_view DATE_FORMAT_EU_DATE = "dd.MM.yyyy";
    static constexpr std::string_view DATE_FORMAT_EU_DATE_SHORTTIME = "dd.MM.yyyy HH:mm";
    static constexpr std::string_view TIME_FORMAT = "HH:mm:ss";
    static constexpr std::string_view TIME_FORMAT_SHORT = "HH:mm";

    using TimePoint = DateFormat::TimePoint;

    // Accepts the entries whose upper-cased name starts with the prefix (upper-cased once here).
    class PelFilePrefixFilter {
    public:
        explicit PelFilePrefixFilter(std::string_view prefix);
        // The folder is ignored.
        bool accept(const std::filesystem::path& folder, std::string_view name) const;
        const std::string pattern;
    };
    // Accepts the entries whose upper-cased name ends with the ending (upper-cased once here); no
    // dot is added, so pass ".pgn" to mean the extension.
    class FileExtensionFilter {
    public:
        explicit FileExtensionFilter(std::string_view ending);
        // The folder is ignored.
        bool accept(const std::filesystem::path& folder, std::string_view name) const;
        const std::string pattern;
    };

    // --- Text and numbers

    // The text brought to length: whole copies of fill appended while shorter, the first length
    // characters when longer (a fill of several characters can overshoot). Absent text or fill
    // gives absent. Raises IndexOutOfBoundsException for a negative length; an empty fill leaves
    // a shorter text as it is.
    static std::optional<std::string> rPad(const std::optional<std::string>& text, int length,
                                           const std::optional<std::string>& fill);
    static std::string rPad(const std::string& text, int length, const std::string& fill = " ");
    static std::string rPad(const char* text, int length, const std::string& fill = " ");
    // As rPad, with the copies of fill inserted at the front; a longer text keeps its first
    // length characters as well.
    static std::optional<std::string> lPad(const std::optional<std::string>& text, int length,
                                           const std::optional<std::string>& fill);
    static std::string lPad(const std::string& text, int length, const std::string& fill = " ");
    static std::string lPad(const char* text, int length, const std::string& fill = " ");

    // True when value AND mask is not 0.
    static bool checkMask(std::int32_t value, std::int32_t mask) noexcept { return (value & mask) != 0; }

    // Every non-overlapping occurrence of search, from the left, replaced by replacement. An empty
    // search text gives the source unchanged.
    static std::string replaceAllSubString(std::string_view source, std::string_view search,
                                           std::string_view replacement);

    // Plain decimal, "-" for negatives.
    static std::string intToString(std::int32_t value);
    // "" gives 0; otherwise an optional "-" and decimal digits within 32 bits. Raises
    // NumberFormatException ("For input string: \"12a\"") for anything else.
    static std::int32_t stringToInt(std::string_view text);
    // The shortest text that reads back as the same double: 1.0, 0.25, 1234567.0 for magnitudes
    // from 0.001 below 10000000, else one digit, the point, digits, "E" and the exponent
    // (1.0E7, 1.5E-4); "0.0", "-0.0", "NaN", "Infinity", "-Infinity".
    static std::string doubleToString(double value);
    // Two fraction digits, no forced integer digit (0.5 gives ".50"), no grouping, "." as the
    // separator, rounded half to even on the exact value.
    static std::string doubleToStringC(double value);
    // "" gives 0.0; otherwise an optional sign, digits with an optional point, an optional exponent
    // (e or E), or "NaN" / "Infinity"; surrounding blanks are ignored. Raises NumberFormatException.
    static double stringToDouble(std::string_view text);

    // An absent time gives ""; otherwise the time formatted by the pattern (DateFormat) in local
    // time. Raises IllegalArgumentException for a bad pattern.
    static std::string dateToString(const std::optional<TimePoint>& time, std::string_view pattern);
    // An absent or empty text gives no time; otherwise the text parsed by the pattern as local time.
    // Raises ParseException for a text the pattern does not match.
    static std::optional<TimePoint> stringToDate(const std::optional<std::string>& text,
                                                 std::string_view pattern);

    // A fresh generator per call: uniform over 0 .. maximum-1 when maximum > 0, else any 32-bit value.
    static std::int32_t getRandomInt(std::int32_t maximum);

    // True when some argument equals argument ignoring letter case; an empty list gives false.
    static bool isArgSet(const std::vector<std::string>& arguments, std::string_view argument);
    static bool isArgSet(int argc, const char* const* argv, std::string_view argument);

    // The level of that name ignoring letter case (ALL, FINEST, FINER, FINE, CONFIG, INFO, WARNING,
    // SEVERE, OFF); anything else, "" included, gives ALL.
    static logging::Level getLevelByString(std::string_view name);

    // The user's home folder as the platform reports it ($HOME, else the password database);
    // "" when neither knows it.
    static std::string getUserHomeFolder();

    // --- Files and folders

    // The whole stream as text, each line (ended by LF, CR or CR LF, or by the end of the stream)
    // followed by one "\n". Bytes are taken as they are. Raises IOException when the stream fails.
    static std::string readFile(std::istream& input);
    // readFile over the file (readRegularFile). Raises IOException for a missing or unreadable
    // file and for anything that is not a regular file.
    static std::string readTextFile(const std::filesystem::path& file);
    // The whole content of a user's file, as bytes. Every reader of a file that a user may have
    // put anything at reads through this: the file is opened without waiting (a named pipe or a
    // device would otherwise hold the open or the read for ever) and refused unless it is a
    // regular file once its links are followed. Raises IOException, its message the path and the
    // reason ("/x/a.pgn (No such file or directory)", "/x (Is a directory)", "/x/p (Not a regular
    // file: a named pipe)", "/x/a.pgn (read failed: Input/output error)").
    static std::string readRegularFile(const std::filesystem::path& file);
    // Opens the file with the open flags (O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT, ...) as
    // readRegularFile does: without waiting, and only when it is (or, created, has become) a
    // regular file. Returns the descriptor, which then blocks as usual and is closed on exec; the
    // caller closes it. Raises IOException as readRegularFile.
    static int openRegularFile(const std::filesystem::path& file, int flags);
    // Reads up to size bytes of the file (a descriptor of openRegularFile) into the buffer, as
    // readRegularFile reads them; gives how many, 0 at the end of the file. Raises IOException as
    // readRegularFile does ("/x/a.pgn (read failed: Input/output error)").
    static std::size_t readSome(int fd, const std::filesystem::path& file, char* buffer, std::size_t size);
    // The rest of the file (a descriptor of openRegularFile), read with readSome; the caller keeps
    // and closes the descriptor. Raises IOException as readSome does.
    static std::string readOpenFile(int fd, const std::filesystem::path& file);
    // readTextFile of the local file named by the URL's file part ("file:/tmp/x", "file:///tmp/x").
    static std::string readTextFileFromUrl(std::string_view url);
    // Writes the text exactly as given over the file (replaceFileContent). Raises IOException.
    static void writeTextFile(const std::filesystem::path& file, std::string_view text);
    // Replaces the file's content with the bytes so that a failure at any step leaves the file as
    // it was: the bytes go to a new temporary file ".NAME.tmp-PID-N" in the same folder, which is
    // synced to the disk and then renamed over the file. The new file keeps an existing file's
    // permissions (a new one gets 0666 less the umask). Symbolic links are followed and the file
    // they name is written, also when it does not exist yet (a dangling link: the link stays and
    // its file is created, as an editor does); a loop of links is refused ("Too many levels of
    // symbolic links"). Only a regular file is replaced: a folder, a device, a named pipe or a
    // socket stays as it is and is refused ("Not a regular file: a named pipe"), and so is a file
    // the user may not write, as a write in place would be. The folder must exist and be writable.
    // Temporary files of this file's name left by processes that no longer exist (a save that was
    // killed) are removed first. On any failure the temporary file is removed and IOException is
    // raised, its message the path and the system's reason ("/x/a.pgn (No such file or
    // directory)", "/x/a.pgn (write failed: File too large)", "/x/a.pgn (cannot create the
    // temporary file /x/.a.pgn.tmp-7-99: File exists)").
    static void replaceFileContent(const std::filesystem::path& file, std::string_view content);
    // Removes the temporary files of replaceFileContent in the folder whose process no longer
    // exists: those of the file name given, or of every name when none is given. Only regular
    // files are removed; the files of running processes (of any user) stay. Never throws: what
    // cannot be removed is left for the next time.
    static void removeStaleTemporaryFiles(const std::filesystem::path& folder,
                                          std::optional<std::string_view> name = std::nullopt) noexcept;

    // The text after the last "." of the file's name, case kept ("PGN" for Game.PGN); absent for an
    // absent file, a name without dot, with a leading dot only (.profile) or ending in a dot.
    static std::optional<std::string> getExtension(const std::optional<std::filesystem::path>& file);
    // The file itself when its absolute path ends with ending ignoring case, otherwise the absolute
    // path followed directly by ending (no dot added).
    static std::filesystem::path patchFileExtension(const std::filesystem::path& file,
                                                    std::string_view ending);

    // The names (or files: folder / name) of the folder's entries accepted by the filter, in the
    // order the platform lists them; empty when none matches; absent when the folder does not
    // exist, is no folder or cannot be read. Sub-folders are listed like files.
    static std::optional<std::vector<std::string>> getFileNamesInDirByPrefix(const std::string& folder,
                                                                             std::string_view prefix);
    static std::optional<std::vector<std::filesystem::path>> getFilesInDirByPrefix(const std::string& folder,
                                                                                   std::string_view prefix);
    static std::optional<std::vector<std::string>> getFileNamesInDirByExtension(const std::string& folder,
                                                                                std::string_view ending);
    static std::optional<std::vector<std::filesystem::path>>
    getFilesInDirByExtension(const std::string& folder, std::string_view ending);

    // ASCII case mapping used by the tools' comparisons.
    static std::string toUpper(std::string_view text);
    static std::string toLower(std::string_view text);
    static bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept;
};

} // namespace pelworth::lib::util
