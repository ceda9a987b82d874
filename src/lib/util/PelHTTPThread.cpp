/*
 * Fetches one URL and turns the response body into listener events. run() admits a single fetch,
 * getURLContent() turns its failure into an error event and then fires the finished event, and
 * fetchLines() drives the transfer with a local Qt event loop. Each chunk passes through the
 * character decoder and LineSplitter to deliverLine(), which fires a line event or collects the
 * text in buffer_. threadMutex_ guards the thread handle and listenersMutex_ the listener list;
 * the limits have no lock, so they must be set before the fetch starts.
 */
#include "lib/util/PelHTTPThread.h"

#include <algorithm>
#include <functional>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include "lib/exceptions/NullPointerException.h"
#include "lib/exceptions/NumberFormatException.h"
#include "lib/logging/Logger.h"

namespace pelworth::lib::util {

namespace {

using exceptions::BaseException;
using exceptions::IOException;

auto& log = logging::Logger::getLogger("pelworth.lib.util.PelHTTPThread");

// The URL as a QUrl, refused unless it is an absolute http or https URL with a host.
QUrl checkedUrl(const std::string& text) {
    // StrictMode makes QUrl reject malformed text instead of repairing it, so the URL fetched is
    // the one given.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (text.empty() || !url.isValid() || url.isRelative()) {
        throw PelHTTPThread::MalformedURLException("Malformed URL: " + text);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        throw PelHTTPThread::MalformedURLException(
            "Unsupported protocol (only http and https are fetched): " + text);
    }
    if (url.host().isEmpty()) {
        throw PelHTTPThread::MalformedURLException("Malformed URL: " + text);
    }
    return url;
}

// The proxy of this fetch from the two settings: no host, a direct connection.
QNetworkProxy proxyFrom(const std::optional<std::string>& host, const std::optional<std::string>& port) {
    if (!host) {
        throw exceptions::NullPointerException("The proxy host is absent");
    }
    if (!port) {
        throw exceptions::NullPointerException("The proxy port is absent");
    }
    if (host->empty()) {
        // NoProxy is stated explicitly because a default-constructed QNetworkProxy would fall back
        // to the application-wide proxy.
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    int number = 80;
    if (!port->empty()) {
        // The limit of five digits keeps std::stoi from overflowing. "8080" gives 8080; "70000" is
        // converted but fails the range check; "80a" and "-1" become 0 and fail it too.
        const bool digits = port->size() <= 5 && std::all_of(port->begin(), port->end(),
                                                             [](char c) { return c >= '0' && c <= '9'; });
        number = digits ? std::stoi(*port) : 0;
        if (number < 1 || number > 65535) {
            throw exceptions::NumberFormatException("Invalid proxy port: \"" + *port + "\"");
        }
    }
    return QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(*host),
                         static_cast<quint16>(number));
}

// The charset parameter of a Content-Type value ("text/plain; charset=ISO-8859-1"); empty if none.
QByteArray declaredCharset(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    // Part 0 is the media type itself, so the search for parameters begins at 1.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        // More than eight characters means that first(8) is within the part and that something
        // follows the equals sign.
        if (part.size() > 8 && part.first(8).toLower() == "charset=") {
            QByteArray name = part.mid(8).trimmed();
            // The size test keeps a lone quote, which is both front and back, from counting as a
            // quoted name.
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
                name = name.mid(1, name.size() - 2);
            }
            return name;
        }
    }
    return {};
}

// Cuts decoded text into lines ending at "\n", "\r" or "\r\n", also across chunk borders.
class LineSplitter {
public:
    explicit LineSplitter(std::function<void(const QString&)> onLine) : onLine_(std::move(onLine)) {}

    void feed(const QString& text) {
        for (const QChar c : text) {
            // With "a\r" in one chunk and "\nb" in the next, the "\r" already delivered "a", so
            // the "\n" is dropped here; otherwise it would yield an extra empty line. The flag is
            // a member so that it survives between calls of feed().
            if (afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                if (c == u'\n') {
                    continue;
                }
            }
            if (c == u'\r' || c == u'\n') {
                afterCarriageReturn_ = c == u'\r';
                // The exchange empties pending_ before the callback runs, so a callback that
                // throws leaves no line behind to be delivered twice.
                onLine_(std::exchange(pending_, QString()));
            } else {
                pending_.append(c);
            }
        }
    }

    // The last line, when the text does not end with a line end.
    void finish() {
        if (!pending_.isEmpty()) {
            onLine_(std::exchange(pending_, QString()));
        }
    }

private:
    std::function<void(const QString&)> onLine_;
    QString pending_;
    bool afterCarriageReturn_ = false;
};

} // namespace

PelHTTPThread::PelHTTPThread(std::string url, bool atOnce, std::optional<std::string> proxyHost,
                             std::optional<std::string> proxyPort)
    : url_(std::move(url)), atOnce_(atOnce), proxyHost_(std::move(proxyHost)),
      proxyPort_(std::move(proxyPort)) {}

PelHTTPThread::~PelHTTPThread() {
    // run() uses the members, so the thread has to be joined before they are destroyed; destroying
    // a std::thread that is still joinable would also terminate the process.
    wait();
}

void PelHTTPThread::start() {
    const std::lock_guard lock(threadMutex_);
    // joinable() covers a thread that was started but has not reached run() yet; ran_ covers a
    // direct call of run() and a thread that was already joined.
    if (!thread_.joinable() && !ran_.load()) {
        thread_ = std::thread([this] { run(); });
    }
}

void PelHTTPThread::wait() {
    // Tested before the lock is taken: another thread may hold threadMutex_ while joining this
    // one, and a listener blocking on the mutex here would leave both waiting forever.
    if (std::this_thread::get_id() == fetchingThread_.load()) {
        return; // a listener waiting for its own fetch
    }
    const std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PelHTTPThread::setTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
}

void PelHTTPThread::setMaxBodySize(std::int64_t bytes) {
    maxBodySize_ = bytes;
}

void PelHTTPThread::run() {
    // The atomic exchange lets exactly one caller through, even when start() and a direct call of
    // run() race.
    if (ran_.exchange(true)) {
        log.warning("A URL fetch thread runs once only: " + url_);
        return;
    }
    fetchingThread_.store(std::this_thread::get_id());
    try {
        getURLContent();
    } catch (...) {
        failure_ = std::current_exception();
        log.severe("A listener failed on the end of the fetch of " + url_, failure_);
    }
    // Set last, so a thread that sees isFinished() return true also sees the failure_ written
    // above.
    finished_.store(true);
}

void PelHTTPThread::getURLContent() {
    log.fine([&] { return "Fetching " + url_; });
    try {
        fetchLines();
        if (atOnce_) {
            fireActionPerformed(ActionEvent(this, ACTION_EVENT_LINE, buffer_));
        }
    } catch (...) {
        const std::string description = BaseException::oneLine(std::current_exception());
        log.fine([&] { return "Fetch of " + url_ + " failed: " + description; });
        // The inner try keeps a listener that fails on the error event from suppressing the
        // finished event.
        try {
            fireActionPerformed(ActionEvent(this, ACTION_EVENT_ERROR, description));
        } catch (...) {
            log.severe("A listener failed on the error of the fetch of " + url_, std::current_exception());
        }
    }
    // Outside the try blocks, so a listener's exception on this event travels to run(), which
    // keeps it.
    fireActionPerformed(ActionEvent(this, ACTION_EVENT_FINISHED, ""));
}

void PelHTTPThread::fetchLines() {
    const QUrl url = checkedUrl(url_);
    // Created on the fetching thread, because Qt network objects belong to the thread that makes
    // them and their signals are handled by the loop below.
    QNetworkAccessManager manager;
    manager.setProxy(proxyFrom(proxyHost_, proxyPort_));
    // Redirects are followed, at most five in a row, but not from https down to http.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    // Declared after the manager and so destroyed before it; the manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QStringDecoder decoder;
    bool headersSeen = false;
    std::int64_t received = 0;
    bool timedOut = false;
    std::exception_ptr failure;
    // LineSplitter strips line ends, so "\n" is put back: a body of "a\r\nb" is delivered as "a\n"
    // and "b\n", the last line included.
    LineSplitter lines([this](const QString& line) { deliverLine(line.toStdString() + "\n"); });

    // Reads what has arrived; the first call also checks the status and picks the decoder.
    // Nothing may escape into Qt's event loop: a failure is kept and ends the transfer.
    const auto consume = [&] {
        // Aborting the reply can emit further signals that lead back here; after the first failure
        // they must neither deliver lines nor replace the kept exception.
        if (failure) {
            return;
        }
        try {
            if (!headersSeen) {
                headersSeen = true;
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (status >= 400) {
                    throw IOException("Server returned HTTP response code: " + std::to_string(status) +
                                      " for URL: " + url_);
                }
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                // Refuses an oversized body before reading it. The header may be absent, so the
                // bytes received are counted below as well; a body of exactly maxBodySize_ bytes
                // passes both tests.
                if (length.isValid() && length.toLongLong() > maxBodySize_) {
                    throw IOException("Response body larger than " + std::to_string(maxBodySize_) +
                                      " bytes: " + url_);
                }
                const QByteArray charset = declaredCharset(reply->rawHeader("Content-Type"));
                decoder = QStringDecoder(charset.isEmpty() ? "UTF-8" : charset.constData());
                if (!decoder.isValid()) {
                    log.warning("Unknown character set " + charset.toStdString() + " of " + url_ +
                                ", read as UTF-8");
                    decoder = QStringDecoder(QStringDecoder::Utf8);
                }
            }
            const QByteArray chunk = reply->readAll();
            received += chunk.size();
            if (received > maxBodySize_) {
                throw IOException("Response body larger than " + std::to_string(maxBodySize_) +
                                  " bytes: " + url_);
            }
            // The decoder keeps its state between chunks, so a UTF-8 character whose two bytes
            // arrive in separate chunks is still decoded as one.
            lines.feed(decoder.decode(chunk));
        } catch (...) {
            failure = std::current_exception();
            // A reply that has already failed (an error status) is ending anyway; abort only a sound one.
            if (reply->error() == QNetworkReply::NoError) {
                reply->abort();
            }
        }
    };

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The timer is not restarted when data arrives, so it limits the whole transfer, not the pause
    // between chunks. Aborting makes the reply emit finished, which quits the loop.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, consume);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeout_);
    if (!reply->isFinished()) {
        loop.exec();
    }
    timer.stop();

    // The kept failure and the time-out are tested before the reply's own error, because abort()
    // leaves a cancellation error on the reply that would hide the real cause.
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (timedOut) {
        throw IOException("Timed out after " + std::to_string(timeout_.count()) + " ms: " + url_);
    }
    if (reply->error() != QNetworkReply::NoError) {
        // An error response without a body may never signal readyRead, so consume() may not have
        // seen the status.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) {
            throw IOException("Server returned HTTP response code: " + std::to_string(status) +
                              " for URL: " + url_);
        }
        throw IOException(reply->errorString().toStdString());
    }
    // Takes bytes still unread, and runs the header checks for an empty body that never triggered
    // readyRead. It stores its failure instead of throwing, hence the second test.
    consume();
    if (failure) {
        std::rethrow_exception(failure);
    }
    lines.finish();
}

void PelHTTPThread::deliverLine(const std::string& line) {
    if (atOnce_) {
        buffer_ += line;
    } else {
        fireActionPerformed(ActionEvent(this, ACTION_EVENT_LINE, line));
    }
}

void PelHTTPThread::addActionListener(const std::shared_ptr<ActionListener>& listener) {
    if (!listener) {
        return;
    }
    const std::lock_guard lock(listenersMutex_);
    if (std::find(actionListeners_.begin(), actionListeners_.end(), listener) == actionListeners_.end()) {
        actionListeners_.push_back(listener);
    }
}

void PelHTTPThread::removeActionListener(const std::shared_ptr<ActionListener>& listener) {
    const std::lock_guard lock(listenersMutex_);
    actionListeners_.erase(std::remove(actionListeners_.begin(), actionListeners_.end(), listener),
                           actionListeners_.end());
}

void PelHTTPThread::fireActionPerformed(const ActionEvent& event) {
    // Delivery works on a copy without holding the lock, so a listener may add or remove listeners
    // from its callback without deadlock. The shared pointers keep a listener removed meanwhile
    // alive, and it still receives this event.
    std::vector<std::shared_ptr<ActionListener>> snapshot;
    {
        const std::lock_guard lock(listenersMutex_);
        snapshot = actionListeners_;
    }
    for (const auto& listener : snapshot) {
        listener->actionPerformed(event);
    }
}

void PelHTTPThread::setState(int) {}

} // namespace pelworth::lib::util
