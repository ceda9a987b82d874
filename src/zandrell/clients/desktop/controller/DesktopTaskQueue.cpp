#include "zandrell/clients/desktop/controller/DesktopTaskQueue.h"

#include <utility>

#include "zandrell/clients/desktop/controller/DesktopExceptionHandler.h"

namespace pelworth::zandrell::clients::desktop::controller {

DesktopTaskQueue::DesktopTaskQueue(QObject* parent) : QObject(parent) {}

void DesktopTaskQueue::post(Task task) {
    if (!task) {
        return;
    }
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // One call per task; the call carries no data, each one runs the oldest task. It is made under
    // the mutex: the toolkit's record of the call, made here and freed on the GUI thread once
    // runNext has taken the mutex and returned, is handed over through this mutex too. Posting the
    // call waits for nothing on the GUI thread.
    QMetaObject::invokeMethod(this, &DesktopTaskQueue::runNext, Qt::QueuedConnection);
}

std::size_t DesktopTaskQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void DesktopTaskQueue::runNext() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        // A direct call to runNext can use up a task early, so a later queued call may find
        // nothing.
        if (tasks_.empty()) {
            return;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Runs with the mutex released, so a task may itself call post or pending without deadlock.
    DesktopExceptionHandler::guard(task);
}

} // namespace pelworth::zandrell::clients::desktop::controller
