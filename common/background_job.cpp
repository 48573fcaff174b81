#include "common/background_job.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <memory>

int JobControl::percent() const
{
    const long long done = done_;
    return int(qBound(0LL, done * 100 / total_, 100LL));
}

JobOutcome run_job_with_progress(QWidget *parent, const QString &label, const std::function<bool(JobControl &)> &job)
{
    JobControl control;
    QProgressDialog dialog(label, QCoreApplication::translate("BackgroundJob", "Отмена"), 0, 100, parent);
    dialog.setObjectName(QStringLiteral("job_progress"));
    // Titled with the task, in the program's language, not with the program's name; wide
    // enough for the title beside the title bar's buttons.
    dialog.setWindowTitle(label);
    QFont title_font = QApplication::font("QMdiSubWindowTitleBar");
    title_font.setBold(true);
    const int buttons = 3 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    dialog.setMinimumWidth(
        qMax(dialog.minimumWidth(), QFontMetrics(title_font).horizontalAdvance(label) + buttons + 40));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&control] { control.cancel(); });

    std::atomic<bool> finished{false};
    bool ok = false;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (dialog.wasCanceled())
            control.cancel();
        else
            dialog.setValue(control.percent());
        if (finished)
            loop.quit();
    });
    // A thread Qt starts itself: the job's Qt objects (a text document's layout timers, a
    // printer) need its event dispatcher, which a plain std::thread lacks.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ok = job(control);
        finished = true;
    }));
    worker->start();
    poll.start();
    loop.exec();
    worker->wait();
    poll.stop();
    dialog.hide();
    if (control.cancelled())
        return JobOutcome::Cancelled;
    return ok ? JobOutcome::Done : JobOutcome::Failed;
}
