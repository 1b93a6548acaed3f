#pragma once
#include <string>
#include <vector>

#include "app/Screen.h"
#include "ui/ScreenFace.h"

namespace engine {
class LabelTTF;
class Menu;
class Ref;
class Sprite;
}  // namespace engine
class PopupStack;

// The full-screen popup that announces a newly received character. The giver
// writes the slot and the caption into the player state, creates the popup and
// adds it over its own screen at the design corner; GET or the back key closes it.
// While over a screen it stands on that screen's popup stack ("reward", the next
// one over it "reward-2", ...), so the one on top takes the back key.
// Face: nodes "reward-get", "reward-box", "reward-character", "reward-caption" (and the
// "reward-caption-shadow" 2 below it), "reward-name"; labels "reward-caption", "reward-name".
class SceneRewardPopup : public Screen<SceneRewardPopup>, public ScreenFace {
public:
    static constexpr const char* kPopupName = "reward";

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void callBackMenuExit(engine::Ref* sender);

    // What the popup for a character slot shows from files: its sheets, then its
    // pictures, for a giver that decodes them ahead.
    static std::vector<std::string> sheetsShown();
    static std::vector<std::string> picturesShown(int slot);

    std::vector<std::string> openPopups() const override { return {}; }
    const engine::Node* namedNode(const std::string& name) const override;
    std::string labelText(const std::string& name) const override;

private:
    void initEffects(const engine::Vec2& at);
    void initTexts(float top, float bottom, int type);

    // The stack of the screen beneath while this popup stands on it, and its name there.
    PopupStack* stack_ = nullptr;
    std::string entryName_;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* character_ = nullptr;
    engine::Menu* getButton_ = nullptr;
    engine::LabelTTF* caption_ = nullptr;
    engine::LabelTTF* captionShadow_ = nullptr;
    engine::LabelTTF* name_ = nullptr;
};
