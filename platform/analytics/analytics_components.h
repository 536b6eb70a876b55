// Makes the analytics components known to scene data.
#pragma once

void RegisterAnalyticsComponents();
