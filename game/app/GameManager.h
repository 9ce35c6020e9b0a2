// Answers the pause and resume notifications: counts the open pauses and
// holds the game loop and all sound still until every pause is matched.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

class GameManager : public engine::Ref {
  public:
    // Created on first use, when it starts observing "PauseNotify" and "ResumeNotify".
    static GameManager* getInstance();
    // The game never drops the manager; tests and shut-down do.
    static void destroyInstance();

    void onPauseGameNotify(engine::Ref* sender);
    void onResumeGameNotify(engine::Ref* sender);

    void setDialogShowing(bool showing) { dialogShowing = showing; }
    bool getDialogIsShowing() const { return dialogShowing; }
    // A dialog whose button was pressed is closing until it has called back
    // (or left the screen): no other dialog may open meanwhile, although the
    // showing flag and the pause were given up at the press.
    void setDialogClosing(bool closing) { dialogClosing = closing; }
    bool getDialogIsClosing() const { return dialogClosing; }

    int32_t getPauseCount() const { return pauseCount; }

  private:
    GameManager();
    ~GameManager() override;

    int32_t pauseCount = 0;
    bool dialogShowing = false;
    bool dialogClosing = false;
};
