// Long work off the window's thread: the window's events go on, the progress dialog shows and
// its cancel button stops the job.

#include "common/background_job.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <chrono>
#include <thread>

// Both longer jobs capture locals by reference. That holds because run_job_with_progress returns
// only after the job has ended, so the locals outlive it and can be read straight afterwards.
class TestBackgroundJob : public QObject
{
    Q_OBJECT
private slots:
    void runs_off_the_window_thread_while_the_window_goes_on()
    {
        QWidget window;
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        // Written inside the job and compared after the run; still null would mean that the job
        // never started.
        QThread *job_thread = nullptr;
        bool dialog_seen = false;
        const JobOutcome outcome = run_job_with_progress(&window, "work", [&](JobControl &control) {
            job_thread = QThread::currentThread();
            control.set_total(10);
            // Ten steps of 30 ms take at least 300 ms, time for about 30 ticks of the 10 ms timer.
            // The check below asks for 5, which leaves room for a slow machine.
            for (int i = 1; i <= 10; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                control.set_done(i);
            }
            return true;
        });
        // True when the lookup finds nothing: the dialog must no longer be a child of the window
        // once the run returns.
        dialog_seen = window.findChild<QProgressDialog *>("job_progress") == nullptr; // gone afterwards
        QCOMPARE(outcome, JobOutcome::Done);
        QVERIFY(job_thread && job_thread != QThread::currentThread());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // the window's timers kept running
        QVERIFY(dialog_seen);
    }

    void failure_is_told()
    {
        QWidget window;
        QCOMPARE(run_job_with_progress(&window, "work", [](JobControl &) { return false; }), JobOutcome::Failed);
    }

    void cancel_button_stops_the_job()
    {
        QWidget window;
        int progress_shown = -1;
        // Fires from the event loop that runs while the job works. By then some 30 of the 1000
        // steps of 10 ms are done, so the bar has left zero and is far from its end.
        QTimer::singleShot(300, [&] {
            auto *dialog = window.findChild<QProgressDialog *>("job_progress");
            // A failed check here leaves only the lambda. The button is then not clicked, and the
            // job runs through its steps to the end.
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            progress_shown = dialog->value();
            auto *button = dialog->findChild<QPushButton *>();
            QVERIFY(button);
            button->click();
        });
        bool stopped = false;
        const JobOutcome outcome = run_job_with_progress(&window, "work", [&](JobControl &control) {
            control.set_total(1000);
            for (int i = 0; i < 1000; ++i) { // at most 10 s
                // Cancelling is cooperative: the click only raises a flag, and the job stops when
                // it next looks, here within about one 10 ms step.
                if (control.cancelled()) {
                    stopped = true;
                    // The job returns true even now, yet the outcome must be Cancelled: the cancel
                    // outranks the job's own result.
                    return true;
                }
                control.set_done(i);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return true;
        });
        QCOMPARE(outcome, JobOutcome::Cancelled);
        QVERIFY(stopped);
        QVERIFY2(progress_shown > 0 && progress_shown < 100, qPrintable(QString::number(progress_shown)));
    }
};

QTEST_MAIN(TestBackgroundJob)
#include "test_background_job.moc"
