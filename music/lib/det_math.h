// Exponential, logarithm and sine from + - * / alone, so that synthesised samples are
// the same bytes on every machine and with every C library.
#pragma once

namespace modsource {

double DetExp(double x);
double DetLog(double x);  // x > 0
double DetSin(double x);
double DetPow2(double x);

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace modsource
