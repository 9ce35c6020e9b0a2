// The endurance bot, "monkey-SEED": a child let loose on the game. It taps,
// mashes, drags, holds for seconds, presses the back key, sends the app to
// the background and back, answers dialogs, crowds several inputs into one
// frame (as a phone hands over all of a slow frame's input at once), and
// never stops; its touches
// favour what is on screen (named nodes: buttons, tools, pieces) over plain
// points, or it would seldom get past a first screen. It also knows where the
// puzzle's pieces and the doctor's tools go and sometimes takes them there,
// and in the action scenes it plays for a while as the scene's own bot
// would, with the back key and the background breaking in, so that goals are
// reached and left by the next button too.
//
// A child's palm comes down too: in some of its bursts one or two more
// fingers go down with the first, rest a while and lift, and while it drags
// a piece or a tool a second finger sometimes lands on what the first holds
// and slides away. The app sent away cancels the finger that is down, as a
// phone does.
//
// Its choices come from its own generator, seeded by its name, so a seed
// plays the same game again whatever the game's own run seed is; the other
// fingers draw from a second one, so that the first finger's draws are the
// same with them as without. After every input and every frame it asks the
// game watch (GameWatch.h) whether the game still holds together, and
// whether a touch is still held once every finger has been up for a while.
// The one thing it does not do is say yes to quitting: that would end its
// run.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "desktop/Bots.h"
#include "desktop/bots/BotKit.h"
#include "desktop/bots/GameBots.h"
#include "desktop/bots/GameWatch.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sprites/DragSprite.h"
#include "sprites/SpliceSprite.h"
#include "ui/Dialog.h"

namespace bots {

namespace {

using Kind = engine::ScriptCommand::Kind;
using Inputs = std::vector<engine::ScriptCommand>;

// A small generator of its own (splitmix64): the same numbers from a seed on
// every machine and library.
class MonkeyRandom {
  public:
    explicit MonkeyRandom(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, n); 0 for n 0.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
    // In [low, high].
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<uint64_t>(high - low + 1)));
    }
    // In [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    bool chance(float p) { return unit() < p; }

  private:
    uint64_t state_;
};

struct Target {
    std::string name;
    engine::Rect box;  // the visible part, in design units
};

void collectTargets(engine::Node* node, std::vector<Target>& found) {
    if (!node->isVisible())
        return;
    if (!node->getName().empty()) {
        std::string why;
        if (std::optional<engine::Rect> box = engine::visibleBoxOf(*node, why))
            found.push_back({node->getName(), *box});
    }
    for (engine::Node* child : node->getChildren())
        collectTargets(child, found);
}

bool isCornerButton(const std::string& name) {
    return name == "homeButton" || name == "moregameButton";
}

engine::ScriptCommand input(Kind kind) {
    engine::ScriptCommand command;
    command.kind = kind;
    return command;
}

engine::ScriptCommand touch(Kind kind, engine::Point at, int finger = 0) {
    engine::ScriptCommand command = input(kind);
    command.point = engine::ScriptPoint::design(at);
    command.finger = finger;
    return command;
}

// What the monkey does next, by weight; playing as the scene's bot only
// where the scene has one.
enum class Gesture { Tap, Mash, Drag, Hold, Back, Away, Idle, Play, Place, Burst };
struct Weighted {
    Gesture gesture;
    int weight;
};
constexpr Weighted kGestures[] = {
    {Gesture::Tap, 28},   {Gesture::Mash, 6},   {Gesture::Drag, 22}, {Gesture::Hold, 8},
    {Gesture::Back, 3},   {Gesture::Away, 3},   {Gesture::Idle, 12}, {Gesture::Play, 80},
    {Gesture::Place, 60}, {Gesture::Burst, 10},
};

// The buttons that lead somewhere: a burst goes for them first, since a
// change of scene racing another input is what a burst is there to try.
constexpr const char* kWayButtons[] = {"nextButton", "homeButton", "noButton", "positiveButton",
                                       "negativeButton"};

// A piece or tool on screen and where it goes (world units).
struct Placeable {
    engine::Rect box;
    std::vector<engine::Rect> targets;
    bool steep;  // a tool is picked up by a steep step, a piece by a flat one
};

void collectPlaceables(engine::Node* node, std::vector<Placeable>& found) {
    if (!node->isVisible())
        return;
    std::vector<engine::Rect> targets;
    bool steep = false;
    if (auto* piece = dynamic_cast<SpliceSprite*>(node)) {
        targets.push_back(piece->getTargetRect());
    } else if (auto* tool = dynamic_cast<DragSprite*>(node)) {
        steep = true;
        for (const engine::Rect* rect : tool->getBumpRects()) {
            if (rect)
                targets.push_back(*rect);
        }
    }
    if (!targets.empty()) {
        std::string why;
        if (std::optional<engine::Rect> box = engine::visibleBoxOf(*node, why))
            found.push_back({*box, std::move(targets), steep});
    }
    for (engine::Node* child : node->getChildren())
        collectPlaceables(child, found);
}

std::vector<Placeable> placeablesOnScreen() {
    std::vector<Placeable> found;
    if (engine::Scene* scene = currentScene())
        collectPlaceables(scene, found);
    return found;
}

const char* botFor(const engine::Scene* scene) {
    return scene ? botForScene(engine::getClassName(typeid(*scene))) : nullptr;
}

// Per frame of a gesture under way: the back key pressed with the finger
// still down, the app sent away (the finger lifted first, as the phone
// cancels it).
constexpr float kBackMidGesture = 0.004f;
constexpr float kAwayMidGesture = 0.001f;
// How often an open dialog is answered rather than touched around, and
// answered yes (the start-over question's yes leaves the scene under test).
constexpr float kAnswerDialog = 0.5f;
constexpr float kAnswerYes = 0.08f;
// A touch goes for a named node this often, else anywhere.
constexpr float kAimAtNode = 0.65f;
// While the scene's bot plays, per frame: the back key, the background.
constexpr float kBackWhilePlaying = 0.0007f;
constexpr float kAwayWhilePlaying = 0.0004f;
// The scene's bot has reached the goal: the next button is pressed this often,
// and of those presses this many come with another input in the same frame.
constexpr float kTakeTheWayOn = 0.6f;
constexpr float kWayOnInBurst = 0.3f;

constexpr int kQuitDialog = DialogQuit;

// The fingers after the first: this many at most, numbered 1 and 2.
constexpr int kOtherFingers = 2;
// How often a burst brings a palm, and a drag of a piece or a tool a second
// finger onto what the first holds.
constexpr float kPalmInBurst = 0.5f;
constexpr float kSecondOnTheHeld = 0.3f;
// Every finger up this many frames as the game got them, no touch may
// still be held.
constexpr int kFramesAllUp = 3;
// The second generator's seed, from the first's.
constexpr uint64_t kOtherFingersSalt = 0x5EC0D0F1A6E5ull;

class MonkeyBot : public engine::ScriptBot {
  public:
    explicit MonkeyBot(uint64_t seed) : random_(seed), fingers_(seed ^ kOtherFingersSalt) {
        sink_ = engine::addReportSink(
            [this](const std::string& event, const engine::ReportFields& fields) {
                if (event == "dialog")
                    noteDialog(fields);
                else if (event == "input")
                    noteInput(fields);
            });
    }
    ~MonkeyBot() override { engine::removeReportSink(sink_); }
    MonkeyBot(const MonkeyBot&) = delete;
    MonkeyBot& operator=(const MonkeyBot&) = delete;

    bool step(Inputs& inputs) override;
    std::string progress() const override {
        return std::to_string(frames_) + " frames, " + std::to_string(gestures_) + " gestures";
    }
    bool hasGoal() const override { return false; }
    std::string findFault() override;

  private:
    void noteDialog(const engine::ReportFields& fields);
    // Where the app is, as its input reaches the game (in a window that is
    // with the frame after the bot gave it).
    void noteInput(const engine::ReportFields& fields);
    void plan();
    // Down at `from`, the slide, up at `to`.
    void planTouch(engine::Point from, engine::Point to, int moves, int hold);
    // A finger already down goes from `from` to `to` in `moves` frames, then
    // stays there `hold` frames.
    void planSlide(engine::Point from, engine::Point to, int moves, int hold);
    void planAway();
    // Several inputs in one frame: two taps, a tap with the back key (either
    // order), the same button twice, a press with the background; and, at
    // times, a palm with them.
    void planBurst();
    void planBurstOfTheFirst();
    // The next button pressed with one more input in the same frame.
    void planWayOnBurst(engine::Point next);
    void interrupt();
    // This frame's input of the first finger (the plan's, or the scene's bot's).
    void playFirstFinger(Inputs& inputs);
    // A frame of the scene's bot; false once its turn is over.
    bool playBot(Inputs& inputs);
    void endBot(Inputs& inputs);
    // One or two more fingers come down with the plan's frame `start`, rest
    // a while and lift; off where a dialog would open, if it may open first.
    void planPalm(size_t start, bool offNewDialog);
    // A second finger lands on what the first will hold `after` frames from
    // now, at `on`, and slides off it.
    void planSecondOnTheHeld(int after, engine::Point on);
    // The other fingers' input of this frame, and a cancel of each still
    // down when the first finger's plan is dropped.
    void giveOtherFingers(Inputs& inputs);
    void liftOtherFingers(Inputs& inputs);
    // A point on screen: in a named node's visible box, or anywhere.
    engine::Point pickPoint() { return pickPoint(random_); }
    engine::Point pickPoint(MonkeyRandom& random);
    // On a button that leads somewhere, when one shows; else pickPoint.
    engine::Point pickWayButton();
    engine::Point anywhere(MonkeyRandom& random);
    // Where a dialog opened now would put its panel.
    bool underNewDialog(engine::Point at) const;
    // Not on the quit dialog's yes.
    bool allowed(engine::Point at) const;
    bool dialogOpen() const { return openDialogCode_ != 0 && isShowing("positiveButton"); }
    void give(const engine::ScriptCommand& command, Inputs& inputs);

    MonkeyRandom random_;
    GameWatch watch_;
    int sink_ = 0;
    int openDialogCode_ = 0;
    bool foreground_ = true;
    // One entry per frame to come: the input to give before it.
    std::deque<Inputs> plan_;
    bool fingerDown_ = false;
    engine::Point finger_;
    // The other fingers: their generator, their input frame by frame (the
    // first entry with the plan's first), and where each that is down is.
    MonkeyRandom fingers_;
    std::deque<Inputs> others_;
    std::array<std::optional<engine::Point>, kOtherFingers + 1> otherAt_;
    // The fingers down as the game got them (a bit a finger number), and the
    // frame since which none is.
    uint32_t fingersDown_ = 0;
    uint64_t allUpSince_ = 0;
    uint64_t frames_ = 0;
    uint64_t gestures_ = 0;
    // The scene's own bot while it has its turn, and the frames left of it.
    std::unique_ptr<engine::ScriptBot> bot_;
    const engine::Scene* botScene_ = nullptr;
    int botFrames_ = 0;
};

void MonkeyBot::noteDialog(const engine::ReportFields& fields) {
    std::string action;
    int code = 0;
    for (const auto& [key, value] : fields) {
        if (key == "action" && value.getString())
            action = *value.getString();
        if (key == "code")
            code = std::atoi(value.toText().c_str());
    }
    openDialogCode_ = action == "opened" ? code : 0;
}

void MonkeyBot::noteInput(const engine::ReportFields& fields) {
    std::string kind;
    int finger = 1;
    for (const auto& [key, value] : fields) {
        if (key == "kind" && value.getString())
            kind = *value.getString();
        else if (key == "finger")
            finger = std::atoi(value.toText().c_str());
    }
    if (kind == "background")
        foreground_ = false;
    else if (kind == "foreground")
        foreground_ = true;
    if (kind != "down" && kind != "move" && kind != "up" && kind != "cancel")
        return;
    const uint32_t bit = 1u << (finger & 31);
    const uint32_t before = fingersDown_;
    fingersDown_ = kind == "up" || kind == "cancel" ? fingersDown_ & ~bit : fingersDown_ | bit;
    if (before != 0 && fingersDown_ == 0)
        allUpSince_ = frames_;
}

engine::Point MonkeyBot::anywhere(MonkeyRandom& random) {
    engine::Size screen = screenSize();
    return engine::Point(random.unit() * screen.width, random.unit() * screen.height);
}

bool MonkeyBot::allowed(engine::Point at) const {
    if (openDialogCode_ != kQuitDialog)
        return true;
    for (engine::Node* yes : visibleNodesNamed("positiveButton")) {
        engine::Rect box = worldBox(yes);
        // A margin: the menu takes a touch near its item's edge too.
        box.origin = box.origin - engine::Point(8, 8);
        box.size = engine::Size(box.size.width + 16, box.size.height + 16);
        if (box.containsPoint(at))
            return false;
    }
    return true;
}

engine::Point MonkeyBot::pickPoint(MonkeyRandom& random) {
    std::vector<Target> targets;
    if (engine::Scene* scene = currentScene())
        collectTargets(scene, targets);
    for (int attempt = 0; attempt < 8; ++attempt) {
        engine::Point at = anywhere(random);
        if (!targets.empty() && random.chance(kAimAtNode)) {
            const Target* target = &targets[random.below(targets.size())];
            // The way home is a corner button: hit now and then, not as
            // often as the play in the middle of the screen.
            if (isCornerButton(target->name) && random.chance(0.75f))
                target = &targets[random.below(targets.size())];
            // The middle half the time, as a child aims; else anywhere on it.
            float fx = random.chance(0.5f) ? 0.5f : random.unit();
            float fy = random.chance(0.5f) ? 0.5f : random.unit();
            at = engine::Point(target->box.origin.x + target->box.size.width * fx,
                               target->box.origin.y + target->box.size.height * fy);
        }
        if (allowed(at))
            return at;
    }
    return engine::Point(1, 1);
}

engine::Point MonkeyBot::pickWayButton() {
    std::vector<engine::Point> ways;
    for (const char* name : kWayButtons) {
        for (engine::Node* button : visibleNodesNamed(name)) {
            engine::Point at = visibleCentre(button);
            if (allowed(at))
                ways.push_back(at);
        }
    }
    if (ways.empty() || random_.chance(0.2f))
        return pickPoint();
    return ways[random_.below(ways.size())];
}

bool MonkeyBot::underNewDialog(engine::Point at) const {
    // The dialog's frame, 650 x 400, centred on the visible area.
    engine::Size screen = screenSize();
    engine::Rect panel(screen.width / 2 - 325, screen.height / 2 - 200, 650, 400);
    return panel.containsPoint(at);
}

void MonkeyBot::planPalm(size_t start, bool offNewDialog) {
    const int count = fingers_.between(1, kOtherFingers);
    const int rest = fingers_.between(0, 40);
    others_.resize(std::max(others_.size(), start + static_cast<size_t>(rest) + 1));
    for (int finger = 1; finger <= count; ++finger) {
        if (otherAt_[static_cast<size_t>(finger)])
            continue;
        engine::Point at = pickPoint(fingers_);
        if (offNewDialog && underNewDialog(at))
            continue;
        others_[start].push_back(touch(Kind::Down, at, finger));
        for (int i = 1; i <= rest; ++i) {
            if (fingers_.chance(0.3f)) {
                at = at + engine::Point(static_cast<float>(fingers_.between(-20, 20)),
                                        static_cast<float>(fingers_.between(-20, 20)));
                others_[start + static_cast<size_t>(i)].push_back(touch(Kind::Move, at, finger));
            }
        }
        others_[start + static_cast<size_t>(rest)].push_back(touch(Kind::Up, at, finger));
    }
}

void MonkeyBot::planSecondOnTheHeld(int after, engine::Point on) {
    if (otherAt_[1])
        return;
    const size_t start = plan_.size() + static_cast<size_t>(after);
    const engine::Point away = pickPoint(fingers_);
    const int slide = fingers_.between(3, 20);
    others_.resize(std::max(others_.size(), start + static_cast<size_t>(slide) + 1));
    others_[start].push_back(touch(Kind::Down, on, 1));
    for (int i = 1; i <= slide; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(slide);
        others_[start + static_cast<size_t>(i)].push_back(
            touch(Kind::Move, on + (away - on) * f, 1));
    }
    others_[start + static_cast<size_t>(slide)].push_back(touch(Kind::Up, away, 1));
}

void MonkeyBot::giveOtherFingers(Inputs& inputs) {
    if (others_.empty())
        return;
    Inputs now = std::move(others_.front());
    others_.pop_front();
    for (engine::ScriptCommand& command : now) {
        auto& at = otherAt_[static_cast<size_t>(command.finger)];
        // Never onto the quit question's yes, nor lifted there: the touch is
        // taken back instead, which answers nothing.
        if (!allowed(command.point.value) || (at && !allowed(*at))) {
            if (!at)
                continue;
            command = touch(Kind::Cancel, *at, command.finger);
        }
        if ((command.kind == Kind::Down) == at.has_value())
            continue;
        const bool lifted = command.kind == Kind::Up || command.kind == Kind::Cancel;
        at = lifted ? std::nullopt : std::optional(command.point.value);
        inputs.push_back(command);
    }
}

void MonkeyBot::liftOtherFingers(Inputs& inputs) {
    others_.clear();
    for (size_t finger = 1; finger < otherAt_.size(); ++finger) {
        if (otherAt_[finger])
            inputs.push_back(touch(Kind::Cancel, *otherAt_[finger], static_cast<int>(finger)));
        otherAt_[finger].reset();
    }
}

std::string MonkeyBot::findFault() {
    std::string fault = watch_.check(foreground_);
    if (!fault.empty())
        return fault;
    engine::Director* director = engine::Director::getInstanceIfExists();
    const size_t held = director ? director->getEventDispatcher()->getActiveTouchCount() : 0;
    const uint64_t framesAllUp = frames_ - allUpSince_;
    if (fingersDown_ == 0 && framesAllUp >= kFramesAllUp && held != 0)
        return std::to_string(held) + " touch(es) still held with every finger up for " +
               std::to_string(framesAllUp) + " frames";
    return "";
}

void MonkeyBot::planBurst() {
    const size_t start = plan_.size();
    planBurstOfTheFirst();
    if (!fingers_.chance(kPalmInBurst))
        return;
    // With the back key in the burst the quit question may open under the
    // palm before it comes down.
    const Inputs& first = plan_[start];
    const bool back = std::any_of(first.begin(), first.end(), [](const engine::ScriptCommand& c) {
        return c.kind == Kind::KeyBack;
    });
    planPalm(start, back);
}

void MonkeyBot::planBurstOfTheFirst() {
    const engine::Point way = pickWayButton();
    const engine::Point other = pickPoint();
    Inputs burst;
    auto tapAt = [&burst](engine::Point at) {
        burst.push_back(touch(Kind::Down, at));
        burst.push_back(touch(Kind::Up, at));
    };
    switch (random_.below(5)) {
        case 0:
            tapAt(way);
            tapAt(other);
            break;
        case 1:
            tapAt(way);
            tapAt(way);
            break;
        case 2:
            tapAt(way);
            burst.push_back(input(Kind::KeyBack));
            break;
        case 3:
            // The back key first may open the quit question, whose yes
            // the tap must not find.
            burst.push_back(input(Kind::KeyBack));
            if (!underNewDialog(way))
                tapAt(way);
            break;
        default:
            // Pressed as the app goes: the phone takes the touch back, and
            // the finger lifted after the return must find nothing of it.
            plan_.push_back({touch(Kind::Down, way), input(Kind::Background)});
            for (int i = random_.between(1, 60); i > 0; --i)
                plan_.push_back({});
            plan_.push_back({input(Kind::Foreground), touch(Kind::Up, way)});
            return;
    }
    plan_.push_back(std::move(burst));
}

void MonkeyBot::planWayOnBurst(engine::Point next) {
    Inputs burst = {touch(Kind::Down, next), touch(Kind::Up, next)};
    engine::Node* home = visibleNode("homeButton");
    switch (random_.below(home ? 3 : 2)) {
        case 0:
            burst.push_back(input(Kind::KeyBack));
            break;
        case 1:
            burst.push_back(touch(Kind::Down, next));
            burst.push_back(touch(Kind::Up, next));
            break;
        default: {
            engine::Point at = visibleCentre(home);
            burst.push_back(touch(Kind::Down, at));
            burst.push_back(touch(Kind::Up, at));
            break;
        }
    }
    plan_.push_back(std::move(burst));
}

void MonkeyBot::planTouch(engine::Point from, engine::Point to, int moves, int hold) {
    plan_.push_back({touch(Kind::Down, from)});
    planSlide(from, to, moves, hold);
    plan_.push_back({touch(Kind::Up, to)});
}

void MonkeyBot::planSlide(engine::Point from, engine::Point to, int moves, int hold) {
    for (int i = 1; i <= moves; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(moves);
        plan_.push_back({touch(Kind::Move, from + (to - from) * f)});
    }
    for (int i = 0; i < hold; ++i) {
        // A held finger is never quite still.
        if (random_.chance(0.15f)) {
            engine::Point jitter(static_cast<float>(random_.between(-3, 3)),
                                 static_cast<float>(random_.between(-3, 3)));
            plan_.push_back({touch(Kind::Move, to + jitter)});
        } else {
            plan_.push_back({});
        }
    }
}

void MonkeyBot::planAway() {
    plan_.push_back({input(Kind::Background)});
    for (int i = random_.between(1, 180); i > 0; --i)
        plan_.push_back({});
    plan_.push_back({input(Kind::Foreground)});
}

void MonkeyBot::plan() {
    ++gestures_;
    if (dialogOpen() && random_.chance(kAnswerDialog)) {
        const char* answer = openDialogCode_ != kQuitDialog && random_.chance(kAnswerYes)
                                 ? "positiveButton"
                                 : "negativeButton";
        if (engine::Node* button = visibleNode(answer)) {
            engine::Point at = visibleCentre(button);
            planTouch(at, at, 0, random_.between(0, 2));
            return;
        }
    }
    const bool botHere = botFor(currentScene()) != nullptr;
    std::vector<Placeable> placeables = placeablesOnScreen();
    auto weight = [&](const Weighted& w) {
        if (w.gesture == Gesture::Play && !botHere)
            return 0;
        if (w.gesture == Gesture::Place && placeables.empty())
            return 0;
        return w.weight;
    };
    int total = 0;
    for (const Weighted& w : kGestures)
        total += weight(w);
    int roll = static_cast<int>(random_.below(static_cast<uint64_t>(total)));
    Gesture gesture = Gesture::Idle;
    for (const Weighted& w : kGestures) {
        if (roll < weight(w)) {
            gesture = w.gesture;
            break;
        }
        roll -= weight(w);
    }
    switch (gesture) {
        case Gesture::Tap: {
            engine::Point at = pickPoint();
            planTouch(at, at, 0, random_.between(0, 3));
            break;
        }
        case Gesture::Mash: {
            engine::Point at = pickPoint();
            for (int i = random_.between(2, 6); i > 0; --i)
                planTouch(at, at, 0, 0);
            break;
        }
        case Gesture::Drag: {
            engine::Point from = pickPoint();
            engine::Point to = pickPoint();
            int hold = random_.chance(0.4f) ? random_.between(30, 240) : 0;
            planTouch(from, to, random_.between(5, 60), hold);
            break;
        }
        case Gesture::Hold: {
            engine::Point at = pickPoint();
            planTouch(at, at, 0, random_.between(60, 240));
            break;
        }
        case Gesture::Back:
            plan_.push_back({input(Kind::KeyBack)});
            break;
        case Gesture::Away:
            planAway();
            break;
        case Gesture::Idle:
            for (int i = random_.between(1, 90); i > 0; --i)
                plan_.push_back({});
            break;
        case Gesture::Place: {
            const Placeable& thing = placeables[random_.below(placeables.size())];
            const engine::Rect& target = thing.targets[random_.below(thing.targets.size())];
            engine::Point from(thing.box.getMidX(), thing.box.getMidY());
            engine::Point to(target.getMidX(), target.getMidY());
            // The first step says what the finger means: out of the strip.
            engine::Point pickUp =
                from + (thing.steep ? engine::Point(0, 24) : engine::Point(30, 0));
            const size_t start = plan_.size();
            plan_.push_back({touch(Kind::Down, from)});
            planSlide(from, pickUp, 3, 0);
            int hold = random_.chance(0.5f) ? random_.between(30, 200) : 1;
            planSlide(pickUp, to, random_.between(10, 40), hold);
            plan_.push_back({touch(Kind::Up, to)});
            // Picked up and on its way: a second finger lands on it.
            if (fingers_.chance(kSecondOnTheHeld)) {
                const size_t at = start + 6;
                const engine::Point on = plan_.size() > at && !plan_[at].empty()
                                             ? plan_[at].front().point.value
                                             : pickUp;
                planSecondOnTheHeld(static_cast<int>(at) - static_cast<int>(plan_.size()), on);
            }
            break;
        }
        case Gesture::Burst:
            planBurst();
            break;
        case Gesture::Play:
            bot_ = brasslo::createBot(botFor(currentScene()));
            botScene_ = currentScene();
            botFrames_ = random_.between(600, 3600);
            plan_.push_back({});
            break;
    }
}

bool MonkeyBot::playBot(Inputs& inputs) {
    if (!bot_)
        return false;
    // Its turn ends with its time, its goal, its scene, or a dialog over it.
    if (--botFrames_ <= 0 || currentScene() != botScene_ || dialogOpen()) {
        endBot(inputs);
        return false;
    }
    if (random_.chance(kBackWhilePlaying)) {
        give(input(Kind::KeyBack), inputs);
        return true;
    }
    if (random_.chance(kAwayWhilePlaying)) {
        endBot(inputs);
        planAway();
        return false;
    }
    Inputs touches;
    const bool done = bot_->step(touches);
    for (const engine::ScriptCommand& command : touches)
        give(command, inputs);
    if (done) {
        endBot(inputs);
        // The goal reached, the way on shows: mostly taken.
        engine::Node* next = visibleNode("nextButton");
        if (next && random_.chance(kTakeTheWayOn)) {
            engine::Point at = visibleCentre(next);
            if (random_.chance(kWayOnInBurst))
                planWayOnBurst(at);
            else
                planTouch(at, at, 0, 1);
        }
    }
    return true;
}

void MonkeyBot::endBot(Inputs& inputs) {
    bot_.reset();
    botScene_ = nullptr;
    if (fingerDown_)
        give(touch(Kind::Up, finger_), inputs);
}

void MonkeyBot::interrupt() {
    if (!fingerDown_)
        return;
    if (random_.chance(kBackMidGesture)) {
        plan_.front().push_back(input(Kind::KeyBack));
    } else if (random_.chance(kAwayMidGesture)) {
        // The phone takes the touch back as the app goes: a cancel, not a lift.
        plan_.clear();
        plan_.push_back({touch(Kind::Cancel, finger_)});
        planAway();
        Inputs lifted;
        liftOtherFingers(lifted);
        plan_.front().insert(plan_.front().end(), lifted.begin(), lifted.end());
    }
}

void MonkeyBot::give(const engine::ScriptCommand& command, Inputs& inputs) {
    inputs.push_back(command);
    if (command.finger != 0)
        return;
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
            fingerDown_ = true;
            finger_ = command.point.value;
            break;
        case Kind::Up:
        case Kind::Cancel:
            fingerDown_ = false;
            break;
        default:
            break;
    }
}

bool MonkeyBot::step(Inputs& inputs) {
    ++frames_;
    playFirstFinger(inputs);
    giveOtherFingers(inputs);
    return false;
}

void MonkeyBot::playFirstFinger(Inputs& inputs) {
    if (playBot(inputs))
        return;
    if (!inputs.empty())
        return;  // the bot's turn ended with its finger lifted
    if (plan_.empty())
        plan();
    interrupt();
    Inputs now = std::move(plan_.front());
    plan_.pop_front();
    for (const engine::ScriptCommand& command : now) {
        // Planned before the quit question came up: the finger keeps off its
        // yes, which takes a finger slid onto it as well.
        const bool touching = command.kind == Kind::Down || command.kind == Kind::Move ||
                              command.kind == Kind::Up || command.kind == Kind::Cancel;
        if (touching && command.finger == 0 && !allowed(command.point.value)) {
            if (fingerDown_)
                give(touch(Kind::Up, finger_), inputs);
            plan_.clear();
            liftOtherFingers(inputs);
            break;
        }
        give(command, inputs);
    }
}

}  // namespace

std::unique_ptr<engine::ScriptBot> createMonkeyBot(uint64_t seed) {
    return std::make_unique<MonkeyBot>(seed);
}

std::optional<uint64_t> monkeySeed(const std::string& name) {
    const std::string prefix = "monkey-";
    if (name == "monkey")
        return 0;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    uint64_t seed = 0;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(name.data() + prefix.size(), last, seed);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return seed;
}

}  // namespace bots
