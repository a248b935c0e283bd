/*
 * Computes the power spectrum of a stretch of sound samples: PowerSpectrum windows the stretch
 * into a zero-filled array, and Fft transforms that array in place.
 */
#include "spectrum.h"

#include <cmath>

namespace sound {

void Fft(std::vector<std::complex<double>>& a) {
  size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    // j is i with its bits reversed, counted up by carrying from the top bit down: for n = 8, i =
    // 1, 2, 3 gives j = 4, 2, 6.
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swapping only when i < j moves a pair once; a second swap would undo the first.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    std::complex<double> step = std::polar(1.0, -2 * M_PI / double(length));
    for (size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
      }
    }
  }
}

std::vector<double> PowerSpectrum(const std::vector<double>& samples, size_t first, size_t count,
                                  size_t points) {
  std::vector<std::complex<double>> a(points);
  for (size_t i = 0; i < count && first + i < samples.size() && i < points; ++i)
    a[i] = samples[first + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(count)));
  Fft(a);
  std::vector<double> power(points / 2);
  for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(a[i]);
  return power;
}

}  // namespace sound
