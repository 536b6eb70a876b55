// Sounds of the interface: clicks, pops, chimes and the rewards fanfare.
#pragma once

#include "synth.h"

namespace sound_gen {

Buffer SoftClick();       // every button
Buffer BasketPop();       // a basket rises
Buffer RisingArpeggio();  // the success bar fills
Buffer Sparkle();         // a star lights
Buffer CheerChord();      // an encouragement pops up
Buffer StoreChime();      // a skin is bought
Buffer BingoChime();      // a quick rising triad
Buffer ScoreBlip();       // a two-tone score tick

}  // namespace sound_gen
