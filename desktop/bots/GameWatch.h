// What must hold in the game after every input and every frame, whatever a
// player does: the endurance bot asks after each one. It reads the game's
// own records (the scene director, the pause manager, the sound manager's
// loop register, the audio engine) and says what is wrong, in words:
//
// - one running scene: once a change of scene has settled, the running scene
//   is a game scene and the only one alive (the one it replaced was freed);
// - pauses add up: the pause manager counts one pause for the app in the
//   background and one for an open dialog (on screen, no button pressed
//   yet, its scene not sliding out), and nothing else; the director is paused exactly while the
//   count is above zero; the showing and closing flags say what is on screen;
// - at most one dialog is on screen;
// - the game can answer: a slide under way is never held by a pause while
//   the app is in the foreground (nothing on screen could release it), and
//   once a change of scene has settled, either the dialog on screen belongs
//   to the running scene and takes a press, or the back key would open one;
// - loops belong to the running scene: every loop in the sound manager's
//   register was registered since the running scene was made (a loop left
//   behind by the scene it replaced is the fault), and every looping effect
//   the audio engine plays or holds paused is in the register under its id
//   (one that is not could never be stopped).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace bots {

class GameWatch {
  public:
    // One input has been handled or one frame has run; `inForeground` says
    // where the app is now. Returns the first fault found, or "".
    std::string check(bool inForeground);

  private:
    struct Registration {
        int32_t id = -1;
        uint64_t event = 0;
    };

    // Notes the scene changes and registrations this event made.
    void follow();
    std::string checkScenes() const;
    std::string checkPauses(bool inForeground) const;
    std::string checkAnswers(bool inForeground) const;
    std::string checkLoops() const;

    uint64_t event_ = 0;
    // The game scene that is running or sliding in, and the event in which
    // it was made: a replacement is made in the event that asks for it,
    // and may be applied at the end of the next frame.
    const engine::Scene* scene_ = nullptr;
    uint64_t sceneSince_ = 0;
    std::optional<uint64_t> pendingSince_;
    // The loop register by name, with the event each entry appeared in.
    std::map<std::string, Registration> registered_;
};

}  // namespace bots
