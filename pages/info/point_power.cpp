/*
 * Paints a phasor diagram from the stored angles and presence flags. paintEvent draws the dial and
 * its degree marks, then for each present phase a voltage vector and a current vector at 0.7 of
 * its length. Phase A's voltage is the reference at 0 degrees, and the voltage angles of B and C
 * are worked out from the measured angles between phases or fall back to 120 and 240. draw_vector
 * turns these clockwise diagram angles into screen points.
 */
#include "pages/info/point_power.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QtMath>

#include <algorithm>
#include <cmath>

point_power::point_power(QWidget *parent) : QWidget(parent) {}

point_power::~point_power() = default;

void point_power::clear_data()
{
    angle_ab.reset();
    angle_bc.reset();
    angle_ac.reset();
    phase_a_present = false;
    phase_b_present = false;
    phase_c_present = false;
}

float point_power::voltage_angle_b() const
{
    return angle_ab ? *angle_ab : 120.0f;
}

// The angle between A and C counts back from A: 120 gives 360 - 120 = 240. Without phase A the B
// to C angle is added to B's nominal 120, and with neither the nominal 240 stands.
float point_power::voltage_angle_c() const
{
    if (angle_ac)
        return 360.0f - *angle_ac;
    if (!phase_a_present && angle_bc)
        return 120.0f + *angle_bc;
    return 240.0f;
}

void point_power::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const double cx = 0.5 * r.width();
    const double cy = 0.5 * r.height();
    // The smaller half-side sets the radius, so the dial fits a widget of any shape: 400 by 300
    // gives R = 120 and RI = 84. The remaining fifth leaves room for the degree labels.
    const float R = float(0.8 * std::min(cx, cy));
    const float RI = 0.7f * R;

    painter.setFont(QFont(QStringLiteral("Arial"), 8, 75, false));
    painter.drawEllipse(QRect(int(cx - R), int(cy - R), int(2 * R), int(2 * R)));
    painter.drawLine(int(cx - R), int(cy), int(cx + R), int(cy));
    painter.drawLine(int(cx), int(cy - R), int(cx), int(cy + R));

    // The loop angle a runs counter-clockwise from the right, as cos and sin expect; y is
    // subtracted because widget coordinates grow downwards.
    for (int a = 0; a < 360; a += 30) {
        const double c = std::cos(qDegreesToRadians(double(a)));
        const double s = std::sin(qDegreesToRadians(double(a)));
        painter.drawLine(int(cx + 1.05 * R * c), int(cy - 1.05 * R * s), int(cx + 0.95 * R * c),
                         int(cy - 0.95 * R * s));
        // Turns a into the clockwise label: at the right a = 0, n = 270 and the text is 90; at the
        // top a = 90, n = 0 and the text is 0 rather than 360.
        const int n = a >= 90 ? a - 90 : a + 270;
        if (n != 0)
            painter.drawText(int(cx + 1.12 * R * c - 10), int(cy - 1.12 * R * s + 5),
                             QString::number(360 - n, 'g', 6));
        else
            painter.drawText(int(cx + 1.12 * R * c - 2), int(cy - 1.12 * R * s + 5), QStringLiteral("0"));
    }

    const QColor yellow(QStringLiteral("#BFBF00"));
    const QColor green(QStringLiteral("#00BF00"));
    const QColor red(QStringLiteral("#FF0000"));
    if (phase_a_present) {
        draw_vector(painter, QStringLiteral("Va"), yellow, R, 0, float(cx), float(cy));
        // A phase's phi is measured from its own voltage vector, so a positive phi turns the
        // current clockwise from it.
        draw_vector(painter, QStringLiteral("Ia"), yellow, RI, 0 + phi_a, float(cx), float(cy));
    }
    if (phase_b_present) {
        const float vb = voltage_angle_b();
        draw_vector(painter, QStringLiteral("Vb"), green, R, vb, float(cx), float(cy));
        draw_vector(painter, QStringLiteral("Ib"), green, RI, vb + phi_b, float(cx), float(cy));
    }
    if (phase_c_present) {
        const float vc = voltage_angle_c();
        draw_vector(painter, QStringLiteral("Vc"), red, R, vc, float(cx), float(cy));
        draw_vector(painter, QStringLiteral("Ic"), red, RI, vc + phi_c, float(cx), float(cy));
    }
}

void point_power::draw_vector(QPainter &painter, const QString &text, const QColor &colour, float length,
                              float diagram_angle, float cx, float cy)
{
    // Diagram 0 becomes 90, straight up, and diagram 120 becomes -30, to the lower right.
    const float theta = 90.0f - diagram_angle;
    auto at = [&](double len, double degrees) {
        const double rad = degrees / 180.0 * M_PI;
        return QPoint(int(cx + len * std::cos(rad)), int(cy - len * std::sin(rad)));
    };
    painter.setPen(QPen(QBrush(colour), 0.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    const QPoint tip = at(length, theta);
    painter.drawLine(QPoint(int(cx), int(cy)), tip);
    // The arrowhead is a thin triangle whose base lies at 95 percent of the length, 1.5 degrees to
    // each side; for a length of 120 that is about 3 pixels each way.
    const QPoint p1 = at(0.95 * length, theta - 1.5);
    const QPoint p2 = at(0.95 * length, theta + 1.5);
    painter.drawLine(tip, p1);
    painter.drawLine(p1, p2);
    painter.drawLine(p2, tip);
    // The label is black and sits near the middle of the vector. The black pen stays on the
    // painter, so each call sets its own colour first.
    painter.setPen(QPen(QBrush(Qt::black), 0.2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    const double rad = theta / 180.0 * M_PI;
    painter.drawText(int(cx + 0.5 * length * std::cos(rad) - 10), int(cy - 0.5 * length * std::sin(rad) + 5),
                     text);
}
