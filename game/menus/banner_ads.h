#pragma once

namespace game {

// What the menus ask of the advertising wrapper on the scene's advertising object: the
// banner that shows while the options screen is open. Without a wrapper the menus go on
// without a banner.
class BannerAds {
  public:
    virtual ~BannerAds() = default;
    virtual void RequestBanner() = 0;
    // Destroys the current banner; nothing happens when there is none.
    virtual void DestroyBanner() = 0;
};

}  // namespace game
