// The mixer plays chunks at their recorded speed only, so a pitched effect is
// played from a resampled copy: faster and higher for pitch > 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdlaudio {

// Resamples interleaved signed 16-bit frames of `channels` samples by linear
// interpolation; the result lasts 1/pitch as long. Pitch is clamped to
// [0.25, 4]; a non-finite or non-positive pitch copies the input.
std::vector<int16_t> resampleS16(const int16_t* samples, size_t frames, int channels, float pitch);

// Pitches that round to the same hundredth share one resampled copy.
int pitchKey(float pitch);

}  // namespace engine::sdlaudio
