/*
 * Builds a whole UI page in code and then lets a component play through it. BuildUiSampleScene
 * makes the camera, a page canvas and a second canvas for the popup, then adds a UiSampleDirector
 * to the page canvas and hands it pointers to the widgets it drives. The director starts the
 * counters and the timed steps in Start and updates the cooldown in Update. Mission rows depend on
 * object names: MissionRow builds the first row, and the copies are filled in by looking their
 * parts up by path.
 */
#include "scenes/UiSampleScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PopupAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiFactory.h"

using namespace engine;

namespace {

const vec4 kSkyTop{0.36f, 0.72f, 0.98f, 1};
const vec4 kSkyBottom{0.11f, 0.33f, 0.72f, 1};
const vec4 kCream{1.0f, 0.97f, 0.9f, 1};
const vec4 kInk{0.17f, 0.22f, 0.33f, 1};

// Runs the sample's little show: counters, the popup, the drop-down.
class UiSampleDirector : public Component {
public:
    // BuildUiSampleScene fills these in right after adding the component. Start and Update use
    // them without a null check, so they must be set before the first frame, and their objects
    // must live as long as the director.
    CountingLabel* coins = nullptr;
    CountingLabel* diamonds = nullptr;
    GameObject* popup = nullptr;
    Dropdown* languages = nullptr;
    Image* cooldown = nullptr;
    // When false, Start still runs the counters and Update the cooldown, but the popup and the
    // drop-down wait for a press.
    bool autoplay = true;

    void Start() override {
        // The longer count ends at 1.6 seconds, before the popup opens over the page at 2.0.
        coins->CountTo(12840, 1.6f);
        diamonds->CountTo(75, 1.2f);
        if (!autoplay) return;
        Invoke("OpenPopup", 2.0f, [this] { popup->SetActive(true); });
        // Presses the real close button instead of hiding the popup, so autoplay takes the same
        // path as a player and the closing clips run. The button is found by name, which must stay
        // in step with the one given in BuildUiSampleScene.
        Invoke("ClosePopup", 4.0f, [this] { popup->transform()->FindDeep("Close")->gameObject()->GetComponent<Button>()->Press(); });
        Invoke("OpenList", 5.0f, [this] { languages->Show(); });
    }
    void Update() override {
        float t = static_cast<float>(world().time().unscaledTime);
        // Drains the ring from full to empty in four seconds, then starts again. At t = 5, 5 / 4
        // is 1.25, the fraction is 0.25 and the fill is 0.75. The unscaled clock keeps it turning
        // when game time is slowed or stopped.
        cooldown->fillAmount = 1 - std::fmod(t / 4.0f, 1.0f);
    }
};

Text* Label(const std::string& name, Transform* parent, vec2 pos, vec2 size, const std::string& text, float fontSize, vec4 color,
            TextAnchor anchor = TextAnchor::MiddleCenter) {
    Text* t = Ui::CreateText(name, parent, pos, size, text, fontSize, color, anchor);
    return t;
}

// Builds one mission row and returns its root object. The child names are a contract: the copy
// loop in BuildUiSampleScene finds the title, badge, icon, progress bar and button by these names
// and this nesting.
GameObject* MissionRow(Transform* content, const std::string& title, float progress, SpritePtr icon, vec4 iconColor) {
    Image* row = Ui::CreateImage("Mission", content, vec2(0.0f), vec2(380, 78), Sprites::RoundedRect(14), kCream);
    Transform* r = row->gameObject()->transform();
    Image* badge = Ui::CreateImage("Badge", r, vec2(-150, 0), vec2(56), Sprites::Circle(), iconColor);
    Ui::CreateImage("Icon", badge->gameObject()->transform(), vec2(0.0f), vec2(36), std::move(icon));
    Text* t = Label("Title", r, vec2(2, 14), vec2(206, 30), title, 19, kInk, TextAnchor::MiddleLeft);
    // Lets a long title shrink to fit its box, with 12 as the lower limit, rather than run on into
    // the button.
    t->SetBestFit(true, 12);
    Ui::CreateProgressBar("Progress", r, vec2(-10, -16), vec2(220, 16), progress, Ui::DefaultTheme().buttonTop);
    // A mission at 1.0 or more is finished and offers "Claim". The copy loop repeats this test, so
    // the two must change together.
    Button* go = Ui::CreateButton("Go", r, vec2(140, 0), vec2(74, 44), progress >= 1 ? "Claim" : "Go", 18);
    // The title is captured by value, since a click comes long after the caller's string is gone.
    go->onClick.AddListener([title] { LOGI("UiSample") << "mission button: " << title; });
    return row->gameObject();
}

} // namespace

void BuildUiSampleScene(World& world) {
    GameObject* camObj = world.CreateObject("Main Camera");
    // The clear colour matches the lower end of the sky gradient, so a strip the gradient does not
    // cover shows the same blue.
    camObj->AddComponent<Camera>()->clearColor = kSkyBottom;

    GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
    Transform* root = canvas->transform();
    Ui::CreateStretched("Sky", root)->AddComponent<Image>(Sprites::VerticalGradient(kSkyTop, kSkyBottom));
    // Soft circles in the sky, for depth.
    const vec3 bubbles[] = {{-170, 250, 140}, {190, 120, 200}, {-120, -260, 180}, {170, -330, 120}};
    // x and y place the circle and z is its diameter, so the first is 140 across at (-170, 250).
    // The circles are no raycast targets, so these decorations do not take presses.
    for (const vec3& b : bubbles)
        Ui::CreateImage("Bubble", root, vec2(b), vec2(b.z), Sprites::Circle(), vec4(1, 1, 1, 0.07f))->raycastTarget = false;
    Ui::CreateTouchArea(root)->onPress.AddListener([](vec2 p) { LOGI("UiSample") << "touch area pressed at " << p.x << "," << p.y; });

    // Top bar: currencies and settings.
    Image* bar = Ui::CreateImage("TopBar", root, vec2(0, -36), vec2(464, 56), Sprites::RoundedRect(28), vec4(0.05f, 0.12f, 0.3f, 0.55f));
    // Pins the bar to the top centre of the canvas, so it keeps its distance from the top edge on
    // a screen of another height. The position is set again afterwards because it is measured from
    // the anchors: -38 now means 38 units below the top edge.
    bar->rectTransform()->SetAnchors(vec2(0.5f, 1), vec2(0.5f, 1));
    bar->rectTransform()->SetAnchoredPosition(vec2(0, -38));
    Transform* tb = bar->gameObject()->transform();
    Ui::CreateImage("CoinIcon", tb, vec2(-200, 0), vec2(40), Sprites::Coin());
    Text* coinText = Label("Coins", tb, vec2(-118, 0), vec2(120, 40), "0", 26, vec4(1), TextAnchor::MiddleLeft);
    coinText->SetBold(true);
    coinText->SetShadow(true);
    // With the pivot on the left edge, x is where the digits begin, however long the number grows.
    // The icon is 40 wide around -200 and so ends at -180; the text starts 5 units later, at -175.
    // The diamond counter follows the same scheme with 0 and 5.
    coinText->rectTransform()->SetPivot(vec2(0, 0.5f));
    coinText->rectTransform()->SetAnchoredPosition(vec2(-175, 0));
    auto* coins = coinText->gameObject()->AddComponent<CountingLabel>();
    // The director counts up to 12840, which is then shown as 12,840. The diamonds stop at 75 and
    // need no separator.
    coins->thousandsSeparator = ',';
    coins->SetValue(0);
    Ui::CreateImage("DiamondIcon", tb, vec2(-20, 0), vec2(40), Sprites::Diamond());
    Text* diamondText = Label("Diamonds", tb, vec2(50, 0), vec2(90, 40), "0", 26, vec4(1), TextAnchor::MiddleLeft);
    diamondText->SetBold(true);
    diamondText->SetShadow(true);
    diamondText->rectTransform()->SetPivot(vec2(0, 0.5f));
    diamondText->rectTransform()->SetAnchoredPosition(vec2(5, 0));
    auto* diamonds = diamondText->gameObject()->AddComponent<CountingLabel>();
    diamonds->SetValue(0);
    Button* settings = Ui::CreateIconButton("Settings", tb, vec2(200, 0), 46, Sprites::Gear(), vec4(1, 0.72f, 0.15f, 1));

    // Title.
    Text* title = Label("Title", root, vec2(0, 270), vec2(440, 80), "LANE DASH", 62, vec4(1, 0.86f, 0.2f, 1));
    title->SetBold(true);
    title->SetOutline(3, vec4(0.45f, 0.16f, 0.0f, 1));
    title->SetShadow(true, vec2(0, -4), vec4(0, 0, 0, 0.35f));
    Text* subtitle = Label("Subtitle", root, vec2(0, 222), vec2(440, 30), "Run, dodge, collect!", 22, vec4(1, 1, 1, 0.92f));
    subtitle->SetShadow(true);

    // Play button with an attention pulse.
    Button* play = Ui::CreateButton("Play", root, vec2(0, 150), vec2(260, 78), "Tap to play", 32, Sprites::Play());
    // Swells the button to 105 percent and back, over and over. Unscaled time keeps the pulse
    // going if game time stops.
    Tweens::Scale(play->gameObject(), 1.05f, 0.6f).SetEase(Ease::InOutSine).Loop(-1, true).Unscaled();
    play->onClick.AddListener([] { LOGI("UiSample") << "play pressed"; });

    // Switches and the language list.
    Image* options = Ui::CreatePanel("Options", root, vec2(0, 45), vec2(420, 110), vec4(1, 1, 1, 0.16f));
    options->shadowColor.a = 0.4f;
    Transform* ob = options->gameObject()->transform();
    Ui::CreateImage("MusicIcon", ob, vec2(-178, 22), vec2(30), Sprites::Music());
    Label("MusicLabel", ob, vec2(-110, 22), vec2(100, 30), "Music", 22, vec4(1), TextAnchor::MiddleLeft);
    Ui::CreateSwitch("Music", ob, vec2(-10, 22), true);
    // A dark disc, the coloured ring and the star share one centre. The disc is as wide as the
    // ring, so the part that has drained still shows as a track.
    Ui::CreateImage("CooldownBack", ob, vec2(150, 22), vec2(44), Sprites::Circle(), vec4(0, 0, 0, 0.25f));
    Image* cooldown = Ui::CreateImage("Cooldown", ob, vec2(150, 22), vec2(44), Sprites::Ring(0.3f), vec4(1, 0.85f, 0.2f, 1));
    // The director only writes fillAmount; it takes the Filled type to make that value count, and
    // Radial360 to turn it into a sweep around the ring.
    cooldown->type = Image::Type::Filled;
    cooldown->fillMethod = FillMethod::Radial360;
    Ui::CreateImage("CooldownIcon", ob, vec2(150, 22), vec2(24), Sprites::Star());
    // Each language is written in its own script, so the list needs Latin, Cyrillic, Arabic,
    // Japanese, Korean and Chinese glyphs, and the stacked accents of Vietnamese.
    const std::vector<std::string> names = {"English", "Русский", "Français", "Deutsche", "Español", "Português",
                                            "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
    Dropdown* languages = Ui::CreateDropdown("Language", ob, vec2(0, -26), vec2(380, 42), names);
    languages->maxListHeight = 300;

    // The mission list.
    Image* listPanel = Ui::CreatePanel("MissionsPanel", root, vec2(0, -200), vec2(440, 330), vec4(0.09f, 0.2f, 0.45f, 0.92f));
    Transform* lp = listPanel->gameObject()->transform();
    Text* head = Label("Header", lp, vec2(0, 138), vec2(400, 40), "Missions", 28, vec4(1));
    head->SetBold(true);
    head->SetShadow(true);
    ScrollRect* list = Ui::CreateScrollView("List", lp, vec2(0, -20), vec2(416, 270));
    // What differs from row to row. A field added here must be used both in MissionRow and in the
    // copy loop below, or the copies keep the first row's value.
    struct M {
        const char* text;
        float progress;
        SpritePtr icon;
        vec4 color;
    };
    const M missions[] = {
        {"Collect 500 coins in one run", 0.62f, Sprites::Coin(), vec4(1, 0.93f, 0.7f, 1)},
        {"Jump over 20 barriers", 0.3f, Sprites::ArrowRight(), vec4(0.55f, 0.8f, 1, 1)},
        {"Pick up 3 diamonds", 1.0f, Sprites::Diamond(), vec4(0.8f, 0.95f, 1, 1)},
        {"Score 50,000 points", 0.85f, Sprites::Star(), vec4(1, 0.9f, 0.6f, 1)},
        {"Unlock a new runner", 0.1f, Sprites::Lock(), vec4(0.75f, 0.75f, 0.85f, 1)},
        {"Finish the daily challenge", 0.45f, Sprites::Check(), vec4(0.7f, 0.95f, 0.7f, 1)},
    };
    // One row is built, the others are copies of it, as pages stamp out their rows.
    GameObject* first = MissionRow(list->content->gameObject()->transform(), missions[0].text, missions[0].progress, missions[0].icon,
                                   missions[0].color);
    // Starts at 1 because row 0 is the one being copied. Each copy arrives with the first
    // mission's content, so all the parts that vary are overwritten here.
    for (size_t i = 1; i < std::size(missions); ++i) {
        GameObject* row = Ui::Instantiate(*first, list->content->gameObject()->transform());
        Transform* r = row->transform();
        r->Find("Title")->gameObject()->GetComponent<Text>()->SetText(missions[i].text);
        // The "Fill" child here and the "Text" child of the button are named by the Ui factory,
        // not by MissionRow, so these paths depend on how the factory builds bars and buttons.
        r->Find("Progress/Fill")->gameObject()->GetComponent<Image>()->fillAmount = missions[i].progress;
        r->Find("Badge")->gameObject()->GetComponent<Image>()->color = missions[i].color;
        r->Find("Badge/Icon")->gameObject()->GetComponent<Image>()->SetSprite(missions[i].icon);
        r->Find("Go/Text")->gameObject()->GetComponent<Text>()->SetText(missions[i].progress >= 1 ? "Claim" : "Go");
    }

    // Settings popup: its own canvas above the page, a dim backdrop and a panel.
    GameObject* popupCanvas = Ui::CreateCanvas(world, "Popups", 10);
    GameObject* popup = Ui::CreateStretched("SettingsPopup", popupCanvas->transform());
    popup->AddComponent<Image>(nullptr, Ui::DefaultTheme().backdrop);
    Image* dialog = Ui::CreatePanel("Dialog", popup->transform(), vec2(0, 20), vec2(400, 360), kCream);
    Transform* dl = dialog->gameObject()->transform();
    Image* ribbon = Ui::CreateImage("Ribbon", dl, vec2(0, 170), vec2(300, 64),
                                    Sprites::RoundedGradient(20, vec4(1, 0.62f, 0.2f, 1), vec4(0.93f, 0.36f, 0.1f, 1)));
    ribbon->SetShadow(20, 8, vec2(0, -4), 0.7f);
    Text* popupTitle = Label("Title", ribbon->gameObject()->transform(), vec2(0.0f), vec2(280, 56), "Settings", 32, vec4(1));
    popupTitle->SetBold(true);
    popupTitle->SetShadow(true, vec2(0, -2), vec4(0.4f, 0.1f, 0, 0.5f));
    Label("SoundLabel", dl, vec2(-60, 80), vec2(200, 40), "Sound effects", 24, kInk, TextAnchor::MiddleLeft);
    Ui::CreateSwitch("Sound", dl, vec2(120, 80), true);
    Label("VibrateLabel", dl, vec2(-60, 20), vec2(200, 40), "Vibration", 24, kInk, TextAnchor::MiddleLeft);
    Ui::CreateSwitch("Vibrate", dl, vec2(120, 20), false);
    // Arabic runs right to left while the number 25 inside it reads left to right, so this line
    // shows text of mixed direction.
    Text* arabic = Label("Arabic", dl, vec2(0, -40), vec2(360, 36), "لديك 25 عملة", 24, kInk);
    arabic->SetLanguage("SA");
    Text* japanese = Label("Japanese", dl, vec2(0, -78), vec2(360, 36), "タップしてプレイ", 22, kInk);
    japanese->SetLanguage("JP");
    Button* ok = Ui::CreateButton("Ok", dl, vec2(0, -140), vec2(200, 64), "OK", 30, Sprites::Check());
    Button* closeX = Ui::CreateIconButton("Close", dl, vec2(180, 160), 48, Sprites::Close(), vec4(0.9f, 0.25f, 0.25f, 1));
    auto* anim = popup->AddComponent<PopupAnimator>();
    // The backdrop fades; the dialog pops.
    PopupAnimator::Clip open = PopupAnimator::PopupClips()["TriOpen"];
    open.scale.reset();
    anim->SetClip("TriOpen", open);
    PopupAnimator::Clip close = PopupAnimator::PopupClips()["TriClose"];
    close.scale.reset();
    anim->SetClip("TriClose", close);
    // The dialog shrinks while the whole popup fades; it stays shown so it pops again next time.
    auto* dialogAnim = dialog->gameObject()->AddComponent<PopupAnimator>();
    // Only TriClose is replaced on the dialog's animator; its TriOpen is left as the component has
    // it.
    PopupAnimator::Clip shrink;
    shrink.state = "Close";
    shrink.endState = "Closed";
    shrink.scale = PopupAnimator::Track{std::nullopt, 0.85f, 0.16f, 0, Ease::InQuad};
    dialogAnim->SetClip("TriClose", shrink);
    // Both animators need the trigger, since the fade and the shrink live on different objects.
    // The pointers are captured by value because the buttons call this after the function has
    // returned.
    auto closePopup = [anim, dialogAnim] {
        dialogAnim->SetTrigger("TriClose");
        anim->SetTrigger("TriClose");
    };
    ok->onClick.AddListener(closePopup);
    closeX->onClick.AddListener(closePopup);
    // Hidden only once it is fully built; the settings button or the director's timer shows it
    // later.
    popup->SetActive(false);
    settings->onClick.AddListener([popup] { popup->SetActive(true); });

    // Added last, when the widgets it needs exist, and on the page canvas because the popup starts
    // inactive.
    auto* director = canvas->AddComponent<UiSampleDirector>();
    director->coins = coins;
    director->diamonds = diamonds;
    director->popup = popup;
    director->languages = languages;
    director->cooldown = cooldown;
}
