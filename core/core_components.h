#pragma once

// Registers every puzzle component type for prefabs (call once at start).
void RegisterCoreComponents();

// Each area of the puzzle registers its own types.
void RegisterLevelComponents();
void RegisterItemComponents();
void RegisterItemKindComponents();
void RegisterBasketComponents();
void RegisterAdTestComponents();
