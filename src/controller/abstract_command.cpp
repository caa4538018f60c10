/*
 * Supplies the default merge answer, so a command absorbs no later one.
 */
#include "controller/abstract_command.hpp"

bool AbstractCommand::mergeWith(const AbstractCommand*) { return false; }
