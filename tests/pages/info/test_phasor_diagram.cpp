// The phasor diagram, checked on the painted image: where each vector of each phase points.

#include "pages/info/point_power.h"
#include "pages/info/widget_power_data_3f.h"
#include "values_rig.h"

#include <QImage>
#include <QtTest>

#include <cmath>

namespace {
const QColor yellow(QStringLiteral("#BFBF00"));
const QColor green(QStringLiteral("#00BF00"));
const QColor red(QStringLiteral("#FF0000"));

// The default 600 x 600 is the size R and RI are worked out for; a test that paints another size
// needs its own pixel numbers.
QImage paint(point_power &d, int w = 600, int h = 600)
{
    d.resize(w, h);
    QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    // The data tag keeps the rows of one test from overwriting each other's picture.
    if (!dir.isEmpty())
        img.save(dir + "/phasor_" + QString::fromLatin1(QTest::currentTestFunction()) + "_"
                 + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".png");
    return img;
}

// The thin pens are blended with the background: a pixel is judged by its tint.
bool tinted(const QColor &p, const QColor &c)
{
    // Black and greys have no channel differences to judge, so they have to match exactly; that
    // works for an ink colour picked from the same image.
    if (c == QColor(Qt::black) || c.saturation() == 0)
        return p == c;
    // The margin of 20 accepts blended pixels: green half over white is about (127, 223, 127),
    // where green leads both others by 96.
    auto tint = [](const QColor &q) {
        const int r = q.red(), g = q.green(), b = q.blue();
        if (r - b > 20 && std::abs(r - g) < 20)
            return 1; // yellow
        if (g - r > 20 && g - b > 20)
            return 2; // green
        if (r - g > 20 && r - b > 20)
            return 3; // red
        return 0;
    };
    // Two pixels without a tint would compare equal as 0, hence the separate test for 0.
    return tint(p) != 0 && tint(p) == tint(c);
}

// The 3 x 3 square makes up for coordinates cut to int. Points outside the image are skipped, so a
// caller may probe at the edge.
bool has_colour_near(const QImage &img, int x, int y, const QColor &c)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p(x + dx, y + dy);
            if (img.rect().contains(p) && tinted(img.pixelColor(p), c))
                return true;
        }
    return false;
}

// Share of the points of a ray from the centre, at diagram angle b (clockwise from the top),
// between 0.6 and 0.9 of its length, that carry the colour (the label sits at half length).
double on_ray(const QImage &img, const QColor &c, double length, double b)
{
    const double cx = img.width() / 2.0, cy = img.height() / 2.0;
    // Turns clockwise-from-top into the counterclockwise-from-right angle of cos and sin: b = 30
    // gives 60 degrees. The y term is subtracted because image rows grow downwards. With length
    // 168 and f = 0.6 the sample is pixel (350, 212).
    const double theta = (90 - b) * M_PI / 180;
    int hits = 0, samples = 0;
    // The samples are counted, not assumed: adding 0.02 repeatedly may or may not reach 0.9, which
    // makes 15 or 16 of them. A demand for more than 0.9 therefore forgives one miss.
    for (double f = 0.6; f <= 0.9; f += 0.02, ++samples)
        hits += has_colour_near(img, int(cx + f * length * std::cos(theta)), int(cy - f * length * std::sin(theta)), c);
    return double(hits) / samples;
}

int pixels_of(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += tinted(img.pixelColor(x, y), c);
    return n;
}

constexpr double R = 240; // 0.8 of half the 600-pixel side
constexpr double RI = 0.7 * R;
} // namespace

class TestPhasorDiagram : public QObject
{
    Q_OBJECT
private slots:
    void no_phase_draws_the_dial_only();
    void dial_of_a_wide_widget();
    void phase_a_current_follows_its_angle();
    void phase_b_voltage_angle_data();
    void phase_b_voltage_angle();
    void phase_c_voltage_angle_data();
    void phase_c_voltage_angle();
    void capacitive_current_turns_anticlockwise();
    void page_screenshot();
};

void TestPhasorDiagram::no_phase_draws_the_dial_only()
{
    point_power d;
    d.set_phi_a(30);
    const QImage img = paint(d);
    QCOMPARE(pixels_of(img, yellow) + pixels_of(img, green) + pixels_of(img, red), 0);
    // The axes cross in the centre; the circle passes the right end of the horizontal one.
    const QColor ink = img.pixelColor(300, 300);
    // Guards the next two checks: on a blank image the ink would equal the background and be found
    // everywhere.
    QVERIFY(ink != img.pixelColor(5, 5));
    QVERIFY(has_colour_near(img, 300 + 240, 300, ink));
    QVERIFY(has_colour_near(img, 300, 300 - 240, ink));
}

void TestPhasorDiagram::dial_of_a_wide_widget()
{
    // 200 x 100: centre (100, 50), R = 40; the circle's rectangle is 60, 10, 80 x 80.
    point_power d;
    // The radius follows the shorter side: 0.8 * 50 = 40. Taken from the width it would be 80 and
    // run out of the widget at the top.
    const QImage img = paint(d, 200, 100);
    const QColor ink = img.pixelColor(100, 50);
    QVERIFY(has_colour_near(img, 60, 50, ink));
    QVERIFY(has_colour_near(img, 140, 50, ink));
    QVERIFY(has_colour_near(img, 100, 10, ink));
}

void TestPhasorDiagram::phase_a_current_follows_its_angle()
{
    point_power d;
    d.set_phase_a_present(true);
    d.set_phi_a(30);
    const QImage img = paint(d);
    QVERIFY(on_ray(img, yellow, R, 0) > 0.9); // Va straight up
    QVERIFY(on_ray(img, yellow, RI, 30) > 0.9); // Ia towards the 30 mark
    QVERIFY(on_ray(img, yellow, RI, 0 + 10) < 0.2);
    // Ia is 0.7 of Va: nothing of it beyond its tip.
    const double theta = 60 * M_PI / 180;
    // This point is 192 pixels out, past the 168 of Ia. A current drawn as long as the voltage
    // would pass the ray check above and fail here.
    QVERIFY(!has_colour_near(img, int(300 + 0.8 * R * std::cos(theta)), int(300 - 0.8 * R * std::sin(theta)), yellow));
    QCOMPARE(pixels_of(img, green) + pixels_of(img, red), 0);
}

void TestPhasorDiagram::phase_b_voltage_angle_data()
{
    QTest::addColumn<bool>("has_angle");
    QTest::addColumn<float>("angle_ab");
    QTest::addColumn<double>("expected");
    QTest::newRow("no angle") << false << 0.0f << 120.0;
    QTest::newRow("118.5") << true << 118.5f << 118.5;
}

void TestPhasorDiagram::phase_b_voltage_angle()
{
    QFETCH(bool, has_angle);
    QFETCH(float, angle_ab);
    QFETCH(double, expected);
    point_power d;
    d.clear_data();
    d.set_phase_b_present(true);
    if (has_angle)
        d.set_angle_ab(angle_ab);
    const QImage img = paint(d);
    QVERIFY(on_ray(img, green, R, expected) > 0.9);
    // The control ray lies 3 degrees off, 7.5 pixels at the nearest sample (144 * sin 3), beyond
    // the one-pixel tolerance. It catches a smear of green that would satisfy the check above by
    // accident.
    QVERIFY(on_ray(img, green, R, expected == 120 ? 117 : 121.5) < 0.3);
    QVERIFY(on_ray(img, green, RI, expected) > 0.9); // phi_b 0: Ib along Vb
}

void TestPhasorDiagram::phase_c_voltage_angle_data()
{
    QTest::addColumn<bool>("a_present");
    // An invalid variant means that the setter is not called, which differs from setting an angle
    // of 0.
    QTest::addColumn<QVariant>("angle_ac");
    QTest::addColumn<QVariant>("angle_bc");
    QTest::addColumn<double>("expected");
    QTest::newRow("A and C, ac 120") << true << QVariant(120.0f) << QVariant() << 240.0;
    // With A present Vc is placed from Va. Angles run clockwise, so C stands at 360 - 117 = 243.
    QTest::newRow("A and C, ac 117") << true << QVariant(117.0f) << QVariant() << 243.0;
    // The B-C angle does not step in while A is present: 120 + 110 would give 230, but the default
    // 240 is expected.
    QTest::newRow("A and C, no ac") << true << QVariant() << QVariant(110.0f) << 240.0;
    // Without A the B-C angle counts from B's default place: 120 + 119 = 239.
    QTest::newRow("C alone, bc 119") << false << QVariant() << QVariant(119.0f) << 239.0;
    QTest::newRow("C alone, nothing") << false << QVariant() << QVariant() << 240.0;
}

void TestPhasorDiagram::phase_c_voltage_angle()
{
    QFETCH(bool, a_present);
    QFETCH(QVariant, angle_ac);
    QFETCH(QVariant, angle_bc);
    QFETCH(double, expected);
    point_power d;
    d.clear_data();
    d.set_phase_a_present(a_present);
    d.set_phase_c_present(true);
    if (angle_ac.isValid())
        d.set_angle_ac(angle_ac.toFloat());
    if (angle_bc.isValid())
        d.set_angle_bc(angle_bc.toFloat());
    // The number is compared before painting, so a wrong angle is told apart from a wrong drawing.
    QCOMPARE(d.voltage_angle_c(), float(expected));
    const QImage img = paint(d);
    QVERIFY(on_ray(img, red, R, expected) > 0.9);
    QVERIFY(on_ray(img, red, R, expected + 3) < 0.3);
}

void TestPhasorDiagram::capacitive_current_turns_anticlockwise()
{
    point_power d;
    d.clear_data();
    d.set_phase_b_present(true);
    d.set_phi_b(-40);
    const QImage img = paint(d);
    QVERIFY(on_ray(img, green, R, 120) > 0.9);
    QVERIFY(on_ray(img, green, RI, 80) > 0.9);
    // 160 is where +40 would put the current; a lost sign shows up here, while 120 - 40 = 80 is
    // right.
    QVERIFY(on_ray(img, green, RI, 160) < 0.2);
}

// With SCREENSHOT_DIR set, the page after a read of a balanced three-phase load.
void TestPhasorDiagram::page_screenshot()
{
    ScriptedLink link;
    widget_power_data_3f page;
    wire_values_page(page, link);
    // Names and cells pair up by position. The P and Q pairs put the currents about 30, -20 and 45
    // degrees from their voltages.
    script_read(link,
                {"1.0.32.7.0.255", "1.0.52.7.0.255", "1.0.72.7.0.255", "1.0.21.7.0.255", "1.0.23.7.0.255",
                 "1.0.41.7.0.255", "1.0.43.7.0.255", "1.0.61.7.0.255", "1.0.63.7.0.255", "1.0.81.7.10.255",
                 "1.0.81.7.2.255", "1.0.12.7.1.255", "1.0.12.7.2.255", "1.0.12.7.3.255", "1.0.31.7.0.255",
                 "1.0.51.7.0.255", "1.0.71.7.0.255", "1.0.14.7.0.255"},
                {230000, 229000, 231000, 866, 500, 940, -342, 707, 707, 119000, 121000, 398000, 399000, 400000,
                 5000, 4800, 5100, 50010});
    page.resize(1100, 800);
    page.show();
    ReadRecord rec(page);
    page.slot_start_pdata();
    QVERIFY(rec.wait_done());
    QCoreApplication::processEvents();
    const QImage diagram = page.phasor_diagram()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Presence of the three colours is enough here: it shows that the page passed its phases on to
    // the diagram. The geometry is checked by the tests above.
    QVERIFY(pixels_of(diagram, yellow) > 0);
    QVERIFY(pixels_of(diagram, green) > 0);
    QVERIFY(pixels_of(diagram, red) > 0);
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!dir.isEmpty())
        page.grab().save(dir + "/values_3f.png");
}

QTEST_MAIN(TestPhasorDiagram)
#include "test_phasor_diagram.moc"
