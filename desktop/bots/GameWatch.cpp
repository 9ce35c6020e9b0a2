/*
 * Compares the running game with its own records after each event and puts the first fault into
 * words, an empty string meaning none. check numbers the event, follow brings the remembered scene
 * and loop register up to date, and four const checks then read them beside the director, the
 * pause manager and the audio engine. Event numbers tie a loop to the scene that started it, so
 * follow has to run before checkLoops.
 */
#include "desktop/bots/GameWatch.h"

#include <typeinfo>
#include <vector>

#include "app/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "sound/MySoundUtil.h"
#include "ui/Dialog.h"
#include "ui/ExtensionScene.h"

namespace bots {

namespace {

std::string nameOf(const engine::Scene* scene) {
    // typeid on a dereferenced null pointer throws, so null gets its own words first.
    return scene ? engine::getClassName(typeid(*scene)) : std::string("no scene");
}

// The scene that is running, or the one a slide brings in.
const engine::Scene* comingScene(const engine::Director& director) {
    engine::Scene* running = director.getRunningScene();
    if (auto* slide = dynamic_cast<engine::TransitionScene*>(running))
        return slide->getInScene();
    return running;
}

void collectDialogs(engine::Node* node, std::vector<Dialog*>& found) {
    if (auto* dialog = dynamic_cast<Dialog*>(node))
        found.push_back(dialog);
    for (engine::Node* child : node->getChildren())
        collectDialogs(child, found);
}

// Every dialog on screen: in the running scene, or in either scene of a slide.
std::vector<Dialog*> dialogsOnScreen(const engine::Director& director) {
    std::vector<Dialog*> found;
    engine::Scene* running = director.getRunningScene();
    if (!running)
        return found;
    collectDialogs(running, found);
    if (auto* slide = dynamic_cast<engine::TransitionScene*>(running)) {
        for (engine::Scene* side : {slide->getOutScene(), slide->getInScene()}) {
            if (side)
                collectDialogs(side, found);
        }
    }
    return found;
}

// On screen and no button pressed yet: the dialog holds a pause.
bool isOpen(const Dialog& dialog) {
    // A dialog with no menu, or a disabled one, is not open and so counts as closing in
    // checkPauses.
    return dialog.getMenu() && dialog.getMenu()->isEnabled();
}

// The dialog that counts: one on a scene sliding out has given everything
// back as the slide began.
const Dialog* countingDialog(const engine::Director& director) {
    // Unlike dialogsOnScreen, this skips the outgoing side of a slide. A dialog left there adds no
    // expected pause, yet still counts towards the limit of one on screen.
    std::vector<Dialog*> found;
    engine::Scene* running = director.getRunningScene();
    if (auto* slide = dynamic_cast<engine::TransitionScene*>(running))
        running = slide->getInScene();
    if (running)
        collectDialogs(running, found);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

std::string GameWatch::check(bool inForeground) {
    ++event_;
    if (!engine::Director::getInstanceIfExists())
        return "the director is gone";
    follow();
    // The list is built in full before the loop starts, so all four checks run even when the first
    // finds a fault, and each must cope with a null running scene. Their order decides which fault
    // is reported.
    for (std::string fault :
         {checkScenes(), checkPauses(inForeground), checkAnswers(inForeground), checkLoops()}) {
        if (!fault.empty())
            return fault;
    }
    return "";
}

void GameWatch::follow() {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Scene* coming = comingScene(director);
    // A replacement asked for in event 5 and applied in event 8 gets sceneSince_ 5, so a loop
    // registered as it was made counts as its own; with 8 that loop would look left behind.
    // pendingSince_ must therefore be read here, before the code below clears it.
    if (coming != scene_) {
        scene_ = coming;
        sceneSince_ = pendingSince_.value_or(event_);
    }
    if (!director.hasPendingScene())
        pendingSince_.reset();
    else if (!pendingSince_)
        pendingSince_ = event_;

    std::map<std::string, Registration> now;
    if (mySoundUtil) {
        for (const auto& [name, id] : mySoundUtil->getLoopSounds()) {
            // An entry keeps its first event only while its id stays the same: id 7 seen in event
            // 3 still says 3 in event 6, but a new id 9 under that name says 6. Names gone from
            // the register drop out when the map is replaced.
            auto before = registered_.find(name);
            bool same = before != registered_.end() && before->second.id == id;
            now[name] = same ? before->second : Registration{id, event_};
        }
    }
    registered_ = std::move(now);
}

std::string GameWatch::checkScenes() const {
    const engine::Director& director = *engine::Director::getInstance();
    if (!director.getRunningScene())
        return "no scene is running";
    // A slide holds two scenes and a pending one is already made, so the count of one below
    // applies only after both.
    if (director.isInTransition() || director.hasPendingScene())
        return "";
    const engine::Scene* running = director.getRunningScene();
    if (!dynamic_cast<const ExtensionScene*>(running))
        return "the running scene " + nameOf(running) + " is not a game scene";
    int alive = ExtensionScene::getLiveCount();
    if (alive != 1) {
        return std::to_string(alive) + " game scenes are alive with " + nameOf(running) +
               " running: a replaced scene was not freed";
    }
    return "";
}

std::string GameWatch::checkPauses(bool inForeground) const {
    const engine::Director& director = *engine::Director::getInstance();
    std::vector<Dialog*> dialogs = dialogsOnScreen(director);
    if (dialogs.size() > 1)
        return std::to_string(dialogs.size()) + " dialogs are on screen";
    const Dialog* dialog = countingDialog(director);
    const bool open = dialog && isOpen(*dialog);
    const bool closing = dialog && !open;

    GameManager* manager = GameManager::getInstance();
    // An open dialog in the background gives 1 + 1 = 2; a closing one in the foreground gives 0,
    // as its pause ends with the press and not when it leaves the screen.
    const int expected = (inForeground ? 0 : 1) + (open ? 1 : 0);
    const std::string where =
        std::string(inForeground ? "in the foreground" : "in the background") +
        (open      ? " with a dialog open"
         : closing ? " with a dialog closing"
                   : " with no dialog on screen") +
        " in " + nameOf(comingScene(director));
    if (manager->getPauseCount() != expected) {
        return "the pause count is " + std::to_string(manager->getPauseCount()) + ", not " +
               std::to_string(expected) + ", " + where;
    }
    if (director.isPaused() != (expected > 0))
        return std::string("the director is ") + (director.isPaused() ? "" : "not ") + "paused " +
               where;
    if (manager->getDialogIsShowing() != open)
        return std::string("a dialog is ") + (open ? "not " : "") + "marked showing " + where;
    if (manager->getDialogIsClosing() != closing)
        return std::string("a dialog is ") + (closing ? "not " : "") + "marked closing " + where;
    return "";
}

std::string GameWatch::checkAnswers(bool inForeground) const {
    // In the background the host's return is the answer.
    if (!inForeground)
        return "";
    const engine::Director& director = *engine::Director::getInstance();
    if (director.isInTransition()) {
        // checkPauses can pass in this state: a dialog open on the incoming scene accounts for
        // both a count of 1 and a paused director.
        if (director.isPaused()) {
            return "the slide to " + nameOf(comingScene(director)) +
                   " stands still under a pause that nothing on screen can release";
        }
        return "";
    }
    if (director.hasPendingScene())
        return "";
    const engine::Scene* running = director.getRunningScene();
    const std::string where = " in " + nameOf(running);
    if (!director.getEventDispatcher()->isEnabled())
        return "input is switched off" + where;
    std::vector<Dialog*> dialogs = dialogsOnScreen(director);
    if (!dialogs.empty()) {
        const Dialog& dialog = *dialogs.front();
        if (dialog.getScene() != running || !dialog.isRunning())
            return "a dialog is on screen outside the running scene" + where;
        return "";
    }
    GameManager* manager = GameManager::getInstance();
    if (manager->getDialogIsShowing() || manager->getDialogIsClosing())
        return "no dialog is on screen and the back key would open none" + where;
    return "";
}

std::string GameWatch::checkLoops() const {
    for (const auto& [name, registration] : registered_) {
        // Strictly less, so a loop registered in the event that made the scene passes. During a
        // slide scene_ is already the incoming scene, so the old scene's loops must have left the
        // register when the slide starts.
        if (registration.event < sceneSince_) {
            return "the loop " + name + " is still registered from before " + nameOf(scene_) +
                   " was made";
        }
    }
    for (const engine::EffectStatus& effect : engine::AudioEngine::getInstance()->getEffects()) {
        if (!effect.loop || effect.state == engine::AudioState::Stopped)
            continue;
        // Register names are matched with effect paths, and a name holds one id: if a path loops
        // as effects 4 and 6 while the register says 6, effect 4 is reported.
        auto entry = registered_.find(effect.path);
        if (entry == registered_.end() || entry->second.id != static_cast<int32_t>(effect.id)) {
            return "the loop " + effect.path + " (effect " + std::to_string(effect.id) + ", " +
                   engine::toString(effect.state) + ") is not in the loop register in " +
                   nameOf(scene_) + ": nothing can stop it";
        }
    }
    return "";
}

}  // namespace bots
