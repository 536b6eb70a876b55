#pragma once

// Makes the consent scene's and the banner's components known to scene files.
void RegisterConsentComponents();
