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
// Its choices come from its own generator, seeded by its name, so a seed
// plays the same game again whatever the game's own run seed is. After
// every input and every frame it asks the game watch (GameWatch.h) whether
// the game still holds together. The one thing it does not do is say yes to
// quitting: that would end its run.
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

engine::ScriptCommand touch(Kind kind, engine::Point at) {
    engine::ScriptCommand command = input(kind);
    command.point = engine::ScriptPoint::design(at);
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

class MonkeyBot : public engine::ScriptBot {
  public:
    explicit MonkeyBot(uint64_t seed) : random_(seed) {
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
    std::string findFault() override { return watch_.check(foreground_); }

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
    // order), the same button twice, a press with the background.
    void planBurst();
    // The next button pressed with one more input in the same frame.
    void planWayOnBurst(engine::Point next);
    void interrupt();
    // A frame of the scene's bot; false once its turn is over.
    bool playBot(Inputs& inputs);
    void endBot(Inputs& inputs);
    // A point on screen: in a named node's visible box, or anywhere.
    engine::Point pickPoint();
    // On a button that leads somewhere, when one shows; else pickPoint.
    engine::Point pickWayButton();
    engine::Point anywhere();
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
    for (const auto& [key, value] : fields) {
        if (key == "kind" && value.getString()) {
            if (*value.getString() == "background")
                foreground_ = false;
            else if (*value.getString() == "foreground")
                foreground_ = true;
        }
    }
}

engine::Point MonkeyBot::anywhere() {
    engine::Size screen = screenSize();
    return engine::Point(random_.unit() * screen.width, random_.unit() * screen.height);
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

engine::Point MonkeyBot::pickPoint() {
    std::vector<Target> targets;
    if (engine::Scene* scene = currentScene())
        collectTargets(scene, targets);
    for (int attempt = 0; attempt < 8; ++attempt) {
        engine::Point at = anywhere();
        if (!targets.empty() && random_.chance(kAimAtNode)) {
            const Target* target = &targets[random_.below(targets.size())];
            // The way home is a corner button: hit now and then, not as
            // often as the play in the middle of the screen.
            if (isCornerButton(target->name) && random_.chance(0.75f))
                target = &targets[random_.below(targets.size())];
            // The middle half the time, as a child aims; else anywhere on it.
            float fx = random_.chance(0.5f) ? 0.5f : random_.unit();
            float fy = random_.chance(0.5f) ? 0.5f : random_.unit();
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

void MonkeyBot::planBurst() {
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
            plan_.push_back({touch(Kind::Down, from)});
            planSlide(from, pickUp, 3, 0);
            int hold = random_.chance(0.5f) ? random_.between(30, 200) : 1;
            planSlide(pickUp, to, random_.between(10, 40), hold);
            plan_.push_back({touch(Kind::Up, to)});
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
        plan_.clear();
        plan_.push_back({touch(Kind::Up, finger_)});
        planAway();
    }
}

void MonkeyBot::give(const engine::ScriptCommand& command, Inputs& inputs) {
    switch (command.kind) {
        case Kind::Down:
        case Kind::Move:
            fingerDown_ = true;
            finger_ = command.point.value;
            break;
        case Kind::Up:
            fingerDown_ = false;
            break;
        default:
            break;
    }
    inputs.push_back(command);
}

bool MonkeyBot::step(Inputs& inputs) {
    ++frames_;
    if (playBot(inputs))
        return false;
    if (!inputs.empty())
        return false;  // the bot's turn ended with its finger lifted
    if (plan_.empty())
        plan();
    interrupt();
    Inputs now = std::move(plan_.front());
    plan_.pop_front();
    for (const engine::ScriptCommand& command : now) {
        // Planned before the quit question came up: the finger keeps off its
        // yes, which takes a finger slid onto it as well.
        const bool touching =
            command.kind == Kind::Down || command.kind == Kind::Move || command.kind == Kind::Up;
        if (touching && !allowed(command.point.value)) {
            if (fingerDown_)
                give(touch(Kind::Up, finger_), inputs);
            plan_.clear();
            break;
        }
        give(command, inputs);
    }
    return false;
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
