/*
 * Shows the share panel on a persistent canvas and runs its actions on the text and subject kept
 * in one static state. A click goes through RunShareAction() to the copy, picture or mail step,
 * and each of these ends in Report(), which stores the outcome, logs it and shows it as a toast.
 * The view reference tells whether a panel is open. Opening closes an earlier panel first, and
 * closing also tells the advert controller of the return while a share is marked.
 */
#include "services/share_panel.h"

#include <filesystem>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_list.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "services/ad_controller.h"
#include "services/safe_links.h"
#include "services/toast.h"

using engine::GameObject;

namespace services {
namespace {
// Lower than the toast's 95, so that an action's message lies over the panel.
constexpr int kShareOrder = 92;

struct PanelState {
    engine::Ref<GameObject> view;
    std::string text, subject, last;
};
PanelState& P() {
    static PanelState p;
    return p;
}

GameObject* Rect(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size) {
    GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

engine::UIText* Text(GameObject* parent, const std::string& name, const std::string& text,
                     engine::Vector2 pos, engine::Vector2 size, int fontSize) {
    auto* t = Rect(parent, name, pos, size)->AddComponent<engine::UIText>();
    t->text = text;
    t->fontSize = fontSize;
    // Text takes no touches, so a touch on a button's caption reaches the button under it.
    t->raycastTarget = false;
    return t;
}

void ActionButton(GameObject* parent, const std::string& name, const std::string& caption,
                  engine::Vector2 pos, const std::string& action) {
    GameObject* o = Rect(parent, name, pos, {300, 60});
    o->AddComponent<engine::UIImage>()->sprite = engine::Sprites::Get("ui/button");
    // The action is captured by value, since a click comes long after this function's arguments
    // are gone.
    o->AddComponent<engine::Button>()->onClick = [action] {
        if (action == "close")
            CloseSharePanel();
        else
            RunShareAction(action);
    };
    Text(o, "Text", caption, {0, 0}, {300, 60}, 24);
}

void Report(const std::string& what) {
    P().last = what;
    engine::Log::Write("share: " + what);
    ShowToast(what);
}

void Copy() {
    engine::Backend* b = engine::TheEngine().backend();
    // This reason is reported when there is no backend, as the test below then stops before
    // SetClipboardText() can give another.
    std::string why = "no backend";
    if (b && b->SetClipboardText(P().text, why))
        Report("Copied the invitation to the clipboard");
    else
        Report("Could not copy the invitation: " + why);
}

void Picture() {
    namespace fs = std::filesystem;
    engine::Backend* b = engine::TheEngine().backend();
    const fs::path folder = PicturesFolder();
    std::error_code ec;
    // With an error code the call does not throw. A failure skips the screenshot, and its message
    // is added to the report at the end.
    fs::create_directories(folder, ec);
    const fs::path file = folder / PictureFileName();
    // The picture is of the game under the panel and the toast.
    GameObject* panel = P().view.get();
    // Hidden before BuildDrawList() collects what to draw, and not destroyed, so that the same
    // panel can come back.
    if (panel) panel->SetActive(false);
    HideToast();
    bool saved = false;
    if (b && !ec) saved = b->SaveScreenshot(engine::BuildDrawList(engine::TheEngine(), *b), file.string());
    // The panel returns whether or not the picture was saved, and before Report() puts up a new
    // toast.
    if (panel) panel->SetActive(true);
    if (saved)
        Report("Saved a picture in " + file.string());
    else
        Report("Could not save a picture in " + folder.string() + (ec ? ": " + ec.message() : std::string()));
}

void Mail() {
    std::string why;
    // Success means that the draft's link was opened, not that a message was sent.
    if (OpenSafeLink(MailtoDraft(P().subject, P().text), why))
        Report("Opened an e-mail draft");
    else
        Report("Could not open an e-mail draft: " + why);
}
}  // namespace

void OpenSharePanel(const std::string& text, const std::string& subject) {
    // The state holds one view, so an earlier panel must go first; otherwise its root would stay
    // up with nothing left to close it.
    CloseSharePanel();
    P().text = text;
    P().subject = subject;
    GameObject* root = engine::TheEngine().persistent().CreateRoot("SharePanel");
    root->AddComponent<engine::Canvas>()->sortingOrder = kShareOrder;
    GameObject* dim = root->CreateChild("Backdrop");
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::UIImage>()->color = {0, 0, 0, 0.6f};
    Rect(dim, "Panel", {0, 0}, {440, 560})->AddComponent<engine::UIImage>()->sprite =
        engine::Sprites::Get("ui/panel");
    Text(dim, "Title", "Share " + subject, {0, 220}, {400, 50}, 32);
    Text(dim, "Invitation", text, {0, 130}, {380, 110}, 18);
    // The three actions stand 75 apart and are 60 high, which leaves 15 between them; "Done" is 90
    // below the last, which leaves 30.
    ActionButton(dim, "ShareCopy", "Copy the text", {0, 30}, "copy");
    ActionButton(dim, "SharePicture", "Save a picture", {0, -45}, "picture");
    ActionButton(dim, "ShareMail", "Send by e-mail", {0, -120}, "mail");
    ActionButton(dim, "ShareClose", "Done", {0, -210}, "close");
    P().view = root;
}

bool SharePanelOpen() {
    return P().view.get() != nullptr;
}

// "close" is not an action here and gives the list of valid words; the "Done" button calls
// CloseSharePanel() itself.
std::string RunShareAction(const std::string& action) {
    if (!SharePanelOpen()) return "no share panel is open";
    if (action == "copy")
        Copy();
    else if (action == "picture")
        Picture();
    else if (action == "mail")
        Mail();
    else
        return "share copy|picture|mail";
    return "";
}

// Without an open panel nothing happens, so OpenSharePanel() can call this every time and a second
// close reports no second return.
void CloseSharePanel() {
    GameObject* v = P().view.get();
    if (!v) return;
    engine::Destroy(v);
    // Cleared before the advert controller is called, so SharePanelOpen() is already false while
    // it handles the return.
    P().view = nullptr;
    // Back from the sheet. When the player went out to the mail program and came back, the
    // return has been seen already; otherwise this is it.
    if (AdController* ads = AdController::controller; ads && ads->onShareTouch)
        ads->OnApplicationPause(false);
}

const std::string& LastShareResult() {
    // The result outlives the panel: closing clears the view but not this text, which is empty
    // until an action has reported.
    return P().last;
}

}  // namespace services
