#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/carousel.h"
#include "game/common/character_state.h"
#include "game/menus/ad_mob_script.h"
#include "game/menus/menu_manager.h"
#include "game/player/player_tuning.h"
#include "game/shop/cape_world.h"
#include "game/shop/shop_sprites.h"
#include "game/shop/shop_tuning.h"

// The cape shop and the star shop: the camera climbs from the start screen to them and
// comes back down.
namespace game {
namespace {

// Each frame the camera covers this share, times the frame time, of what is left of its way.
constexpr float kCameraPull = 3;
// The carousel comes in a moment after the camera has arrived.
constexpr float kCarouselDelaySeconds = 0.25f;
constexpr float kCameraDepth = -10;

// The sky of each cape as the cape shop holds it.
const SpriteRef& SkyOf(const ShopSprites& shop, int cape) {
    return shop.skies[static_cast<size_t>(cape)];
}

}  // namespace

void MenuManager::FindShopPartners() {
    if (!shop && shopObj) shop = shopObj->GetComponent<ShopSprites>();
    if (!capeWorld)
        for (engine::Component* c : scene().components())
            if (auto* world = dynamic_cast<CapeWorld*>(c)) {
                capeWorld = world;
                break;
            }
}

engine::Carousel* MenuManager::ShopCarousel() const {
    return shopSliderController ? shopSliderController->GetComponent<engine::Carousel>() : nullptr;
}

// Without a camera there is nothing to move: both ways count as arrived.
bool MenuManager::CameraBelowShops() const {
    engine::Camera* camera = engine::Camera::main(scene());
    return camera && camera->transform().position().y <= tuning::kShopArrivedY;
}

bool MenuManager::CameraAboveStart() const {
    engine::Camera* camera = engine::Camera::main(scene());
    return camera && camera->transform().position().y >= tuning::kStartArrivedY;
}

void MenuManager::CameraStep(float targetY) {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    engine::Transform& view = camera->transform();
    float c = view.position().y;
    view.SetPosition(engine::Lerp(engine::Vec3{0, c, kCameraDepth},
                                  engine::Vec3{0, targetY, kCameraDepth},
                                  kCameraPull * scene().time().deltaTime));
}

void MenuManager::ShowStartScreen(bool shown) {
    for (const ButtonRef& button : startMenu) SetShown(button, shown);
    SetShown(title, shown);
}

void MenuManager::Shop() {
    FindShopPartners();
    StartRoutine(ShopMenu());
}

void MenuManager::BackShop() {
    FindShopPartners();
    StartRoutine(BackShopMovement());
}

void MenuManager::MoneyShop() {
    StartRoutine(StarShop());
}

void MenuManager::BackStars() {
    StartRoutine(BackStar());
}

engine::Routine MenuManager::ShopMenu() {
    SetShown(siguienteButton, true);
    SetShown(anteriorButton, true);
    ShowStartScreen(false);
    co_await engine::NextFrame{};

    while (CameraBelowShops()) {
        CameraStep(tuning::kShopCameraY);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{kCarouselDelaySeconds};

    // The carousel opens on the cape the player wears; its items count from 1.
    if (engine::Carousel* carousel = ShopCarousel(); carousel && player)
        if (int cape = FirstEquippedCape(*player); cape >= 0) carousel->startItem = cape + 1;
    SetShown(shopMenu, true);
    SetShown(shopSliderController, true);
    // Centred and shown before this frame is drawn: the first picture of the shop is the
    // equipped cape with its name, price and buttons, not the row as it was left.
    if (engine::Carousel* carousel = ShopCarousel()) carousel->Observe(true);
    if (shop) shop->ShowCentred();
}

engine::Routine MenuManager::BackShopMovement() {
    // The world first, the character a frame later.
    if (capeWorld) capeWorld->DoSwipe();
    co_await engine::NextFrame{};

    SetShown(shopMenu, false);
    if (player) player->LoadCape();
    engine::Carousel* carousel = ShopCarousel();
    if (carousel) carousel->swipeEnabled = false;
    if (shop && player)
        if (int cape = FirstEquippedCape(*player); cape >= 0) {
            shop->sprite = SkyOf(*shop, cape);
            shop->FadeStart();
        }
    co_await engine::NextFrame{};

    while (CameraAboveStart()) {
        CameraStep(tuning::kStartCameraY);
        co_await engine::NextFrame{};
    }
    ShowStartScreen(true);
    SetShown(shopSliderController, false);
    if (carousel) carousel->swipeEnabled = true;
    // The next visit shows its centred cape afresh.
    if (shop) shop->aux = false;
}

engine::Routine MenuManager::StarShop() {
    if (!adScript && adManager) adScript = adManager->GetComponent<AdMobScript>();
    if (adScript) {
        adScript->RequestBanner();
        adScript->RequestRewardBasedVideo();
    }
    ShowStartScreen(false);
    co_await engine::NextFrame{};

    while (CameraBelowShops()) {
        CameraStep(tuning::kShopCameraY);
        co_await engine::NextFrame{};
    }
    SetShown(starsShop, true);
    co_await engine::NextFrame{};
}

engine::Routine MenuManager::BackStar() {
    if (adScript) adScript->HideBanner();
    // The free stars' message belongs to the star shop and goes with it; left open, it
    // would stand over the start screen's Play.
    if (auto* freeStars = scene().FindObjectOfType<ActiveAddButton>())
        SetShown(freeStars->menuConfirnm, false);
    SetShown(starsShop, false);
    while (CameraAboveStart()) {
        CameraStep(tuning::kStartCameraY);
        co_await engine::NextFrame{};
    }
    ShowStartScreen(true);
    co_await engine::NextFrame{};
}

}  // namespace game
