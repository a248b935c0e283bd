// Spectra of captured sound, for the DOSBox music tests.
#pragma once

#include <complex>
#include <vector>

namespace sound {

// In place; the size is a power of two.
void Fft(std::vector<std::complex<double>>& points);

// The power spectrum of `count` samples from `first`, Hann-windowed and
// padded to `points` (a power of two); bin i lies at i * rateHz / points.
std::vector<double> PowerSpectrum(const std::vector<double>& samples, size_t first, size_t count,
                                  size_t points);

}  // namespace sound
