#include "common/connection_boxes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <vector>

namespace {

// The request of the ConnectionBox that lives now, taken by the first box that opens: a box
// that opens later inside that box's own loop (a timer's) is not the connection's.
bool asked = false;
QMessageBox::StandardButton asked_answer = QMessageBox::NoButton;

struct OpenConnectionBox
{
    QPointer<QWidget> box;
    QMessageBox::StandardButton answer;
    bool ended;
};

std::vector<OpenConnectionBox> &open_boxes()
{
    static std::vector<OpenConnectionBox> boxes;
    return boxes;
}

void end_box(QWidget &box, QMessageBox::StandardButton answer)
{
    if (auto *message = qobject_cast<QMessageBox *>(&box)) {
        if (QAbstractButton *button = answer != QMessageBox::NoButton ? message->button(answer) : nullptr) {
            button->click();
            return;
        }
        // As Escape: the box's escape button answers; a box without one is rejected.
        message->close();
        if (message->isVisible())
            message->reject();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(&box)) {
        dialog->reject();
        return;
    }
    box.close();
}

} // namespace

ConnectionBox::ConnectionBox(QMessageBox::StandardButton answer)
    : previous_asked(asked), previous_answer(asked_answer)
{
    asked = true;
    asked_answer = answer;
}

ConnectionBox::~ConnectionBox()
{
    asked = previous_asked;
    asked_answer = previous_answer;
}

OpeningBox::OpeningBox(QWidget *box_) : box(box_)
{
    if (!asked)
        return;
    asked = false;
    taken = true;
    if (box)
        open_boxes().push_back({box, asked_answer, false});
}

OpeningBox::~OpeningBox()
{
    if (!taken || !box)
        return;
    auto &boxes = open_boxes();
    for (auto it = boxes.begin(); it != boxes.end(); ++it) {
        if (it->box == box) {
            boxes.erase(it);
            break;
        }
    }
}

void close_connection_boxes()
{
    // A copy: a button's clicked signal may reach code that opens or ends a box.
    const std::vector<OpenConnectionBox> boxes = open_boxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        if (!it->box || it->ended)
            continue;
        for (OpenConnectionBox &kept : open_boxes())
            if (kept.box == it->box)
                kept.ended = true;
        end_box(*it->box, it->answer);
    }
}

int connection_boxes_open()
{
    int n = 0;
    for (const OpenConnectionBox &b : open_boxes())
        n += b.box && !b.ended ? 1 : 0;
    return n;
}
