/*
 * Produces pitched copies of 16-bit sound by walking the input at `pitch` frames per output frame
 * and blending the two nearest frames. The cache key and the resampler share one clamp, so they
 * agree on what an odd pitch means.
 */
#include "engine/audio/sdl/PitchShift.h"

#include <algorithm>
#include <cmath>

namespace engine::sdlaudio {

namespace {
double usablePitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0f)
        return 1.0;
    return std::clamp(static_cast<double>(pitch), 0.25, 4.0);
}
}  // namespace

// Keys run from 25 to 400: 1.004 gives 100 and 1.5 gives 150.
int pitchKey(float pitch) {
    return static_cast<int>(std::lround(usablePitch(pitch) * 100.0));
}

std::vector<int16_t> resampleS16(const int16_t* samples, size_t frames, int channels, float pitch) {
    if (!samples || frames == 0 || channels <= 0)
        return {};
    size_t width = static_cast<size_t>(channels);
    double step = usablePitch(pitch);
    // Three frames at pitch 4 would round down to none, so at least one is kept.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / step));
    std::vector<int16_t> out(outFrames * width);
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        size_t first = std::min(static_cast<size_t>(position), frames - 1);
        // Past the last frame both neighbours are that frame, which holds its value: 4 frames at
        // pitch 0.5 put output 7 at position 3.5, between frame 3 and itself.
        size_t second = std::min(first + 1, frames - 1);
        double weight = position - static_cast<double>(first);
        for (size_t c = 0; c < width; ++c) {
            double a = samples[first * width + c];
            double b = samples[second * width + c];
            out[i * width + c] = static_cast<int16_t>(std::lround(a + (b - a) * weight));
        }
    }
    return out;
}

}  // namespace engine::sdlaudio
