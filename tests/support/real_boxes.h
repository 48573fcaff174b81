#pragma once

// The program's message boxes shown for real (QMessageBox, not the scripted prompt) and closed
// with the keyboard after a delay, as a user does. Constructing one puts the Qt boxes in place
// of the prompt in use; destroying it puts that prompt back.

#include "common/prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

class RealBoxes
{
public:
    // A box stays open for at least `delay_ms` before Return closes it.
    explicit RealBoxes(int delay_ms) : previous(set_prompt(nullptr))
    {
        timer.setInterval(delay_ms);
        QObject::connect(&timer, &QTimer::timeout, [this] { close_open_box(); });
        timer.start();
    }
    ~RealBoxes() { set_prompt(previous); }
    RealBoxes(const RealBoxes &) = delete;
    RealBoxes &operator=(const RealBoxes &) = delete;

    // The texts of the boxes closed so far, in order.
    QStringList closed;

private:
    void close_open_box()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != seen) { // first seen now: it stays one more interval
            seen = box;
            return;
        }
        seen = nullptr;
        closed << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    }

    Prompt *previous;
    QTimer timer;
    QMessageBox *seen = nullptr;
};
