#pragma once
// Scenes for the ads: a run of races that asks the pacing after each one and
// shows the level ad it picks (the end-to-end test reads its lines), and the
// three looks of an ad on their own for screenshots.
namespace app {

// Prints "ads-run: race=N games=G coins=C action=A" per race and
// "ads-run: shown HouseAd" / "ads-run: closed" around each level ad.
void BuildAdsRunScene();
void BuildAdsCardScene();
void BuildAdsSpotScene();
void BuildAdsPlaceholderScene();

}  // namespace app
