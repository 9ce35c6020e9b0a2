// The game's one modal dialog: a dimmed screen, a framed panel with a message
// and one or two picture buttons. While it is up the game is paused and every
// touch outside its buttons is eaten; only one can exist at a time. A press
// closes it in 0.2 s and then tells the callback which button it was.
//
// No pause without an answer: the pause is held only while the dialog can
// be pressed. None opens while the game changes scenes, and one whose scene
// leaves unanswered gives back its pause and showing flag as the leaving
// starts (the slide to the next scene could not run under it).
//
// Both ends are reported as "dialog" (engine/base/Report.h): `action`
// "opened" with `code`, `content` and `button1`, `button2` (texts, left to
// right) when it enters the scene; `action` "answered" with `code`, `button`
// ("positive" or "negative") and its `text` just before the callback runs.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Ref;
namespace ui {
class Menu;
}
}  // namespace engine

class DialogCallback;

// The questions the game asks; the code travels as the dialog's user data.
enum DialogFuncType {
    DialogNone = 0,
    DialogHome = 101,
    DialogQuit = 103,
    DialogImageSaved = 104,
};

class Dialog : public engine::LayerColor {
  public:
    // Null, making nothing, while another dialog is showing or closing, or
    // while a change of scene is pending or sliding.
    // `buttonCount` 1 shows the positive button alone, anything else both.
    static Dialog* create(engine::Size size, void* userData, int buttonCount);
    // How the game opens its questions and notices: the 650 x 400 dialog
    // with `code` as its user data, `content`, the positive button's text
    // and the negative one's (none: the positive button alone), answering
    // `callback` (may be null), on top of everything in `scene`. Null, with
    // nothing opened, where `create` refuses or there is no scene.
    static Dialog* open(engine::Node* scene, DialogFuncType code, const char* content,
                        const char* positive, const char* negative, DialogCallback* callback);

    virtual void setContentText(const char* text);
    virtual void setPositiveBtnText(const char* text);
    virtual void setNegativeBtnText(const char* text);
    virtual void setTitleText(const char* text);
    virtual DialogFuncType getFuncType() const { return funcType; }
    virtual void setFuncType(DialogFuncType type) { funcType = type; }

    void setCallback(DialogCallback* receiver) { callback = receiver; }

    // Both button items: only the first press counts.
    void onClick(engine::Ref* sender);
    // The ends of the closing animation of the positive and the negative button.
    void onBack();
    void dismiss();
    void refreshPosition();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Read by tests.
    engine::Node* getPanel() const { return panel; }
    engine::ui::Menu* getMenu() const { return menu; }
    engine::Label* getContentLabel() const { return contentLabel; }
    engine::Label* getPositiveLabel() const { return positiveLabel; }
    engine::Label* getNegativeLabel() const { return negativeLabel; }

  protected:
    Dialog() = default;
    bool initDialog();

  private:
    static constexpr intptr_t kPositiveItem = 99;
    static constexpr intptr_t kNegativeItem = 1;

    engine::Node* makeItem(const char* name, const char* picture, intptr_t itemData,
                           engine::Label*& label);
    void answer(bool positive);
    // Grows the item that holds `label` to at least the size of its text, so
    // a button whose picture is missing can still be pressed.
    void fitItemToLabel(engine::Label* label);
    // Gives up the showing flag and the pause the dialog took on entering.
    void releasePause();
    // Its scene is leaving or it is taken off: the closing and the pause end.
    void leaveScreen();

    engine::Label* titleLabel = nullptr;
    engine::LayerColor* panel = nullptr;
    engine::Label* contentLabel = nullptr;
    engine::Label* positiveLabel = nullptr;
    engine::Label* negativeLabel = nullptr;
    DialogCallback* callback = nullptr;
    engine::Size size;
    int buttonCount = 2;
    void* userData = nullptr;
    engine::ui::Menu* menu = nullptr;
    DialogFuncType funcType = DialogNone;
    bool closing = false;       // pressed, not yet called back
    bool holdingPause = false;  // on screen, showing, and not yet pressed
};
