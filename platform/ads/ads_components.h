// Makes the ad-callback component known to scene data.
#pragma once

void RegisterAdsComponents();
