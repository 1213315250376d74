// The percentile of a benchmark's per-iteration samples (0.5 the median, 0.99 the p99).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto at = samples.begin() + std::ptrdiff_t(fraction * double(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at;
}
