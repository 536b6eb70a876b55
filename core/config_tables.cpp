/*
 * Resets the tables one by one by name, so a table added later needs its own line.
 */
#include "core/config_tables.h"

void ResetAllTables() {
  ItemsTemplateData::ResetForTests();
  WardrobeTemplateData::ResetForTests();
  PrincessWardrobeTemplateData::ResetForTests();
  BasketTemplateData::ResetForTests();
  SkinItemTemplateData::ResetForTests();
  ItemsStoreTemplateData::ResetForTests();
  SoundTemplateData::ResetForTests();
}
