// The shoe and the hand: shoe lists, preparation ceremony, card objects and the dealing sequencer.
#pragma once

namespace core {

// Registers the dealing globals (shoe lists, hand values, last-round flags, speeds) by name.
void register_dealing_globals();

}  // namespace core
