#include "det_math.h"

#include <cmath>

namespace modsource {

namespace {
constexpr double kLn2 = 0.69314718055994530942;

// Nearest integer, halves away from zero; exact in IEEE arithmetic.
double RoundHalfAway(double x) { return x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5); }
}  // namespace

double DetExp(double x) {
  if (x < -700) return 0.0;
  double k = RoundHalfAway(x / kLn2);
  double r = x - k * kLn2;  // |r| <= ln2 / 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

double DetLog(double x) {
  int exponent = 0;
  double mantissa = std::frexp(x, &exponent);  // x = mantissa * 2^exponent, mantissa in [0.5, 1)
  // log(m) = 2 atanh(z) with z = (m - 1) / (m + 1), |z| <= 1/3.
  double z = (mantissa - 1.0) / (mantissa + 1.0);
  double z2 = z * z;
  double power = z;
  double sum = 0.0;
  for (int n = 1; n <= 61; n += 2) {
    sum += power / n;
    power *= z2;
  }
  return 2.0 * sum + exponent * kLn2;
}

double DetSin(double x) {
  double r = x - 2.0 * kPi * RoundHalfAway(x / (2.0 * kPi));  // r in [-pi, pi]
  double r2 = r * r;
  double term = r;
  double sum = r;
  for (int n = 1; n <= 14; ++n) {
    term *= -r2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double DetPow2(double x) { return DetExp(x * kLn2); }

}  // namespace modsource
