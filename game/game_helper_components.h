// Registers the helper components of the game (ButtonSoundEffect) and wires
// the helpers into the services: the common sound calls ask Voice's
// switches, and the configuration tables read the settings record's language.
#pragma once

void RegisterGameHelperComponents();
