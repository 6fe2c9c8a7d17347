#pragma once
// Exp, log, pow, sin and cos built from additions, multiplications and divisions only.
// libm picks its own variants by processor (FMA or not), and a last-bit difference could
// flip an 8-bit sample; these give the same bits on every x86-64 machine.

#include <cmath>

namespace det {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

inline double Exp(double x)
{
    if (x < -700.0)
        return 0.0;
    if (x > 700.0)
        x = 700.0;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n < 20; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// Natural logarithm of a positive number.
inline double Log(double x)
{
    int exponent = 0;
    double m = std::frexp(x, &exponent);
    if (m < 0.70710678118654752) {
        m *= 2.0;
        --exponent;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double term = s;
    double sum = 0.0;
    for (int n = 1; n < 40; n += 2) {
        sum += term / n;
        term *= s2;
    }
    return 2.0 * sum + exponent * kLn2;
}

inline double Pow(double base, double exponent)
{
    return base <= 0.0 ? 0.0 : Exp(exponent * Log(base));
}

inline double Sin(double x)
{
    x -= 2.0 * kPi * std::floor(x / (2.0 * kPi) + 0.5);
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n < 15; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

inline double Cos(double x) { return Sin(x + kPi / 2.0); }

inline double Radians(double degrees) { return degrees * kPi / 180.0; }

inline double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

inline double SmoothStep(double edge0, double edge1, double x)
{
    const double t = Clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace det
