/*
 * Maps one SDL event at a time to at most one HostInput, appended to the caller's list. Mouse and
 * finger positions are first turned into window pixels with the sizes setWindowSize stored, then
 * matched to a slot in fingers_, and go out through touch(), which updates or frees that slot. A
 * slot's index is the finger number sent on, so the slot is filled before its Down is. Window, key
 * and app events use no slot. setWindowSize has to run before translate, and again after a size
 * change, or positions come out at the wrong scale.
 */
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
    // A size without area keeps the last good scales; zero points would also divide by zero below.
    if (pointsWide <= 0 || pointsHigh <= 0 || pixelsWide <= 0 || pixelsHigh <= 0)
        return;
    // 1600 pixels across 800 points give 2, so a mouse at x = 100 lands on pixel 200.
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

int InputTranslator::heldBy(Source source, SDL_FingerID id) const {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // There is one mouse slot at most, so its id is not compared; SDL's finger ids tell the
        // fingers apart.
        if (fingers_[i].source == source && (source == Source::Mouse || fingers_[i].id == id))
            return static_cast<int>(i);
    }
    return -1;
}

int InputTranslator::freeFinger() const {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].source == Source::None)
            return static_cast<int>(i);
    }
    return -1;
}

// Sends one touch for a slot the caller has already found or filled, and frees the slot when the
// touch ends.
void InputTranslator::touch(HostInput::Kind kind, int finger, Point pixels,
                            std::vector<HostInput>& out) {
    Finger& held = fingers_[static_cast<size_t>(finger)];
    const bool ending = kind == HostInput::Kind::Up || kind == HostInput::Kind::Cancel;
    if (!isOnSomeScreen(pixels)) {
        if (!ending)
            return;
        // An end is sent even from an unusable point, or the finger would stay down for the
        // receiver and its slot would never free.
        pixels = held.last;
    }
    held.last = pixels;
    // Freeing the slot here is safe for the input below, which uses the copied point and number.
    if (ending)
        held = Finger{};
    out.push_back(HostInput{kind, pixels, finger});
}

Uint32 InputTranslator::getCancelEventType() {
    // SDL hands out a new type at each registration; the static keeps sender and receiver on the
    // same one.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

void InputTranslator::lifeCycle(bool background, std::vector<HostInput>& out) {
    if (background == inBackground_)
        return;
    inBackground_ = background;
    out.push_back(command(background ? HostInput::Kind::Background : HostInput::Kind::Foreground));
}

void InputTranslator::translate(const SDL_Event& event, std::vector<HostInput>& out) {
    using Kind = HostInput::Kind;
    // SDL_RegisterEvents returns -1 cast to Uint32 when it has no types left, and that value must
    // not count as a cancel.
    if (event.type == getCancelEventType() && event.type != static_cast<Uint32>(-1)) {
        const SDL_FingerID finger = event.tfinger.fingerId;
        // This id is a slot number, not SDL's finger id, so its range is checked before it indexes
        // fingers_.
        if (finger < 0 || finger >= HostInput::kMaxFingers ||
            fingers_[static_cast<size_t>(finger)].source == Source::None)
            return;
        touch(Kind::Cancel, static_cast<int>(finger),
              fromNormalized(event.tfinger.x, event.tfinger.y), out);
        return;
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // Touches arrive as fingers; SDL's mouse copies of them would be a second finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                heldBy(Source::Mouse, 0) >= 0)
                return;
            const int finger = freeFinger();
            if (finger < 0)
                return;
            fingers_[static_cast<size_t>(finger)] = Finger{Source::Mouse, 0, Point()};
            touch(Kind::Down, finger, fromPoints(event.button.x, event.button.y), out);
            return;
        }
        case SDL_MOUSEMOTION: {
            const int finger = heldBy(Source::Mouse, 0);
            // Without a held button this is mere hovering, which is no touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || finger < 0)
                return;
            touch(Kind::Move, finger, fromPoints(event.motion.x, event.motion.y), out);
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            const int finger = heldBy(Source::Mouse, 0);
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                finger < 0)
                return;
            touch(Kind::Up, finger, fromPoints(event.button.x, event.button.y), out);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Point at = fromNormalized(event.tfinger.x, event.tfinger.y);
            int finger = heldBy(Source::Finger, event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                // The same finger down again (its lift was lost) keeps its number.
                if (finger < 0)
                    finger = freeFinger();
                // The point is checked before the slot is taken: touch() would drop the Down but
                // leave the slot held, and later moves would go out without a beginning.
                if (finger < 0 || !isOnSomeScreen(at))
                    return;
                fingers_[static_cast<size_t>(finger)] =
                    Finger{Source::Finger, event.tfinger.fingerId, Point()};
                touch(Kind::Down, finger, at, out);
            } else if (finger >= 0) {
                // A finger that got no slot, such as one too many, has its moves and lift dropped
                // here as well.
                touch(event.type == SDL_FINGERUP ? Kind::Up : Kind::Move, finger, at, out);
            }
            return;
        }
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
        // Either event may be the first to tell of the trip; lifeCycle drops whichever repeats it.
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
