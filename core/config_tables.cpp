/*
 * Clears the seven configuration tables together, on request or through the run-state reset; a
 * newly added table must be listed here too.
 */
#include "core/config_tables.h"

#include "engine/run_state.h"

void ResetAllTables() {
  ItemsTemplateData::ResetForTests();
  WardrobeTemplateData::ResetForTests();
  PrincessWardrobeTemplateData::ResetForTests();
  BasketTemplateData::ResetForTests();
  SkinItemTemplateData::ResetForTests();
  ItemsStoreTemplateData::ResetForTests();
  SoundTemplateData::ResetForTests();
}

TN_RUN_STATE("configuration tables", [] { ResetAllTables(); });
