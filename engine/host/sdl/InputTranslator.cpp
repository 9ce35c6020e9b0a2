#include "engine/host/sdl/InputTranslator.h"

namespace engine {

namespace {

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE ||
           code == SDL_SCANCODE_AC_BACK;
}

HostInput command(HostInput::Kind kind) {
    return HostInput{kind, Point()};
}

}  // namespace

void InputTranslator::setWindowSize(int pointsWide, int pointsHigh, int pixelsWide,
                                    int pixelsHigh) {
    if (pointsWide <= 0 || pointsHigh <= 0 || pixelsWide <= 0 || pixelsHigh <= 0)
        return;
    pointsToPixelsX_ = static_cast<float>(pixelsWide) / static_cast<float>(pointsWide);
    pointsToPixelsY_ = static_cast<float>(pixelsHigh) / static_cast<float>(pointsHigh);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
}

Point InputTranslator::fromPoints(int x, int y) const {
    return Point(static_cast<float>(x) * pointsToPixelsX_,
                 static_cast<float>(y) * pointsToPixelsY_);
}

Point InputTranslator::fromNormalized(float x, float y) const {
    return Point(x * static_cast<float>(pixelsWide_), y * static_cast<float>(pixelsHigh_));
}

void InputTranslator::pointer(HostInput::Kind kind, Point pixels, std::vector<HostInput>& out) {
    out.push_back(HostInput{kind, pixels});
}

void InputTranslator::lifeCycle(bool background, std::vector<HostInput>& out) {
    if (background == inBackground_)
        return;
    inBackground_ = background;
    out.push_back(command(background ? HostInput::Kind::Background : HostInput::Kind::Foreground));
}

void InputTranslator::translate(const SDL_Event& event, std::vector<HostInput>& out) {
    using Kind = HostInput::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers; SDL's mouse copies of them would be a second finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                source_ != Source::None)
                return;
            source_ = Source::Mouse;
            pointer(Kind::Down, fromPoints(event.button.x, event.button.y), out);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse)
                return;
            pointer(Kind::Move, fromPoints(event.motion.x, event.motion.y), out);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                source_ != Source::Mouse)
                return;
            source_ = Source::None;
            pointer(Kind::Up, fromPoints(event.button.x, event.button.y), out);
            return;
        case SDL_FINGERDOWN:
            if (source_ != Source::None)
                return;
            source_ = Source::Finger;
            finger_ = event.tfinger.fingerId;
            pointer(Kind::Down, fromNormalized(event.tfinger.x, event.tfinger.y), out);
            return;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || event.tfinger.fingerId != finger_)
                return;
            pointer(Kind::Move, fromNormalized(event.tfinger.x, event.tfinger.y), out);
            return;
        case SDL_FINGERUP:
            if (source_ != Source::Finger || event.tfinger.fingerId != finger_)
                return;
            source_ = Source::None;
            pointer(Kind::Up, fromNormalized(event.tfinger.x, event.tfinger.y), out);
            return;
        case SDL_KEYUP:
            // The game acts on the release; the press goes with it, so a
            // recorded session replays as the same single "key back".
            if (isBackKey(event.key.keysym.scancode))
                out.push_back(command(Kind::KeyBack));
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                lifeCycle(true, out);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                lifeCycle(false, out);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                HostInput resize = command(Kind::Resize);
                resize.width = event.window.data1;
                resize.height = event.window.data2;
                out.push_back(resize);
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            lifeCycle(true, out);
            return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            lifeCycle(false, out);
            return;
        case SDL_APP_LOWMEMORY:
            out.push_back(command(Kind::LowMemory));
            return;
        case SDL_APP_TERMINATING:
            out.push_back(command(Kind::Terminate));
            return;
        case SDL_QUIT:
            out.push_back(command(Kind::Quit));
            return;
        default:
            return;
    }
}

}  // namespace engine
