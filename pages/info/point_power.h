#pragma once

// The phasor diagram of a three-phase meter: a dial with degree marks and, per present phase,
// a voltage vector and a shorter current vector in the phase's colour. Diagram angles are
// degrees clockwise from the top of the dial. The setters only store; the owner repaints.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

class point_power : public QWidget
{
    Q_OBJECT
public:
    explicit point_power(QWidget *parent = nullptr);
    ~point_power() override;

    void set_phi_a(float phi) { phi_a = phi; }
    void set_phi_b(float phi) { phi_b = phi; }
    void set_phi_c(float phi) { phi_c = phi; }
    void set_angle_ab(std::optional<float> angle) { angle_ab = angle; }
    void set_angle_bc(std::optional<float> angle) { angle_bc = angle; }
    void set_angle_ac(std::optional<float> angle) { angle_ac = angle; }
    void set_phase_a_present(bool present) { phase_a_present = present; }
    void set_phase_b_present(bool present) { phase_b_present = present; }
    void set_phase_c_present(bool present) { phase_c_present = present; }
    // Empties the three voltage angles and the presence flags; the current angles stay.
    void clear_data();

    // Diagram angles of the voltage vectors of phases B and C, as painted.
    float voltage_angle_b() const;
    float voltage_angle_c() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw_vector(QPainter &painter, const QString &text, const QColor &colour, float length,
                     float diagram_angle, float cx, float cy);

    float phi_a = 0;
    float phi_b = 0;
    float phi_c = 0;
    std::optional<float> angle_ac = 0.0f;
    std::optional<float> angle_ab = 0.0f;
    std::optional<float> angle_bc = 0.0f;
    bool phase_a_present = false;
    bool phase_b_present = false;
    bool phase_c_present = false;
};
