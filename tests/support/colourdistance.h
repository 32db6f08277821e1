// colourdistance.h: how far apart two colours look, by CIEDE2000 between
// two sRGB colours (D65), as in Sharma, Wu and Dalal's notes on the formula.
// The oracle of the tests that keep the groups of a level apart.
#ifndef PLANSCAN_TESTS_COLOURDISTANCE_H
#define PLANSCAN_TESTS_COLOURDISTANCE_H

#include <cmath>
#include <cstdint>
#include <numbers>

// Turns two packed 0xRRGGBB values into one perceptual difference, where 0 means the same colour.
// labOf undoes the sRGB curve, goes through XYZ scaled to the white point, and yields lightness l
// and the colour axes a and b. ciede2000 converts both inputs that way, then weighs their
// differences in lightness, chroma and hue. The functions keep no state, and bits above the low 24
// are ignored.
struct Lab {
    double l, a, b;
};

inline Lab labOf(uint32_t rgb) {
    auto linear = [](uint32_t channel) {
        double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    double r = linear(rgb >> 16 & 0xFF), g = linear(rgb >> 8 & 0xFF), b = linear(rgb & 0xFF);
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) {
        // Below about 0.00886 a straight line replaces the cube root, whose slope grows without
        // bound near 0; black gives 16/116 on all three axes, so l, a and b come out as 0.
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double ciede2000(uint32_t first, uint32_t second) {
    const double pi = std::numbers::pi;
    auto radians = [pi](double degrees) { return degrees * pi / 180; };
    auto degreesOf = [pi](double y, double x) {
        double h = std::atan2(y, x) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    Lab p = labOf(first), q = labOf(second);
    double cMean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // g stretches the a axis for dull colours: 0.5 at zero chroma, falling towards 0 as chroma
    // grows. The 25^7 term keeps the division defined when both chromas are 0.
    double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    double h1 = degreesOf(p.b, a1), h2 = degreesOf(q.b, a2);
    double dl = q.l - p.l, dc = c2 - c1;
    double dh = 0;
    if (c1 * c2 != 0) {
        // Takes the short way round the hue circle: h1 = 350 and h2 = 10 give -340, which becomes
        // 20.
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    double lMean = (p.l + q.l) / 2, cpMean = (c1 + c2) / 2;
    // With a chroma of exactly 0, as for black, that hue is 0, so the plain sum is the other
    // colour's hue. Otherwise the mean lies on the shorter arc: 350 and 10 differ by 340 and sum
    // to 360, giving 0 and not 180.
    double hMean = h1 + h2;
    if (c1 * c2 != 0)
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
                : h1 + h2 < 360           ? (h1 + h2 + 360) / 2
                                          : (h1 + h2 - 360) / 2;
    double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
               0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    double theta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    // Couples chroma and hue differences, chiefly around hue 275, where theta peaks at 30; far
    // from there theta is near 0 and the term fades out.
    double rt = -std::sin(radians(2 * theta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dc / sc) * (dH / sh));
}

#endif
