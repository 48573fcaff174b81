#pragma once

#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <QWidget>

class QButtonGroup;
class QLayout;
class QRadioButton;

// Radio button whose parameter area slides open while it is checked.
class RadioBtnSpoiler : public QWidget
{
    Q_OBJECT
public:
    RadioBtnSpoiler(const QString &title, QWidget *parent = nullptr);

    // Replaces the parameter area's layout and fixes the opening heights from it.
    void set_content_layout(QLayout *content_layout);
    // Checks without running radio_button_toggled, then opens or closes once.
    void set_checked(bool checked);
    bool is_checked() const;
    void add_to_group(QButtonGroup *group, int id);

public slots:
    void animate(bool checked);
    void radio_button_toggled(bool checked);

protected:
    QRadioButton *radio_button() const { return button; }

private:
    QGridLayout main_layout;
    QParallelAnimationGroup animation;
    QScrollArea content_area;
    QRadioButton *button;
    int animation_duration = 300;
};
