#pragma once

// The advertising service's identifiers for this game. They are settings of the build, not
// secrets: a build for the store passes its own with -D. The interstitial unit is the
// service's public test unit.
#ifndef LUMIVALE_AD_APP_ID
#define LUMIVALE_AD_APP_ID "ca-app-pub-0000000000000000~0000000000"
#endif
#ifndef LUMIVALE_AD_INTERSTITIAL_ID
#define LUMIVALE_AD_INTERSTITIAL_ID "ca-app-pub-3940256099942544/1033173712"
#endif
#ifndef LUMIVALE_AD_BANNER_ID
#define LUMIVALE_AD_BANNER_ID "ca-app-pub-0000000000000000/0000000001"
#endif
#ifndef LUMIVALE_AD_REWARDED_ID
#define LUMIVALE_AD_REWARDED_ID "ca-app-pub-0000000000000000/0000000002"
#endif
