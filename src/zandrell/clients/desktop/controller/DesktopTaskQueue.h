#pragma once
// DesktopTaskQueue: hands work from any thread to the GUI thread. post appends a task and makes one
// queued call to runNext on the queue's own thread (the thread that made the queue: the GUI
// thread), which runs the oldest task; so tasks run one at a time, in the order they were posted,
// also inside the event loop of a modal dialog. The poster never waits.
//
// The tasks cross threads through this queue's own mutex, not through the toolkit's event queue,
// and the queued call itself carries no data and is made under that mutex: every hand-over is
// visible to ThreadSanitizer. A task that throws has its exception passed to the uncaught-exception
// handler; the queue goes on.

#include <QObject>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopTaskQueue : public QObject {
    Q_OBJECT

public:
    using Task = std::function<void()>;

    // A queue whose tasks run on the calling thread's event loop; make it on the GUI thread.
    explicit DesktopTaskQueue(QObject* parent = nullptr);

    // Appends the task (an empty one is ignored) and returns at once. Any thread.
    void post(Task task);
    // The tasks posted and not yet begun. Any thread.
    std::size_t pending() const;

private:
    // Runs the oldest task, if any; the queued call of post lands here. GUI thread.
    void runNext();

    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

} // namespace pelworth::zandrell::clients::desktop::controller
