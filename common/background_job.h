#pragma once

// Long work (an export of a large table) on a worker thread, while the window stays
// responsive: a progress dialog shows how far the job is and can cancel it. The job gets its
// input as plain values taken on the window's thread, never the window's own objects.

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// What the job and the window share.
class JobControl
{
public:
    // The number of steps the job will take, and the steps done so far.
    void set_total(int steps) { total_ = steps > 0 ? steps : 1; }
    void set_done(int steps) { done_ = steps; }
    // Asked for by the window's cancel button; the job checks it between its steps.
    bool cancelled() const { return cancelled_; }
    void cancel() { cancelled_ = true; }
    int percent() const;

private:
    std::atomic<int> total_{1};
    std::atomic<int> done_{0};
    std::atomic<bool> cancelled_{false};
};

enum class JobOutcome { Done, Failed, Cancelled };

// Runs `job` on a worker thread and returns once it has ended; meanwhile a window-modal
// progress dialog (object name "job_progress"), titled and labelled with `label` (the task's
// name), shows the progress, and its cancel button asks the job to stop. The job returns false when it
// failed; a job that saw the cancel and stopped gives Cancelled whatever it returns.
JobOutcome run_job_with_progress(QWidget *parent, const QString &label, const std::function<bool(JobControl &)> &job);
