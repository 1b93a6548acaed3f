#pragma once
#include <functional>

namespace engine {
class LabelTTF;
class Menu;
class Node;
class Sprite;
}  // namespace engine
class PopupStack;

// Where a screen draws its message popup and what follows its OK button.
struct PopupMsgConfig {
    engine::Node* screen = nullptr;  // the screen's layer; the popup's nodes are its children
    int shadeZ = 300;                // shade and box
    int buttonZ = 301;
    int textZ = 301;
    std::function<void()> onClose;   // after OK hid the popup (e.g. on to the collection)
    // The screen's popup stack: while shown the popup stands on it as "message",
    // touches blocked beneath its box and the back key its OK. Null: the screen
    // keeps the stack itself.
    PopupStack* stack = nullptr;
};

// The one-button message popup: shade, box, text and OK, built when shown and
// removed when hidden. A screen owns one and forwards its popup operations:
//   void initPopupMsg() { popupMsg.init({this, 300, 301, 301, [this] { afterMsg(); }}); }
//   void showPopupMsg(bool show, const char* text) { popupMsg.show(show, text); }
//   void callBackPopupMsgClose(Ref*) { popupMsg.close(); }
class PopupMsg {
public:
    static constexpr const char* kName = "message";
    static constexpr const char* kBoxPicture = "ScenePopup/popup_box_m_506x285.png";
    static constexpr const char* kOkPicture = "ScenePopup/popup_btn_ok.png";
    static constexpr const char* kOkPressedPicture = "ScenePopup/popup_btn_ok_on.png";

    // Flag false, no nodes; the config stays for later shows.
    void init(PopupMsgConfig config);
    // A show while one is open keeps the first text; a hide of a closed one does nothing.
    void show(bool show, const char* text);
    // The OK button: hides (no sound), then the screen's follow-up.
    void close();
    bool isShowing() const { return isMsgShowing; }

    engine::Sprite* getShade() const { return msgShade; }
    engine::Sprite* getBox() const { return msgBox; }
    engine::Menu* getMenu() const { return msgMenu; }
    engine::LabelTTF* getLabel() const { return msgLabel; }

private:
    void build(const char* text);
    void removeNodes();

    PopupMsgConfig config_;
    bool isMsgShowing = false;
    engine::Sprite* msgShade = nullptr;
    engine::Sprite* msgBox = nullptr;
    engine::Menu* msgMenu = nullptr;
    engine::LabelTTF* msgLabel = nullptr;
};
