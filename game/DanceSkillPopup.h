#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class SheetPreload;
class Sprite;
class Texture2D;
}  // namespace engine
class PopupStack;

// The dance-card mission: the card's show (back, art, name and level mark fading
// in and out over the show effect), then the direction popup, ten arrows to
// enter on four buttons against a clock. All right wins; a wrong input (at the
// finger's lift) or the clock fails it, and a mission won or failed is over:
// no later input counts.
class DanceSkillPopup {
public:
    static constexpr const char* kName = "dance-skill";
    static constexpr int kInputs = 10;
    static constexpr int kDirections = 4;
    static constexpr int kClockCells = 8;

    struct Hooks {
        engine::Node* screen = nullptr;  // the game's layer; the popup's nodes are its children
        PopupStack* stack = nullptr;
        bool* openFlag = nullptr;        // the screen's isDanceSkillShow
        // The tenth right input: the rules' isDanceCardInput is already set.
        std::function<void()> success;
        std::function<void()> fail;
        // The 48-bit generator the rules draw from: 0..n-1.
        std::function<int(int)> drawBelow;
    };

    DanceSkillPopup();
    ~DanceSkillPopup();
    void init(Hooks hooks);

    // With a card coming down the rows, the card show's sheets are decoded on a
    // worker; with none, what was decoded for one that went by joins the caches,
    // where it idles out.
    void prepareCardShow(bool cardComing);
    // Once a frame: what the workers have finished for the show and the mission
    // joins the caches now, and their device copies are made between frames, so
    // neither the tap on the card nor the show's first frame makes them.
    void takeDecoded();
    // The card show's sheets let go of their memory once the show is over.
    void letGoOfCardShow();
    // The fonts of these cards' names, read with the game and their pages held
    // until it goes, so a card coming up decodes no font page.
    void loadCardNameFonts(const int* cards, int count);
    // The card show and the popup's pictures, decoded while the show effect runs up to the card.
    void startPreload(int card);
    // The preload's pictures join the caches (as the card comes up).
    void finishPreload();
    // The card comes up: its parts fade in and out, then `shown` runs.
    void showCard(int card, std::function<void()> shown);

    // Opens with a new sequence and the clock at `inputSeconds`, or closes.
    void show(bool show, float inputSeconds = 0);
    bool isShowing() const { return shade != nullptr; }

    // A finger down (clickDanceSkill); cardInput is the rules' isDanceCardInput.
    void click(const engine::Vec2& point, bool& cardInput);
    // The finger left the screen (setDanceSkillFingerLift).
    void fingerLift();
    // The clock (runCheckPopupDanceSkillTime).
    void stepClock(float dt);
    void refreshInputClock(float seconds);
    // A touch began: no button is held until it lands on one.
    void clearPressed() { pressedButton = -1; }

    static std::vector<std::string> pictures();
    engine::Vec2 buttonTapPoint(int direction) const;

    // What the mission stands at.
    const int* sequence() const { return inputSeq; }
    int entered() const { return inputIndex; }
    bool isAllRight() const { return isInputAllOk; }
    bool isOver() const { return isMissionOver; }
    bool isRedClock() const { return isInputRedTime; }
    float secondsLeft() const { return inputTime; }
    int pressed() const { return pressedButton; }

    // "direction-0" ... "-3" (left, up, right, down) and "direction-0-pressed" ...,
    // "arrow-0" ... "-9", "clock-white-0" ... "-7", "clock-red-0" ... "-7".
    const engine::Node* namedNode(const std::string& name) const;

    // The flash where an arrow was answered.
    void addEffectDanceSkillClick(const engine::Vec2& point);

private:
    void fail();

    Hooks hooks_;
    std::unique_ptr<engine::SheetPreload> missionPreload;
    std::unique_ptr<engine::SheetPreload> cardShowPreload;
    bool cardShowTaken = false;  // its sheets joined the caches for the card still coming
    std::vector<engine::RefPtr<engine::Texture2D>> nameFontPages;
    int inputSeq[kInputs] = {};
    int inputIndex = 0;
    float inputTime = 0;
    bool isInputAllOk = true;
    bool isMissionOver = false;
    bool isInputRedTime = false;
    int pressedButton = -1;

    engine::Sprite* shade = nullptr;
    engine::Sprite* box = nullptr;
    engine::Sprite* buttons[kDirections][2] = {};  // normal, pressed
    engine::Sprite* arrows[kInputs] = {};
    engine::Sprite* clock[2][kClockCells] = {};    // white, red
};
